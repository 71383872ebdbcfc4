#pragma once
// The decline beside a reward button: each time it is shown it is fully transparent and cannot be
// pressed; 2 s later it fades in (opacity + twice the frame time per frame up to 0.9, then 1)
// and can be pressed. 0.1 s after showing, a button with a child "Text" becomes twice as wide
// as that text is drawn (height unchanged).
//
// Both waits run on real time, so a decline shown over a paused battle still becomes pressable.
// The width follows the drawn text, not the text's rectangle: a text stretched over the button
// would otherwise double the button every time it is shown.
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace rh {

class ADNoGetButton : public Component {
public:
    static constexpr float kHiddenFor = 2.0f;     // real seconds before the fade starts
    static constexpr float kFadeRate = 2.0f;      // opacity per real second
    static constexpr float kFadeEnd = 0.9f;       // opacity at which it jumps to 1
    static constexpr float kWidenAfter = 0.1f;    // real seconds before the width is set

    Ref<CanvasGroup> canvasGroup;                 // its own group, found when first shown

    void OnEnable() override;

private:
    Co FadeIn();
    Co Widen();
};

}  // namespace rh
