#pragma once
// The grenade barrage (skill 3, "skill/skillFourBoom"). Shown, it reads skill 3 (in the
// tutorial's battle always table row 82, skill 3 at level 19): `frequency` grenades of
// attackRate damage. The launch: sound 23 and the big blast "little/boob_big_new" at the hero;
// 0.4 s later the camera shakes ("手雷轰炸"). Then grenade after grenade, each in the next
// quadrant around the hero on the circle of radius 9 (`bornRange`, whatever the table says): a
// warning ring there (scaled to explosionRange x 0.7, gone after 0.8 s), 0.2 s later the landing
// (sound 18) and the blast of "skill/handboom", named with the damage and scaled like its ring,
// so that it hurts what the ring showed. After the last, "技能结束"; 1 s later back to the pool.
// The quadrant carries over from one use to the next.
#include <cstdint>
#include <string_view>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace rh {

class SkillFourBoom : public Component {
public:
    static constexpr std::string_view kGrenadeKey = "skillHandboom";   // the barrage's own grenades
    static constexpr int kTutorialRow = 3 * 21 + 19;                   // skill 3 at level 19
    static constexpr float kIntro = 0.4f;          // s from the launch to the shake
    static constexpr float kRingTime = 0.2f;       // s from a ring to its grenade
    static constexpr float kRingScale = 0.7f;      // ring (and grenade) scale per unit of explosionRange
    static constexpr float kLandingHeight = -0.3f;
    static constexpr float kLinger = 1.0f;         // s from the end to the pool

    int32_t handBoomNum = 5;     // grenades
    float damage = 10.0f;        // of each
    float boomRange = 5.0f;      // explosionRange
    float bornRange = 9.0f;      // landing circle radius (never from the table)
    int32_t bornRangeLine = 0;   // quadrant of the next grenade, 0..3
    Vector3 targetPos;           // where the next grenade lands

    void OnEnable() override;

    // The next landing point: a whole angle a in [90 q, 90 q + 90) degrees, at -a on the circle
    // of radius bornRange; q moves on to the next quadrant.
    Vector3 NextLandingPoint();

private:
    Co Barrage();
};

}  // namespace rh
