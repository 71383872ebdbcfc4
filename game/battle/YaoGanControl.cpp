/*
 * Turns presses and releases of the joystick into messages that start and stop firing. The event
 * methods and the message handler change flags, and OnClick also posts the start; Update then does
 * what needs time: it lets a held early press through, moves the visual while the finger is down,
 * and posts the stop once the grace time has run out.
 */
#include "game/battle/YaoGanControl.h"

#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"

namespace rh {

Ref<YaoGanControl> YaoGanControl::instance_;

void YaoGanControl::Start() {
    if (!instance_) instance_ = this;
    if (yaoGanTouch) moveBackPos = yaoGanTouch->position();
    canClickTime = 0.0f;
    RegisterHandler(this);
}

void YaoGanControl::OnDestroy() { UnregisterHandler(this); }

void YaoGanControl::Update() {
    canClickTime += Time::deltaTime;
    // The same strict limit as in OnClick, so the call below is accepted and does not set
    // heldInLock_ again.
    if (heldInLock_ && canClickTime > kLockedTime) {
        heldInLock_ = false;
        OnClick(pointerId_);   // the finger stayed down through the landing: it fires now
    }
    if (isClick) {
        Vector2 finger;
        if (yaoGanFather && InputService::Get().LastPosition(pointerId_, finger)) {
            const Vector3 at = yaoGanFather->position();
            yaoGanFather->SetPosition(Vector3(finger.x, finger.y, at.z));   // screen canvas: world = pixels
        }
        // clickTime stands still while the finger is down, so the grace time counts from the
        // release.
        return;
    }
    clickTime += Time::deltaTime;
    if (clickTime > kReleaseGrace && isturn) {
        isturn = false;
        cmessage_center::Post(msg::kStopFire);
        if (clickAnim) clickAnim->SetBool("move", false);
        if (yaoGanFather) yaoGanFather->SetPosition(moveBackPos);
    }
}

void YaoGanControl::OnClick(int pointerId) {
    pointerId_ = pointerId;
    if (canClickTime <= kLockedTime) {
        heldInLock_ = true;
        return;
    }
    isturn = true;
    cmessage_center::Post(msg::kFire);
    isClick = true;
    clickTime = 0.0f;
    if (clickAnim) clickAnim->SetBool("move", true);
}

void YaoGanControl::OnDragEnd() {
    isClick = false;
    heldInLock_ = false;
}

void YaoGanControl::message(const s_message& m) {
    if (m.m_type == msg::kReleaseFireStick) isClick = heldInLock_ = false;
}

}  // namespace rh
