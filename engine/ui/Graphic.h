#pragma once
// Base of everything an interface draws (images, raw images, texts). A graphic is hit by a
// raycast when it is active and enabled, has raycastTarget set, lies under an enabled canvas and
// the point is inside its rectangle (and inside every mask above it).
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Color.h"

namespace rh {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;        // the nearest active, enabled canvas above (or on) it

    // Presentation set by the widgets that own this graphic, multiplied into `color` when drawn:
    // a selectable's transition tint, and a toggle's fade of its check mark.
    const Color& canvasTint() const { return tint_; }
    void SetCanvasTint(const Color& c) { tint_ = c; }
    float crossFadeAlpha() const { return fadeAlpha_; }
    void SetCrossFadeAlpha(float a) { fadeAlpha_ = a; }

    // Whether a screen point (pixels) falls inside the rectangle, ignoring masks and groups.
    bool ContainsScreenPoint(Vector2 screen) const;

private:
    Color tint_ = Color::white();
    float fadeAlpha_ = 1.0f;
};

// Whether a screen point lies in a rectangle's screen quad (edges included; a rectangle scaled to
// nothing contains no point).
bool QuadContains(const RectTransform& rt, Vector2 screenPoint);

}  // namespace rh
