/*
 * Drags a content rectangle with one pointer and keeps it moving after release. The drag handlers
 * place the content straight from the finger's travel; LateUpdate measures the speed of that
 * motion and, once no pointer holds the content, glides it on, springs it back or stops it at an
 * edge. Both paths ask OffsetFor what gap a planned move would leave, which compares boxes
 * measured in the view's own space. LateUpdate also raises onValueChanged, at most once a frame,
 * whatever moved the content.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace rh {

namespace {
constexpr float kStopSpeed = 1.0f;   // canvas units per second below which the content rests

// Pull of an elastic overscroll: grows slower than the finger, never past one view size.
float RubberDelta(float over, float viewSize) {
    // A finger 100 units past the edge of a 400 unit view moves the content only about 48: 100 *
    // 0.55 / 400 is 0.1375, and (1 - 1 / 1.1375) * 400 is about 48.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}

// Critically damped approach of `target` over about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x). It falls towards 0 as dt grows, so one long frame ends near the
    // target.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target from either side. Landing exactly on it and
    // dropping the speed prevents a swing to the other side.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Vector2 ScrollRect::LocalPoint(Vector2 screen) const {
    RectTransform* v = View();
    Vector3 p = v->InverseTransformPoint({screen.x, screen.y, v->position().z});
    return {p.x, p.y};
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = View()->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* v = View();
    Vector3 c[4];
    content->GetWorldCorners(c);
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    // Taking the extremes of all four corners gives an upright enclosing box even when the content
    // is rotated against the view.
    for (const Vector3& w : c) {
        Vector3 l = v->InverseTransformPoint(w);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    // Content smaller than the view is treated as view-sized, pinned by its pivot.
    Bounds view = ViewBounds();
    Vector2 size = hi - lo, centre = (lo + hi) * 0.5f;
    for (int a = 0; a < 2; ++a) {
        float excess = At(view.max, a) - At(view.min, a) - At(size, a);
        if (excess > 0.0f) {
            // Growing about the pivot keeps the pinned edge still. Content 300 tall in a 400 view
            // with pivot y 1 has an excess of 100: the centre drops by 50, the height becomes 400
            // and the top edge stays put.
            At(centre, a) -= excess * (At(content->pivot(), a) - 0.5f);
            At(size, a) += excess;
        }
    }
    return {centre - size * 0.5f, centre + size * 0.5f};
}

Vector2 ScrollRect::OffsetFor(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Bounds view = ViewBounds(), c = ContentBounds();
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float lo = At(c.min, a) + At(delta, a), hi = At(c.max, a) + At(delta, a);
        // The box is at least as large as the view, so a gap can open on one side only and the two
        // cases do not compete.
        if (lo > At(view.min, a)) At(offset, a) = At(view.min, a) - lo;
        else if (hi < At(view.max, a)) At(offset, a) = At(view.max, a) - hi;
    }
    return offset;
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
    if (content->anchoredPosition() != anchored) content->SetAnchoredPosition(anchored);
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 out;
    if (!content) return out;
    Bounds view = ViewBounds(), c = ContentBounds();
    for (int a = 0; a < 2; ++a) {
        float hidden = (At(c.max, a) - At(c.min, a)) - (At(view.max, a) - At(view.min, a));
        // With a view of 400 and content of 1000, 600 is hidden; content starting 150 before the
        // view's edge gives 150 / 600 = 0.25. Content that fits has nothing hidden and reports 0,
        // which also avoids dividing by zero.
        At(out, a) = hidden > 1e-3f ? (At(view.min, a) - At(c.min, a)) / hidden : 0.0f;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    if (!content) return;
    Bounds view = ViewBounds(), c = ContentBounds();
    Vector2 pos = content->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        float hidden = (At(c.max, a) - At(c.min, a)) - (At(view.max, a) - At(view.min, a));
        if (hidden <= 1e-3f) continue;
        float wantedMin = At(view.min, a) - Mathf::Clamp01(At(p, a)) * hidden;
        At(pos, a) += wantedMin - At(c.min, a);
    }
    MoveContentTo(pos);
    velocity_ = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // The first pointer owns the drag until it ends or the component is disabled; a second finger
    // is ignored.
    if (!content || !isActiveAndEnabled() || draggingPointer_ >= 0) return;
    draggingPointer_ = e.pointerId;
    // From where the finger went down, so the content stays under it past the drag threshold.
    dragStartPointer_ = LocalPoint(e.pressPosition);
    dragStartContent_ = content->anchoredPosition();
    velocity_ = {};
    // Makes the next LateUpdate skip its speed sample, so the catch-up jump over the drag
    // threshold is not taken for a fast flick.
    hasPrev_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content || e.pointerId != draggingPointer_) return;
    // The content is a child of the viewport, so view-space movement is its anchored movement.
    Vector2 delta = LocalPoint(e.position) - dragStartPointer_;
    Vector2 current = content->anchoredPosition();
    // Worked out from the start of the drag, not from the last position, so the damping of an
    // overscroll does not add up from event to event.
    Vector2 pos = dragStartContent_ + delta;
    if (!horizontal) pos.x = current.x;
    if (!vertical) pos.y = current.y;
    // The bounds are measured where the content is now, so the planned move is passed as a
    // difference from there.
    Vector2 offset = OffsetFor(pos - current);
    if (movementType == MovementType::Clamped) {
        pos += offset;
    } else if (movementType == MovementType::Elastic) {
        // Adding the offset puts the content exactly at the edge; subtracting the damped offset
        // then lets it out again by the reduced amount.
        Bounds view = ViewBounds();
        for (int a = 0; a < 2; ++a)
            if (At(offset, a) != 0.0f)
                At(pos, a) = At(pos, a) + At(offset, a) - RubberDelta(At(offset, a), At(view.max, a) - At(view.min, a));
    }
    MoveContentTo(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // The velocity is left alone here, because LateUpdate glides on with it.
    if (e.pointerId == draggingPointer_) draggingPointer_ = -1;
}

void ScrollRect::OnDisable() {
    draggingPointer_ = -1;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime;
    Vector2 pos = content->anchoredPosition();
    if (draggingPointer_ < 0 && dt > 0.0f) {
        Vector2 offset = OffsetFor({});
        for (int a = 0; a < 2; ++a) {
            float& v = At(velocity_, a);
            if (movementType == MovementType::Elastic && At(offset, a) != 0.0f) {
                At(pos, a) = SmoothDamp(At(pos, a), At(pos, a) + At(offset, a), v, elasticity, dt);
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135 a speed of 1000
                // is 135 after one second, in however many steps.
                v *= std::pow(decelerationRate, dt);
                // Scaling alone would only creep towards zero, so the content would keep drifting
                // by tiny amounts.
                if (std::fabs(v) < kStopSpeed) v = 0.0f;
                At(pos, a) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have carried pos past an edge. Clearing the speed on the corrected
            // axis stops it from pushing against that edge, while the other axis glides on.
            Vector2 back = OffsetFor(pos - content->anchoredPosition());
            pos += back;
            if (back.x != 0.0f) velocity_.x = 0.0f;
            if (back.y != 0.0f) velocity_.y = 0.0f;
        }
        MoveContentTo(pos);
    }
    // Blending samples evens out jerky input. A finger that rests before lifting feeds in zeros,
    // so the glide fades instead of starting at the old speed.
    if (draggingPointer_ >= 0 && inertia && dt > 0.0f && hasPrev_) {
        Vector2 v = (pos - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, v, dt * 10.0f);
    }
    prevPosition_ = content->anchoredPosition();
    hasPrev_ = true;
    Vector2 n = normalizedPosition();
    // The first pass only stores a reference value, so listeners are not called for the initial
    // position.
    if (!notified_) {
        notified_ = true;
        lastNotified_ = n;
    } else if (n != lastNotified_) {
        lastNotified_ = n;
        onValueChanged.Invoke(n);
    }
}

}  // namespace rh
