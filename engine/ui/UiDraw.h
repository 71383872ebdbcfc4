#pragma once
// What the interface shows, in drawing order (bottom first), for front ends; raycasts walk the
// same list from the top. Positions are screen pixels from the bottom-left.
#include <functional>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace rh {

struct UiDrawItem {
    Graphic* graphic = nullptr;    // an Image, RawImage or Text (dynamic_cast to draw it)
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;      // the sorting canvas it is drawn with
    Vector3 corners[4];            // bottom-left, top-left, top-right, bottom-right
    Color color;                   // graphic colour x selectable tint x groups' and fade alpha
    bool visible = true;           // false: a mask's hidden graphic (hit by raycasts, not drawn)
    bool clipped = false;          // drawn only inside clipRect
    Rect clipRect;                 // screen pixels (masks above, intersected)
    bool blocksRaycasts = true;    // no CanvasGroup above turns raycasts off
    bool interactable = true;      // no CanvasGroup above turns interaction off
    float scaleFactor = 1.0f;      // screen pixels per canvas unit (font pixel size = fontSize x this)
};

std::vector<UiDrawItem> CollectUiDrawList();

// Every object of the interface in drawing order, with what its canvas, groups and masks make
// of it (the draw list, raycasts and the UI dump are built on it).
struct UiVisit {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;      // the sorting canvas
    GroupState group;              // groups above and on the object
    bool clipped = false;          // masks above the object (not its own)
    Rect clipRect;
    bool active = true;            // false only with includeInactive (children are not visited)
};
// The sorting canvases (roots, and nested ones with overrideSorting) in drawing order.
std::vector<Canvas*> SortingCanvases();
void WalkUi(const std::function<void(const UiVisit&)>& visit, bool includeInactive = false);

}  // namespace rh
