/*
 * Places the missile's body from the progress of its animation, so the two cannot drift apart.
 */
#include "game/battle/KingMissile.h"

#include <algorithm>

namespace rh {

void KingMissile::OnEnable() {
    if (Anim) Anim->Play("kingMissile", -1, 0.0f);
    if (missile) {
        missile->SetLocalPosition(kFrom);
        missile->SetLocalRotation(Quaternion::FromToRotation(Vector3::down(), kTo - kFrom));
    }
}

void KingMissile::LateUpdate() {
    if (!Anim || !missile) return;
    const AnimatorStateInfo s = Anim->GetCurrentAnimatorStateInfo(0);
    if (!s.IsName("kingMissile")) return;
    const float t = std::min(s.normalizedTime, 1.0f);
    // Squaring t makes the fall accelerate: at half time a quarter of the way is done.
    missile->SetLocalPosition(Vector3::Lerp(kFrom, kTo, t * t));
}

}  // namespace rh
