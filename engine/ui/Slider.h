#pragma once
// A value between minValue and maxValue shown by a fill and a handle; dragging along it (or
// pressing anywhere on it) sets the value while it is interactable. Progress bars use it with
// interactable off.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace rh {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;     // stretched to the value (a Filled image gets its fill amount)
    Ref<RectTransform> handleRect;   // placed at the value, inside its parent's rectangle
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;       // values round to the nearest integer (halves to even)
    UiEvent<float> onValueChanged;

    float value() const;             // always within [minValue, maxValue]
    void SetValue(float v);          // clamps (and rounds); notifies when the value changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;   // 0..1 between min and max (0 when they are equal)
    void SetNormalizedValue(float n);
    // Places the fill and the handle (done on every change and at the end of every frame).
    void UpdateVisuals();

    void RefreshLook() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& e);
    RectTransform* ClickRect() const;
    bool horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
    bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }
    float value_ = 0.0f;
    Vector2 handleOffset_;           // where the handle was grabbed, from its centre (canvas units)
};

}  // namespace rh
