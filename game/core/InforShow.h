#pragma once
// The floating notice (template "UI/inforShow"): when shown it takes the text of
// Sys::showInforStr, plays its "move" animation and returns itself to the pool after 2 s.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace rh {

class InforShow : public Component {
public:
    Ref<Text> showText;        // set in the template
    Ref<Animator> showAnim;    // set in the template; its controller has a trigger "move"

    static constexpr float kShowSeconds = 2.0f;   // of game time before it goes back to the pool

    // What a scene's controller does on "InforShow": a notice from the pool, at the centre of
    // `parent`, shown (it then reads Sys::showInforStr).
    static void ShowUnder(Transform* parent);

    void OnEnable() override;

private:
    Co RecycleLater();
};

}  // namespace rh
