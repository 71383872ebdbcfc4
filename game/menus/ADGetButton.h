#pragma once
// The look of a reward button (one that asks the reward gate for a grant), on the button's icon:
// each time it is shown the icon's own group goes fully transparent, the sibling image "adImage"
// takes the sprite "vip" and the sibling "liuguang" (a light sweep) shows; the child "round" turns
// 100 degrees per second about the button's forward axis, in real time so that it keeps turning
// over a paused battle.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace rh {

class ADGetButton : public Component {
public:
    static constexpr float kTurnSpeed = 100.0f;   // degrees per real second

    Ref<CanvasGroup> canvasGroup;   // its own group, found when shown
    Ref<Transform> round;           // child "round", found when shown

    void OnEnable() override;
    void Update() override;
};

}  // namespace rh
