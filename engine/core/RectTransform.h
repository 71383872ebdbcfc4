#pragma once
// A Transform with a rectangle, for user-interface objects. Sizes and positions are in canvas
// units (the reference canvas is 1080 x 1920). The rectangle of an object is placed in its
// parent's rectangle by anchors (fractions of the parent's size), a pivot (fraction of its own
// size, the point that `localPosition` places) and `sizeDelta` (size beyond what the anchors span).
// When a rectangle changes size, its children keep their anchored positions.
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"

namespace rh {

class RectTransform : public Transform {
public:
    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);   // keeps the rectangle where it is
    void SetSizeDelta(Vector2 v);

    // Position of the pivot relative to the anchors' reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    // The rectangle in local space (its origin is the pivot).
    Rect rect() const;
    Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }
    // Sets the size along one axis (0 x, 1 y) whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetSize(Vector2 size) { SetSizeWithCurrentAnchors(0, size.x); SetSizeWithCurrentAnchors(1, size.y); }
    // Fills the parent: anchors 0..1, no size delta, centred.
    void Stretch();

    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Axis-aligned world rectangle (canvas units for objects under a screen canvas).
    Rect worldRect() const;

    // Every rectangle follows its parents', so any change of a shape or of a parent forgets all
    // the rectangles worked out so far (the interface reads them many times a frame and changes
    // them seldom). Called by the shape setters and by Transform when a parent changes.
    static void NoteShapeChange() { ++shapeGeneration_; }

private:
    friend class GameObject;   // the only maker of transforms
    RectTransform() = default;
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    Vector2 AnchorReference() const;   // in the parent's local space
    template <class F> void ResizeKeepingChildren(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};

    static inline uint64_t shapeGeneration_ = 1;
    mutable uint64_t rectGeneration_ = 0;   // shapeGeneration_ when rect_ was worked out; 0: never
    mutable Rect rect_;
};

}  // namespace rh
