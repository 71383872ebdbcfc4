#pragma once
// The root of an interface tree, and groups that fade or lock parts of it.
//
// Coordinates: a root canvas (a Canvas with no canvas above it) covers the screen. It sizes
// itself in "expand" mode from Screen::width/height: the canvas is at least the reference size
// 1080 x 1920 canvas units in both directions and has the screen's aspect, so a screen narrower
// than 9:16 gets a taller canvas and a wider one a wider canvas. The root object sits at the
// screen centre with localScale = scaleFactor (screen pixels per canvas unit), so the world
// position of any widget under it is its place on the screen in pixels from the bottom-left,
// while rectangle sizes (rect(), sizeDelta) are canvas units. The screen size is read again every
// frame; when it changes the root is resized and children keep their anchored places.
//
// Drawing order: root canvases (and nested ones with overrideSorting) by rising sortingOrder,
// ties in hierarchy order (active scene before the persistent scene); inside a canvas depth-first
// in hierarchy order, later siblings on top. A disabled Canvas component hides its whole tree.
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector.h"

namespace rh {

class Canvas : public Component {
public:
    static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

    int sortingOrder = 0;          // root canvases (and overriding nested ones) draw by this
    bool overrideSorting = false;  // nested canvas: sort by its own sortingOrder

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;     // no active, enabled canvas above it
    Canvas* rootCanvas();          // this one or the outermost canvas above it
    // Screen pixels per canvas unit (the root's value for a nested canvas).
    float scaleFactor();

    // Between screen pixels and canvas units measured from the root canvas's bottom-left.
    Vector2 ScreenToCanvasPoint(Vector2 screen);
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint);

    // The expand rule for a screen of w x h pixels.
    static float ExpandScale(int screenWidth, int screenHeight);
    static Vector2 ExpandSize(int screenWidth, int screenHeight);
    // Sizes every root canvas from the screen and runs every layout group now (the event system
    // does this at the start and at the end of each frame).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A root canvas places and sizes itself from Screen (no effect on a nested one).
    void ApplyScreen();

private:
    float scale_ = 1.0f;
};

// Fades and locks everything below it. Groups multiply down the tree until one that ignores its
// parents; a group that blocks no raycasts lets presses through to what lies below it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;            // 0..1, multiplies the alpha of every graphic below
    bool interactable = true;      // false: selectables below do not respond
    bool blocksRaycasts = true;    // false: graphics below are skipped by raycasts
    bool ignoreParentGroups = false;
};

// The combined effect of the groups above (and on) an object.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* go);

}  // namespace rh
