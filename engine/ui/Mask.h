#pragma once
// Clipping. Children of a mask are drawn, and hit by raycasts, only inside the mask's rectangle
// (intersected with any mask further up). Mask clips to its graphic (front ends may clip to the
// sprite's shape, raycasts use the rectangle); RectMask2D clips to its rectangle and draws
// nothing itself.
#include "engine/core/Component.h"

namespace rh {

class Mask : public Component {
public:
    bool showMaskGraphic = true;   // false: the mask's own graphic is not drawn (still hit)
};

class RectMask2D : public Component {};

}  // namespace rh
