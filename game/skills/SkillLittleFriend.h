#pragma once
// One support soldier's shooter (skill 1), on the soldier with its sensor (a trigger sphere).
// While it may fight (`can`), the first enemy ("enemy" or "enemy2") found in the sensor becomes
// its target and, if the battle runs, it starts firing. Each physics step it turns its figure
// towards one unit ahead of the target (towards itself, which keeps it facing world forward,
// without one) by spherical interpolation at 8 x the step time; a target that is no longer
// active (dead and pooled, or destroyed) is dropped and the firing stops until another enemy is
// found. Firing: a bullet group "little/bulletFather" + friendBulletNum every `bulletTime`
// seconds from the muzzle, named with the damage, with the muzzle flash.
#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace rh {

class Collider;

class SkillLittleFriend : public Component {
public:
    static constexpr float kTurnRate = 8.0f;   // share of the turn per second (slerp factor)

    Ref<Transform> friendModel;     // the figure that turns (`friend` in the game's words; template)
    Ref<Animator> friendAnim;       // bool "attack" (template)
    Ref<Transform> gun;             // the muzzle (template)
    bool can = false;               // may fight
    bool canAttack = false;         // firing
    float damage = 5.0f;            // of each bullet group
    int32_t friendBulletNum = 5;    // bullets per shot: the group "little/bulletFather" + this
    float bulletTime = 0.2f;        // s between shots, > 0
    float countTime = 0.0f;         // s since the last shot
    Ref<Transform> enemyTarget;     // the enemy it shoots at, or none

    // Stops fighting and forgets the target (the end of a use; the next use starts afresh).
    void StopFight();

    void OnTriggerStay(Collider& other) override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Fire();
    void SetFiring(bool on);
    Vector3 aimPoint_;           // where it turns to
    float yaw_ = 0.0f;           // degrees from world forward, positive towards +x
    Quaternion turn_;            // the rotation it moves towards
    int32_t groupNum_ = 0;       // the bullet count `groupKey_` was made for
    std::string groupKey_, groupPath_;
};

}  // namespace rh
