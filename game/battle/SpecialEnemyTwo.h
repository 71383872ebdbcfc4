#pragma once
// A boss (the spider 1001, the fat zombie 1002, the ape 1003) or a little spider (1004). It comes
// up out of the ground and stands for 1.5 s, then walks straight at the hero, turning smoothly
// towards him. Bullets hurt it by the damage in their group's name plus the chosen weapon's
// special damage, push it back a little (1.2 against an ordinary enemy's 5) and leave a floating
// number; twice, at the health thresholds of its row in the enemy table, it stops and uses its
// skill: little spiders around it, the scene's green effect, or a missile at the hero and the
// partners. Touching the hero ends the battle ("gameFailed").
//
// Life: appearing (1.5 s) -> walking -> skill (1.1 s, 2.6 s for the ape; it can be neither hit nor
// hurt then) -> walking ... -> dead. While it is not walking nothing hits it. It dies once: it is
// counted in Sys::deadEnemyNum, reports "enemyDead" (m_int 0), leaves its death effect and an
// energy orb, and is hidden at once and destroyed (bosses are not pooled); after that no hit,
// message or timed step reaches it, even in the frame before its object goes.
//
// Its row of the enemy table (the first with its id and a non-zero skillId) gives its speed,
// skill and thresholds; without one it walks at 2 units/s and has no skill. Its row of the kind
// description gives its death effect, the effect of its reaching the hero and how long it holds
// still after its skill.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BloodShow.h"
#include "game/core/IMessage.h"

namespace rh {

struct Enemy;
struct EnemyKind;

class SpecialEnemyTwo : public Component, public IMessage {
public:
    static constexpr float kEntryTime = 1.5f;          // s standing after it appears
    static constexpr float kBarDelay = 0.1f;           // s from EnemyInforGive to the bar showing its health
    static constexpr float kBaseSpeed = 2.0f;          // units/s without a row, and after a robot's blast
    static constexpr float kTurnRate = 4.0f;           // lerp factor per second towards the target's yaw
    static constexpr float kPushFactor = 1.2f;         // push = 1.2 x clamp(10 - distance to the hero, 0, 10)
    static constexpr float kPushRange = 10.0f;
    static constexpr float kLightingRange = 6.0f;      // a strike closer than this reaches it
    static constexpr float kLightingDelayMin = 0.1f;   // s, the random delay before the link
    static constexpr float kLightingDelayMax = 0.5f;
    static constexpr float kReviveDelay = 0.5f;        // s after a revive before it walks again
    static constexpr float kHeroBodyClearance = 1.5f;  // a revive puts it this far beyond its volume's reach of the hero
    static constexpr float kSkillStop = 0.1f;          // s standing before the wind-up
    static constexpr float kSkillWindUp = 1.0f;        // s of the "skill" state before the skill shows
    static constexpr int32_t kSkillUses = 2;
    static constexpr float kSpiderCircle = 3.0f;       // radius of the circle little spiders appear on
    static constexpr Vector3 kBloodShowPos{0.0f, 7.0f, 0.0f};   // health bar, local to the boss


    // ---- template ----
    Ref<Animator> enemyAnim;   // states "m_weapon_idle_A", "ZombieA_walk", "ZombieA_hited", "skill"; triggers
                               // "move", "stand", "attack"; bool "attack2"

    // ---- its own ----
    int32_t id = 0;                        // enemy kind (game/core/EnemyKinds.h)
    int32_t HP = 1;                        // health left
    int32_t totalHp = 1;                   // health at spawn
    std::array<int32_t, 2> triggerHps{};   // health at or below which the first and second skill use start
    int32_t triggerNum = 0;                // skill uses so far, 0..2
    int32_t skillId = 0;                   // 0: none
    float enemySpeed = kBaseSpeed;         // units/s before Sys::speedRate
    Vector3 targetPos;                     // the hero (origin) or a robot decoy
    bool beginMove = false;                // walking, hittable and able to hurt
    float backTime = 0.0f;                 // s since the last bullet hit: a push ends between 1 and 2 s
    Ref<GameObject> bloodShowObj;
    Ref<BloodShow> bloodShow;
    Ref<GameObject> deadEffect;            // the latest hit effect
    Ref<GameObject> lightingEffect;        // the latest lightning link
    float angle = 0.0f;                    // turning scratch: signed yaw, cross product, target rotation
    Vector3 normal;
    Quaternion quaternion;
    float lightingDistance = 0.0f;         // to the latest strike point
    float lightTime = 0.0f;                // the random delay before that strike reaches it

    // The spawner (and a spider boss for each little spider) right after showing it: its id and
    // health, its row's thresholds, speed and skill; the bar shows the health 0.1 s later.
    void EnemyInforGive(int32_t enemyId, int32_t enemyHp);
    // Damage from outside a bullet (a robot's blast, a lightning link): no special damage, no
    // number, no push, no skill check.
    void EnemyBeHurt(int32_t damage);

    // The row of the enemy table that describes `enemyId`: the first with that id and a non-zero
    // skillId. Null when there is none.
    static const Enemy* EnemyRow(int32_t enemyId);
    // The two thresholds for `hp` and a row's triggerSkill (percentages of health lost): the
    // health left at (100 - entry) %, (100 - entry) x hp x 0.01 in single precision, truncated.
    // A missing entry gives 0.
    static std::array<int32_t, 2> TriggerHps(const Enemy& row, int32_t hp);
    // Health taken by a bullet of `damage` with the weapon's special damage: the sum in single
    // precision, truncated.
    static int32_t BulletLoss(int32_t damage, float specialInjury);

    bool dead() const { return dead_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    Co Entry();
    Co ShowBarLater();
    Co WalkAgain();
    Co SkillSequence();
    Co LightingLink(Vector3 strikePoint, float delay);
    void Walk();
    void BulletHit(Collider& other);
    void SkillCheck();
    void ShowSkill();
    void CallSpiders();
    void ShowHurt();
    void Die();
    bool Alive() const { return !dead_ && gameObject()->activeInHierarchy(); }

    const EnemyKind* kind_ = nullptr;   // its row of the kind description (game/core/EnemyKinds.h), once given its id
    Ref<Rigidbody> rigidbody_;
    bool dead_ = false;
    bool inSkill_ = false;   // between the stop and the end of a skill sequence
    bool registered_ = false;
};

}  // namespace rh
