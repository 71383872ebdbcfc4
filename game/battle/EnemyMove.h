#pragma once
// An ordinary zombie, and every member of a special group. It appears on the ring (0.75 s in
// which it neither walks nor can be hit), then walks towards the hero at the origin, or towards a
// robot decoy that taunts it. Bullets hurt it by the damage written in their group's name, push it
// back (hardest close to the hero) and leave a floating number; at zero hit points it reports its
// death, drops an energy orb (a reward box in the menu's background fight) and returns itself to
// the pool. Touching the hero ends the battle ("gameFailed"); after a revive the enemies that had
// come within 4 units of him step back to that distance and walk again half a second later. In
// the menu's background fight an enemy that touches a hero (or the chest) goes back to the pool
// without a word.
//
// Tags: an ordinary enemy is tagged "enemy" and counts in Sys::deadEnemyNum when it dies
// ("enemyDead" m_int 1); a group member carries another tag ("enemy2") and is counted by the
// battle controller instead (m_int 2). After dying every enemy is tagged "enemy".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Renderer.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BloodShow.h"
#include "game/core/IMessage.h"

namespace rh {

class EnemyMove : public Component, public IMessage {
public:
    static constexpr float kBaseSpeed = 1.5f;          // units per second before Sys::speedRate
    static constexpr float kSlowSpeed = 0.8f;          // after the tutorial's slow-down
    static constexpr float kBornEffectDelay = 0.05f;   // s after appearing: the born effect
    static constexpr float kWalkDelay = 0.7f;          // s after that: it walks and can be hit
    static constexpr float kReviveDelay = 0.5f;        // s after a revive before it walks again
    static constexpr float kReviveClearance = 4.0f;    // a revive puts enemies nearer the hero back this far
    static constexpr float kLightingRange = 10.0f;     // a strike closer than this links to it
    static constexpr float kLightingStep = 0.1f;       // s before the link shows, and again before it hurts
    static constexpr float kPushFactor = 5.0f;         // push = 5 x clamp(10 - distance to the hero, 0, 10)
    static constexpr float kPushRange = 10.0f;
    static constexpr float kCurveAngle = 70.0f;        // degrees off the straight line while far
    static constexpr float kCurveDistance = 4.0f;      // within this it turns straight in
    static constexpr float kTurnRate = 4.0f;           // share of the turn per second (lerp factor)
    static constexpr Vector3 kBloodShowPos{0.0f, 7.0f, 0.0f};   // health bar, local to the enemy

    // ---- template ----
    int32_t moveType = 0;            // 0: navigation agent; other: steers itself; 1 also shows no hit animation
    Ref<Animator> enemyAnim;         // state "m_weapon_idle_A", triggers "move", "attack", bool "attack2", state "ZombieA_hited"
    std::string enemyName = "enemy"; // pool key it returns itself under
    int32_t HPNum = 1;               // layers of its health bar, 1..3
    Ref<Renderer> skinnedMeshRenderer;
    std::vector<MaterialRef> materials;   // one is chosen at random when it first starts

    // ---- its own ----
    int32_t HP = 0;                  // hit points left
    float enemySpeed = kBaseSpeed;   // walking speed before Sys::speedRate
    Vector3 targetPos;               // where it walks to: the hero (origin) or a robot
    bool beginMove = false;          // walking and hittable
    bool beColl = true;              // bullets push it back
    float backTime = 0.0f;           // s since the last push
    float angle = 0.0f;              // steering scratch: signed heading, cross product, target rotation,
    Vector3 normal;                  // distance to the target
    Quaternion quaternion;
    float playDis = 0.0f;
    Ref<GameObject> bloodShowObj;
    Ref<BloodShow> bloodShow;
    Ref<GameObject> deadEffect;      // the latest hit effect
    Ref<GameObject> enemyDeadEffect; // its death effect
    Ref<GameObject> lightingEffect;  // the latest lightning link
    float lightingDistance = 0.0f;   // to the last lightning strike point
    Ref<NavMeshAgent> navMeshAgent;  // moveType 0 (found on the object)
    Ref<Rigidbody> rigidbody;        // takes the pushes (found on the object)

    // Damage from a skill, a lightning link or a robot's blast: no number and no push.
    void EnemyBeHurt(int32_t damage, std::string_view ssss);
    // Bullets no longer push it (group 104).
    void StopBecoll() { beColl = false; }
    // Reports the death, leaves its effect and drop, and goes back to the pool. `bulletName` is
    // the tag of what killed it ("firebullet" leaves the flame death effect).
    void EnemyDead(std::string_view bulletName);
    // An enemy nearer the hero than `clearance` is put back to that distance, straight away from
    // him (behind itself when it stands on him), and its body stopped. A revive does this: one
    // that reached the hero would otherwise stand inside him, out of the bullets' way and, still
    // touching him, unable to end the battle again.
    static void StepBackFromHero(Transform* t, Rigidbody* body, float clearance = kReviveClearance);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    Co Entry();
    Co WalkAgain();
    Co LightingLink(Vector3 strikePoint);
    void Move();
    void BulletHit(Collider& other);
    void ShowHurt();   // health bar and hit animation after damage that did not kill
    bool registered_ = false;
};

}  // namespace rh
