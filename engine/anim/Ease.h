#pragma once
// Easing curves for tweens: map the share of a tween's time gone (0..1) to the share of the way
// covered. Every curve answers exactly 0 at 0 and exactly 1 at 1; the back and elastic ones
// overshoot in between.
#include <cstdint>

namespace rh {

enum class Ease : uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased share for `t`, clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace rh
