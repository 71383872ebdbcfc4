#pragma once
// What the event system hands to interface handlers, and the handler interfaces. A component
// (a widget or a game component such as a joystick) takes part in pointer events by deriving from
// the interfaces it needs; the event system finds it on the object that was hit or the nearest
// ancestor that handles the event (see EventSystem.h for the rules).
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"

namespace rh {

// The topmost interface graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;   // the object of the graphic that was hit
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    int depth = 0;                // position in drawing order; higher is drawn later (on top)
    bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class InputButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

// One pointer's state across a press, handed to every handler of that pointer's events.
struct PointerEventData {
    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;             // screen pixels now
    Vector2 delta;                // screen pixels since the previous event of this pointer
    Vector2 pressPosition;        // where it went down
    float clickTime = 0.0f;       // unscaled time of the last click
    int clickCount = 0;           // clicks in a row (within 0.3 s)
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true; // a handler may clear it in OnInitializePotentialDrag
    Ref<GameObject> pointerEnter;     // the hit object the pointer is over
    Ref<GameObject> pointerPress;     // the object that received the press (or the click handler)
    Ref<GameObject> rawPointerPress;  // the hit object at the press, whether it handled it or not
    Ref<GameObject> pointerDrag;      // the drag handler of this press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool used = false;                // a handler may mark the event as used
    void Use() { used = true; }
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IDropHandler { virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData& e) = 0; };
// Selection (the focused input field): sent by EventSystem::SetSelectedGameObject.
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

}  // namespace rh
