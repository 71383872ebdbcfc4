/*
 * Awake ties landing and blast to animation events, while LateUpdate places the flying grenade
 * from the animation's own progress, so the two stay in step.
 */
#include "game/battle/GrenadeThrow.h"

namespace rh {

void GrenadeThrow::Awake() {
    if (!anim) return;
    anim->OnEvent("land", this, [this] {
        if (flying) flying->gameObject()->SetActive(false);
        if (landBlast) landBlast->Play();
        if (range) range->SetActive(true);
    });
    anim->OnEvent("landEnd", this, [this] {
        if (range) range->SetActive(false);
    });
}

void GrenadeThrow::OnEnable() {
    if (range) range->SetActive(false);
    if (flying) flying->gameObject()->SetActive(false);
}

void GrenadeThrow::LateUpdate() {
    if (!anim || !flying) return;
    const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
    if (!s.IsName("move") || s.normalizedTime >= kFlight) return;
    const float u = s.normalizedTime / kFlight;   // 0..1 through the flight
    flying->gameObject()->SetActive(true);
    // Halfway, at u = 0.5, the height is 0.25 + 4 x 2.5 x 0.25 = 2.75 and the distance 3.25.
    flying->SetLocalPosition(Vector3(0, 0.25f + 4.0f * kArcHeight * u * (1.0f - u), kThrow * u));
}

}  // namespace rh
