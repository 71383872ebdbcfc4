#pragma once
// One hero spot of the idle fight, on a node with a trigger volume (its size is how near an enemy
// must come before the hero there engages). While something stays in the volume the spot picks
// the first enemy it holds as its target and, if the idle view runs (Sys::fightIsRun), starts the
// hero model standing on it shooting; it turns towards the target's aim point (one unit ahead of
// the enemy), or, without a target, outwards, away from the chest at the world origin. A target
// that has gone back to the pool is dropped and the hero stops.
//
// The model on the spot is a child of its node, so the hero turns with the spot and his gun fires
// along the spot's facing. Enabling or disabling the spot stops the hero and drops the target.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/battle/Player.h"

namespace rh {

class HangUpHeroControl : public Component {
public:
    static constexpr float kTurnRate = 16.0f;      // share of the turn per second of frame time (capped at all of it)
    static constexpr float kLookOut = 10.0f;       // without a target the spot faces this far out from the origin

    // ---- its own ----
    Ref<Transform> enemyTarget;     // the enemy aimed at, or null
    Vector3 enemyTargetPos;         // its position when taken
    bool canAttack = false;         // the hero here is shooting
    Ref<Player> player;             // the hero model on this spot, or null
    int heroId = 0;                 // the hero level shown here
    float angle = 0.0f;             // working values of Round: signed heading (degrees)
    Vector3 dir;
    Vector3 normal;
    Quaternion quaternion;

    void BeginAttack();
    void StopAttack();
    // Turns the spot part of the way towards `point` across the ground: by frame time x 16 of the
    // turn (all of it in a long frame).
    void Round(const Vector3& point);
    // No target and no hero shooting.
    void Clear();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;

private:
    Vector3 LookOutPoint() const;
    // Something stayed in the volume in the last physics step; the turning of that step follows
    // in the next one's FixedUpdate, once however many colliders stayed.
    bool stayed_ = false;
};

}  // namespace rh
