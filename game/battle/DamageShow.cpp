/*
 * BeginMove restarts text, animation and return timer together; LateUpdate then derives the height
 * from the animation's progress.
 */
#include "game/battle/DamageShow.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "game/core/Sys.h"

namespace rh {

void DamageShow::BeginMove(int32_t damage) {
    if (text) {
        // Read once: LateUpdate overwrites offset.y, so a reused label would otherwise take its
        // raised height as the base.
        if (!haveBase_) {
            baseOffsetY_ = text->offset.y;
            haveBase_ = true;
        }
        text->text = std::to_string(damage);
        text->offset.y = baseOffsetY_;
    }
    if (animator) animator->Play("move", -1, 0.0f);
    // A timer left from an earlier call would recycle the label too soon.
    StopAllCoroutines();
    StartCoroutine(ReturnLater());
}

Co DamageShow::ReturnLater() {
    co_await WaitForSeconds(kLifetime);
    Sys::Instance().Recycle(keepStr, gameObject());
}

void DamageShow::LateUpdate() {
    if (Camera* cam = Camera::main()) transform()->SetRotation(cam->transform()->rotation());
    if (text && animator && haveBase_)
        text->offset.y = baseOffsetY_ + kRise * animator->GetCurrentAnimatorStateInfo(0).clipPosition();
}

}  // namespace rh
