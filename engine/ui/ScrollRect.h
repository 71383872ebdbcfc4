#pragma once
// A content rectangle that the player drags inside a viewport (the stage map's pages). Presses on
// buttons in the content still click; once a finger moves beyond the drag threshold the scroll
// takes the drag and the pressed button gets no click. After release the content glides on
// (inertia) and is kept inside the viewport's bounds.
#include "engine/ui/EventData.h"
#include "engine/ui/UiEvent.h"
#include "engine/core/RectTransform.h"

namespace rh {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;         // a child of the viewport
    Ref<RectTransform> viewport;        // null: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;            // seconds to spring back (Elastic)
    bool inertia = true;
    float decelerationRate = 0.135f;    // share of the speed kept after one second
    UiEvent<Vector2> onValueChanged;    // normalized position after each move

    Vector2 velocity() const { return velocity_; }   // canvas units per second
    void StopMovement() { velocity_ = {}; }
    // 0..1 per axis: 0 shows the content's left/bottom edge, 1 its right/top edge.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    struct Bounds { Vector2 min, max; };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;      // in the viewport's space, grown to the view where smaller
    Vector2 OffsetFor(Vector2 delta) const;   // correction that brings the content back in bounds
    Vector2 LocalPoint(Vector2 screen) const;
    void MoveContentTo(Vector2 anchored);
    int draggingPointer_ = -1;
    Vector2 dragStartPointer_;
    Vector2 dragStartContent_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
    Vector2 velocity_;
    Vector2 lastNotified_;
    bool notified_ = false;      // lastNotified_ holds a value
};

}  // namespace rh
