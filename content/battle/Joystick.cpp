/*
 * Builds two widget trees, the fire stick and the grenade button, under the parent it is given.
 * For the stick, the root's event trigger forwards press, drag and release to YaoGanControl. That
 * control and JoystickLook share one animator: the look reads its "move" flag each frame after the
 * updates and restyles the knob. The button is a styled face with an icon, and its click is left
 * for the caller to bind.
 */
#include "content/battle/Joystick.h"

#include <memory>
#include <string>

#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "content/ui/KeyToWidget.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/battle/FightPauseKeys.h"
#include "game/battle/YaoGanControl.h"

namespace rh::content {

using style::Palette;

namespace {

// The cast is unchecked, so pass only objects made with CreateUI; a plain object's transform must
// not come here.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// The joystick's look follows its animation's "move": the knob grows and lights up while firing
// is requested.
class JoystickLook : public Component {
public:
    Ref<Animator> anim;
    Ref<Image> knob;

    void LateUpdate() override {
        // The references are filled in only after AddComponent, so a frame without both is
        // skipped.
        if (!anim || !knob) return;
        const bool held = anim->GetBool("move");
        // Scale and colour are set outright from the flag, not multiplied, so repeated frames
        // don't add up: the 140 unit knob shows at about 165 while held and returns to exactly
        // 140.
        const float s = held ? 1.18f : 1.0f;
        knob->transform()->SetLocalScale(Vector3(s, s, 1));
        knob->color = held ? Palette::White : Color(0.85f, 0.85f, 0.85f, 1);
    }
};

std::shared_ptr<const AnimatorController> JoystickController() {
    // Built on the first call, then shared by every joystick.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("yaoGan");
        c->AddBool("move");
        c->AddState("idle", 1.0f, true).AddState("hold", 0.5f, true);
        c->AddTransition("idle", "hold").If("move");
        c->AddTransition("hold", "idle").IfNot("move");
        return c;
    }();
    return controller;
}

GameObject* Widget(const char* name, Transform* parent, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Rect(go)->SetSizeDelta(size);
    return go;
}

Image* Picture(GameObject* go, SpriteRef sprite, bool raycast) {
    Image* img = go->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->raycastTarget = raycast;
    return img;
}

}  // namespace

GameObject* BuildJoystick(Transform* parent) {
    GameObject* root = Widget(kJoystickName, parent, {560, 560});
    RectTransform* r = Rect(root);
    // Both anchors are the same point, so the rectangle keeps its 560 x 560 size whatever the
    // parent's width.
    r->SetAnchors({0.5f, 0}, {0.5f, 0});
    r->SetAnchoredPosition({230, 360});
    Image* area = root->AddComponent<Image>();   // the touch area: invisible, takes the finger
    area->color = Color::clear();

    // A sibling of the pad, not its child, so moving the pad leaves it in place.
    GameObject* rest = Widget("yaoGanTouch", root->transform(), {10, 10});
    GameObject* pad = Widget("yaoGanFather", root->transform(), {300, 300});
    Picture(pad, style::JoystickBaseSprite(), false);
    GameObject* knobObject = Widget("knob", pad->transform(), {140, 140});
    Image* knob = Picture(knobObject, style::JoystickKnobSprite(), false);

    Animator* anim = root->AddComponent<Animator>(JoystickController());
    YaoGanControl* control = root->AddComponent<YaoGanControl>();
    control->yaoGanFather = Rect(pad);
    control->yaoGanTouch = Rect(rest);
    control->clickAnim = anim;

    EventTrigger* trigger = root->AddComponent<EventTrigger>();
    // The handlers capture this reference by value and test it on each event before calling the
    // control.
    Ref<YaoGanControl> stick(control);
    trigger->AddListener(EventTriggerType::PointerDown, [stick](PointerEventData& e) {
        // Only the press passes the pointer id on; release and drag call without one.
        if (stick) stick->OnClick(e.pointerId);
    });
    trigger->AddListener(EventTriggerType::PointerUp, [stick](PointerEventData&) {
        if (stick) stick->OnDragEnd();
    });
    trigger->AddListener(EventTriggerType::Drag, [stick](PointerEventData&) {
        if (stick) stick->OnDragIng();
    });

    JoystickLook* look = root->AddComponent<JoystickLook>();
    look->anim = anim;
    look->knob = knob;
    root->AddComponent<KeyToWidget>()->action = "fire";
    root->AddComponent<FightPauseKeys>();
    return root;
}

GameObject* BuildBombButton(Transform* parent) {
    GameObject* root = Widget(kBombButtonName, parent, {190, 190});
    RectTransform* r = Rect(root);
    r->SetAnchors({0.5f, 0}, {0.5f, 0});
    r->SetAnchoredPosition({-360, 300});
    Image* face = root->AddComponent<Image>();
    Button* button = root->AddComponent<Button>();
    style::StyleButton(*button, *face, style::ButtonStyle::Danger, true);
    GameObject* icon = Widget("icon", root->transform(), {110, 110});
    // The icon takes no raycasts, so a press on it falls through to the button's face.
    Picture(icon, style::Grenade(), false);
    root->AddComponent<KeyToWidget>()->action = "bomb";
    return root;
}

}  // namespace rh::content
