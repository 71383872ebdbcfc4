#pragma once
// An energy orb ("Skill/energy", pooled under "skillEnergy"), dropped where an enemy or a boss
// died. Each time it is shown it rests 0.3 s, lights its trail, rests 1 s more, then arcs to the
// point on the ground under the skill bar's energy icon (Sys::enegyImagePosition, read as the
// flight begins): along the straight line at t = jumpTimer / jumpTime, raised by
// jumpTimer x (1 - t), with jumpTimer growing 20 per second, so the flight takes 1.5 s and peaks
// 7.5 units up. It arrives once it is within 1 unit of its end or t reaches 1 (a frame long enough
// to step past the end would otherwise leave it falling for ever): it posts "能量增加", bursts
// ("Skill/energy_baozha") and goes back to the pool.
#include <string_view>

#include "engine/anim/ParticleSystem.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace rh {

class SkillEnergy : public Component {
public:
    static constexpr std::string_view kPoolKey = "skillEnergy";
    static constexpr float kRest = 0.3f;         // s before the trail lights
    static constexpr float kGlow = 1.0f;         // s more before the flight
    static constexpr float kArrival = 1.0f;      // units from the end that count as there

    Ref<ParticleSystem> energyEffect;   // its trail (template)
    Vector3 posStart;                   // where the flight began
    Vector3 posEnd;                     // where it ends
    float distance = 0.0f;              // to the end, last frame
    float jumpTimer = 0.0f;             // grows moveSpeed / moveSpeedFixed per second of flight
    float jumpTime = 30.0f;             // jumpTimer at the end of the flight
    float moveSpeed = 40.0f;
    float moveSpeedFixed = 2.0f;
    bool jumpInit = false;              // the flight has begun

    void OnEnable() override;

private:
    Co Fly();
    void Arrive();
};

}  // namespace rh
