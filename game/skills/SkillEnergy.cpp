/*
 * Carries an energy orb from being shown to being recycled. OnEnable starts Fly, which waits
 * twice, fixes both ends of the arc and then moves the transform frame by frame until Arrive
 * reports the energy and gives the object back.
 */
#include "game/skills/SkillEnergy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/battle/BattleFx.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

void SkillEnergy::OnEnable() {
    jumpInit = false;
    StartCoroutine(Fly());
}

Co SkillEnergy::Fly() {
    // 1. A rest, the trail, a glow.
    co_await WaitForSeconds(kRest);
    if (energyEffect) energyEffect->Play();
    co_await WaitForSeconds(kGlow);

    // 2. The flight's ends: here, and the ground under the energy icon as measured now.
    posEnd = Sys::Instance().enegyImagePosition;
    // Both ends are taken after the rests and then held, so the arc keeps its shape even if the
    // shared target is written again in mid-flight.
    posStart = transform()->position();
    jumpTimer = 0.0f;
    jumpInit = true;

    // 3. The arc, one step a frame.
    for (;;) {
        co_await NextFrame();
        distance = Vector3::Distance(transform()->position(), posEnd);
        if (distance <= kArrival) break;
        // With the default speeds a frame of 0.05 s adds 0.05 x 40 / 2 = 1, so t grows by 1/30.
        jumpTimer += Time::deltaTime * moveSpeed / moveSpeedFixed;
        const float t = jumpTimer / jumpTime;
        if (t >= 1.0f) {
            transform()->SetPosition(posEnd);
            break;
        }
        transform()->SetPosition(Vector3::Lerp(posStart, posEnd, Mathf::Clamp01(t)) + Vector3::up() * (jumpTimer * (1.0f - t)));
    }

    // 4.
    Arrive();
}

void SkillEnergy::Arrive() {
    if (energyEffect) energyEffect->Stop();
    cmessage_center::Post(msg::kEnergyAdd);
    battle::ShowEffect("Skill/energy_baozha", transform()->position(), Quaternion::identity());
    // Recycling comes last because the burst above still reads the orb's position.
    Sys::Instance().Recycle(kPoolKey, gameObject());
}

}  // namespace rh
