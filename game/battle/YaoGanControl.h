#pragma once
// The on-screen fire joystick. Holding it asks the hero to shoot: a counted press posts "开枪";
// 0.15 s after the finger leaves (unless it comes back meanwhile) "不开枪" follows. Presses in the
// first 5.5 s after the joystick was made do not count (they would fall into the hero's landing);
// a finger that went down then and is still down when the 5.5 s are over counts from that moment.
// Aiming is automatic, so the finger's direction is never read; the joystick's visual only
// follows the finger while it is down and goes back to its rest point when firing stops.
//
// The layout binds OnClick to the pointer going down on the joystick and OnDragEnd to it being
// lifted (content/battle/Joystick.h does this with an EventTrigger).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "game/core/IMessage.h"

namespace rh {

class YaoGanControl : public Component, public IMessage {
public:
    static constexpr float kReleaseGrace = 0.15f;   // s after the finger leaves before firing stops
    static constexpr float kLockedTime = 5.5f;      // s after creation during which presses are ignored

    // The battle scene's joystick, read by the battle controllers and the hero. The first live
    // one that starts takes the place; a copy in a later scene replaces a destroyed one.
    static YaoGanControl* Instance() { return instance_.get(); }

    bool isturn = false;              // held: the player wants the hero to shoot
    bool isClick = false;             // a finger is on the joystick right now
    float clickTime = 0.0f;           // s since the finger left
    float canClickTime = 0.0f;        // s since the joystick started
    Ref<RectTransform> yaoGanFather;  // the visual that follows the finger (template)
    Ref<RectTransform> yaoGanTouch;   // the rest point (template)
    Ref<Animator> clickAnim;          // bool "move": firing is requested (template)
    Vector3 moveBackPos;              // the rest point's world position, kept at start

    // Bound to the joystick's pointer events. `pointerId` is the finger that pressed (the visual
    // follows it); OnDragIng does nothing, as the direction is never read.
    void OnClick(int pointerId = 0);
    void OnDragEnd();
    void OnDragIng() {}

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    static Ref<YaoGanControl> instance_;   // defined in the .cpp, where the type is complete
    int pointerId_ = 0;
    bool heldInLock_ = false;              // a finger went down before kLockedTime and is still down
};

}  // namespace rh
