/*
 * Maps a pointer position to a value in a range and shows that value through the anchors of a fill
 * and a handle. Presses and drags go through UpdateDrag to a 0..1 share, then to Set, which stores
 * the value, refreshes the visuals and only then notifies. The base class handles the press state
 * and tint, so the overrides call it first.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/math/Mathf.h"

namespace rh {

float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, because every comparison with it is false.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? Mathf::Round(v) : v;
}

// Clamped again on reading, since the public range fields may have changed after the value was
// stored.
float Slider::value() const { return Clamp(value_); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    // Compares the stored result, not the request: with whole numbers, setting 3.4 on a value of 3
    // stores 3 and notifies nobody.
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    auto along = [&](Vector2 v, float x) {
        (axis == 0 ? v.x : v.y) = x;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        // At 0.25, LeftToRight spans anchors 0 to 0.25 and RightToLeft 0.75 to 1. A Filled image
        // keeps the full span and gets the amount instead.
        Vector2 lo{0, 0}, hi{1, 1};
        auto* image = fill->gameObject()->GetComponent<Image>();
        if (image && image->type == ImageType::Filled) image->SetFillAmount(n);
        else if (reversed()) lo = along(lo, 1.0f - n);
        else hi = along(hi, n);
        if (fill->anchorMin() != lo || fill->anchorMax() != hi) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed() ? 1.0f - n : n;
        Vector2 lo = along({0, 0}, at), hi = along({1, 1}, at);
        if (handle->anchorMin() != lo || handle->anchorMax() != hi) handle->SetAnchors(lo, hi);
    }
}

// Anchors are shares of the parent's rectangle, so measuring the pointer in that same parent makes
// the handle land under it.
RectTransform* Slider::ClickRect() const {
    if (RectTransform* h = handleRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
    if (RectTransform* f = fillRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
    return dynamic_cast<RectTransform*>(transform());
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = ClickRect();
    if (!area) return;
    Vector3 local = area->InverseTransformPoint({e.position.x, e.position.y, area->position().z});
    Rect r = area->rect();
    const bool h = horizontal();
    float size = h ? r.width : r.height;
    if (size <= 0.0f) return;
    // In an area 200 wide starting at x -100, a pointer at -50 gives 50 and a share of 0.25, or
    // 0.75 when reversed.
    float pos = (h ? local.x - handleOffset_.x : local.y - handleOffset_.y) - (h ? r.x : r.y);
    float t = Mathf::Clamp01(pos / size);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::RefreshLook() {
    ApplyTransition();
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a stored value outside the range back into it without calling listeners.
    Set(value_, false);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != InputButton::Left || !IsInteractable()) return;
    // Reset on each press, so a press beside the handle does not reuse the offset of an earlier
    // grab.
    handleOffset_ = {};
    RectTransform* handle = handleRect.get();
    RectTransform* area = ClickRect();
    if (handle && area && QuadContains(*handle, e.position)) {
        // Grabbing the handle keeps it under the finger where it was grabbed.
        Vector3 finger = area->InverseTransformPoint({e.position.x, e.position.y, area->position().z});
        Vector3 centre = area->InverseTransformPoint(handle->TransformPoint(Vector3(handle->rect().center())));
        handleOffset_ = {finger.x - centre.x, finger.y - centre.y};
        // Grabbing the handle leaves the value unchanged until the pointer moves; a press
        // elsewhere jumps to that point.
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

// Lets the value follow small movements at once instead of waiting for the threshold distance.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace rh
