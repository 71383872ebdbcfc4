/*
 * Turns the model from a remembered start: the begin message stores finger x and yaw, and
 * FixedUpdate rebuilds the rotation from both until the end message clears BeginMove.
 */
#include "game/roster/VelmorSmoothUi3DCamera.h"

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"

namespace rh {

float VelmorSmoothUi3DCamera::PointerX() {
    return Input::mousePosition().x / Canvas::ExpandScale(Screen::width, Screen::height);
}

void VelmorSmoothUi3DCamera::Start() {
    RegisterHandler(this);
    registered_ = true;
}

void VelmorSmoothUi3DCamera::OnDestroy() {
    // Destroyed before Start ran, the component was never registered, so there is nothing to undo.
    if (registered_) UnregisterHandler(this);
}

void VelmorSmoothUi3DCamera::message(const s_message& m) {
    const std::string_view begin = isHero ? msg::kBeginShowModel : msg::kBeginShowFriendModel;
    const std::string_view end = isHero ? msg::kEndShowModel : msg::kEndShowFriendModel;
    if (m.m_type == begin) {
        BeginMove = true;
        nowX = PointerX();
        if (Transform* model = player) playerY = model->eulerAngles().y;
    } else if (m.m_type == end) {
        BeginMove = false;
    }
}

void VelmorSmoothUi3DCamera::FixedUpdate() {
    if (!BeginMove) return;
    changeNowx = PointerX() - nowX;
    // Measured from the stored yaw, so steps do not add up: at changeX 0.2, a start yaw of 180 and
    // 100 units of travel give 160.
    if (Transform* model = player) model->SetRotation(Quaternion::Euler(0.0f, playerY - changeNowx * changeX, 0.0f));
}

}  // namespace rh
