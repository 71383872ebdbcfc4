#pragma once
// A partner in battle: one stands at a fixed place beside the hero for each partner of the table.
// If the player owns it (its level is in the preference store under its English name) it takes
// the first enemy reported inside its range sphere, turns smoothly towards it and fires by itself
// at its level's interval: bullets from every muzzle (kinds 1 and 2), a grenade thrown 0.8 s
// after the shot starts (3), or one flame or lightning shot from the first muzzle (4 and 5), which
// deal the hero's base damage. It holds its target until the target's object is gone, fires only
// while the battle runs and stops for good at the end pose ("heroGameOverAnim"). A boss missile
// ("friendShake") stuns it from 1.4 s after the launch until 5 s after the latest missile; it
// then fires straight ahead until it takes a new target. A partner not owned is hidden.
//
// Stored level: the record of (friendId, level 1) names the key. Missing or 0: not owned. A level
// beyond this partner's rows (a hand-edited 150) plays its top row; a negative level or a value
// that is not an integer counts as not owned. Both are logged; the stored value is never changed.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/IMessage.h"

namespace rh {

struct Partner;

class FriendControl : public Component, public IMessage {
public:
    static constexpr float kTurnRate = 8.0f;        // lerp factor per second towards the target's yaw
    static constexpr float kGrenadeDelay = 0.8f;    // s from a grenade shot to the throw
    static constexpr float kMissileDelay = 1.0f;    // s from the launch to the missile over the partner
    static constexpr float kStunTime = 5.0f;        // s stunned after the latest missile's blast

    // ---- scene ----
    int friendId = 0;                       // the partner's id in the partner table
    Ref<SphereCollider> sphereCollider;     // the range (a trigger whose tag nothing reacts to)
    Ref<Animator> friendAnim;               // state "attack", played for each shot
    std::vector<Ref<Transform>> gun;        // muzzles; kinds 1 and 2 fire from each, the others from the first
    Ref<ParticleSystem> shootEffect;        // kind 1: muzzle fire while firing
    Ref<ParticleSystem> shootBoomEffect;    // kind 2: muzzle flash per shot

    // ---- its own ----
    int damge = 1;                          // damage of its bullets and grenades
    int bulletNum = 1;                      // kind 1: "little/bulletFather" + bulletNum
    float bornNeedTime = 0.4f;              // s between shots (coolDown / 1000)
    float countTime = 0.0f;                 // s since the last shot
    int attackType = 0;                     // weapon kind, partner_kind (game/core/Partner.h)
    float collideRadius = 12.0f;            // range, equal to the sphere's radius
    Ref<Transform> enemyTarget;             // the enemy shot at (itself while stunned); null: none
    Vector3 enemyTargetPos;                 // where the target stood when it was taken
    bool canAttack = false;                 // firing
    Ref<GameObject> fireEffect;             // kind 4: the flame, made when the partner loads
    Ref<GameObject> shooutEffect;           // kind 5: the latest shot effect
    Ref<GameObject> Buttlet;                // the latest bullet group or grenade
    float angle = 0.0f;                     // turning scratch
    Vector3 dir, normal;
    Quaternion quaternion;

    // Reads the stored level and takes its row, or hides the partner (see above).
    void LoadInfor();
    void BeginAttack();
    void StopAttack();
    // Turns towards `targetPos` across the ground, by frame time x 8 of the way.
    void Round(const Vector3& targetPos);
    // Throws a grenade from the first muzzle (it goes off at once).
    void HandBoomShow();
    // The record of (id, lv): the last such row, or the table's first row when none matches.
    static const Partner& PartnerReturn(int id, int lv);

    // The owned level stored for partner `id`: empty when the partner is not owned (no entry, 0,
    // a negative value or one that is not an integer).
    static std::optional<int> StoredLevel(int id);
    // The row a stored level plays: (id, level), or this partner's highest level when the level is
    // beyond its rows; null when the table has no row of this partner.
    static const Partner* RowFor(int id, int level);

    bool stunned() const { return stunned_; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    void Shoot();
    GameObject* FireGroup(std::string_view key, std::string_view path, Transform* muzzle, int damage);
    Co GrenadeLater();
    Co Stun();
    Co WakeUp(uint64_t stun);

    bool targeting_ = false;    // it holds a target (an enemy, or itself while stunned); a destroyed one reads as null
    bool turnedHome_ = false;   // turned towards the hero once in this physics step
    bool stunned_ = false;
    uint64_t stunSerial_ = 0;   // the latest stun: only its wake-up ends it
    bool registered_ = false;
};

}  // namespace rh
