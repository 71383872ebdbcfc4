/*
 * Starts the body's fall afresh each time the object is shown, gathering speed towards the ground.
 */
#include "game/battle/MissileFall.h"

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"

namespace rh {

void MissileFall::OnEnable() {
    if (!missile) return;
    missile->SetLocalPosition(Vector3(0, kFromHeight, 0));
    Tween::MoveLocal(missile, Vector3(0, kToHeight, 0), kFallSeconds).SetEase(Ease::InQuad);
}

}  // namespace rh
