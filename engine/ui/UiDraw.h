#pragma once
// What the interface shows, in drawing order (bottom first), for front ends; raycasts walk the
// same list from the top. Positions are screen pixels from the bottom-left.
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace rh {

struct UiDrawItem {
    Graphic* graphic = nullptr;    // an Image, RawImage or Text (dynamic_cast to draw it)
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;      // the sorting canvas it is drawn with
    Vector3 corners[4];            // the rectangle, counter-clockwise from bottom-left
    Color color;                   // graphic colour x selectable tint x groups' and fade alpha
    bool visible = true;           // false: a mask's hidden graphic (hit by raycasts, not drawn)
    bool clipped = false;          // drawn only inside clipRect
    Rect clipRect;                 // screen pixels (masks above, intersected)
    bool blocksRaycasts = true;    // no CanvasGroup above turns raycasts off
    bool interactable = true;      // no CanvasGroup above turns interaction off
    float scaleFactor = 1.0f;      // screen pixels per canvas unit (font pixel size = fontSize x this)
};

std::vector<UiDrawItem> CollectUiDrawList();

}  // namespace rh
