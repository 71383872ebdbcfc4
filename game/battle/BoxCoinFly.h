#pragma once
// The reward box an enemy leaves in the main menu's background fight (pool key "boxCoinFly"):
// each time it is shown it bounces ("move") for 2 s, then jumps in an arc to the chest at the
// centre of that fight (the world origin), bursts there ("Skill/energy_baozha") and returns to
// the pool.
#include "engine/anim/Animator.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace rh {

class BoxCoinFly : public Component {
public:
    static constexpr const char* kPoolKey = "boxCoinFly";
    static constexpr float kWait = 2.0f;          // seconds of bouncing before the jump
    static constexpr float kArrived = 1.0f;       // the jump ends this close to posEnd (units)
    static constexpr float kLowest = -10.0f;      // ... or when the box falls below this height

    Ref<Animator> coinFlyAnim;      // has the state "move" (template)
    Vector3 posStart, posEnd;       // the jump's ends
    float distance = 0.0f;          // to posEnd, world units
    float jumpTimer = 0.0f;         // grows by moveSpeed / moveSpeedFixed per second
    float jumpTime = 30.0f;         // jumpTimer at the end of the straight part of the arc
    float moveSpeed = 60.0f;
    float moveSpeedFixed = 2.0f;    // > 0
    bool jumpInit = false;          // the jump runs

    void OnEnable() override;

    // One frame of the arc: along the straight line at t = jumpTimer / jumpTime (clamped),
    // raised by jumpTimer x (1 - t) x 2, and x 4 once t has passed 1 (the box then drops fast).
    void JumpStep(float deltaTime);

private:
    Co Fly();
};

}  // namespace rh
