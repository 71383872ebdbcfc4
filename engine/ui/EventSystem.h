#pragma once
// Routes pointer input to the interface (an engine service and System; it exists as soon as any
// canvas does). At the input phase of every frame it sizes the root canvases, runs the layout
// groups, then handles this frame's pointer events in the order they were fed; at the end of the
// frame it runs the layouts again and brings selectables' looks up to date for drawing.
//
// For each pointer (each independently; multi-touch works pointer by pointer):
// - Raycast: the hit is the topmost graphic (see Canvas.h for the drawing order) that is active,
//   enabled, has raycastTarget, lies under an enabled canvas, contains the point, is inside every
//   mask above it and has no CanvasGroup above it with blocksRaycasts off. A non-interactable
//   button still takes the hit (it blocks what lies below) but does not respond.
// - Down: the nearest object from the hit upwards with an active pointer-down handler receives
//   OnPointerDown and becomes the pressed object (failing that, the nearest click handler becomes
//   it without a down event). The nearest drag handler is noted and gets
//   OnInitializePotentialDrag.
// - Move: once the pointer is pixelDragThreshold (10) screen pixels or more from where it went
//   down (or at once if the drag handler cleared useDragThreshold), the drag handler gets
//   OnBeginDrag, then OnDrag for that and every later move. If the drag handler is not the
//   pressed object, the pressed object gets OnPointerUp at that moment and no click follows
//   (a scroll view takes the gesture from the button under the finger).
// - Up: the pressed object gets OnPointerUp; then OnPointerClick if the nearest click handler
//   above the object now under the pointer is the pressed object; then, after a drag, OnDrop on
//   the drop handler under the pointer and OnEndDrag on the drag handler.
// - Enter/Exit: every object on the path from the hit up to its root canvas gets OnPointerEnter
//   when the pointer comes over it and OnPointerExit when it leaves (also when the pointer is
//   lifted). A pointer that moves while not pressed (the desktop mouse) hovers the same way.
// - A press elsewhere than on the selected object deselects it (an input field ends its edit).
// Handlers that throw are reported in the log; the other handlers still run.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Input.h"

namespace rh {

class Canvas;
class LayoutGroup;
class Selectable;

class EventSystem final : public System {
public:
    EventSystem();
    ~EventSystem() override;
    static EventSystem& current();   // the running engine's (made on first use)

    float pixelDragThreshold = 10.0f;   // screen pixels a press must move before it drags

    // Whether the pointer (-1: the primary pointer, or the mouse) is over an interface graphic
    // that takes raycasts, at its last known position and the current layout.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The object that received the pointer's current press, or null when it is not pressed.
    GameObject* pressedObject(int pointerId) const;
    // The pointer's event data while it is down or hovering (null otherwise).
    const PointerEventData* pointerData(int pointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    RaycastResult Raycast(Vector2 screenPoint) const;              // topmost hit
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;   // topmost first

    // Root canvas sizes, then every layout group (outer ones first).
    void UpdateCanvasesAndLayout();

    void InputPhase() override;
    void EndOfFrame() override;

    // ---- registration by the widgets themselves ----
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    std::vector<Canvas*> canvases() const;   // active and enabled ones
    void AddLayoutGroup(LayoutGroup* g);
    void RemoveLayoutGroup(LayoutGroup* g);
    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    std::vector<Selectable*> selectables() const;   // the live ones, in the order they were added

    // ---- handler look-up, for widgets and game components ----
    // The nearest object from `go` upwards with an active, enabled component implementing I.
    template <class I> static GameObject* GetEventHandler(GameObject* go);
    // Calls `f` on every active, enabled component of `go` implementing I; true if there was one.
    template <class I, class F> static bool Execute(GameObject* go, F&& f);
    // Execute on the nearest handler from `go` upwards; answers the object that handled it.
    template <class I, class F> static GameObject* ExecuteHierarchy(GameObject* go, F&& f);

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        Ref<GameObject> lastPress;              // for counting clicks in a row
        std::vector<Ref<GameObject>> hovered;   // hit object and its ancestors, deepest first
    };
    void Process(const PointerInputEvent& e);
    void Press(PointerState& p);
    void Move(PointerState& p);
    void Release(PointerState& p);
    void UpdateHover(PointerState& p, GameObject* hit);
    void ClearHover(PointerState& p);
    static void Guard(const std::function<void()>& f);

    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;   // inside SetSelectedGameObject (its handlers may call it again)
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<LayoutGroup>> layoutGroups_;
    std::vector<Ref<Selectable>> selectables_;
};

// ---- templates ----

template <class I>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (const TypeMatch& m : t->gameObject()->MatchesOf<I>())
            if (m.component->isActiveAndEnabled()) return t->gameObject();
    }
    return nullptr;
}

template <class I, class F>
bool EventSystem::Execute(GameObject* go, F&& f) {
    if (!go) return false;
    Ref<GameObject> keep(go);
    // Collect first: a handler may add or remove components (or destroy the object).
    std::vector<Ref<Component>> handlers;
    for (const TypeMatch& m : go->MatchesOf<I>())
        if (m.component->isActiveAndEnabled()) handlers.emplace_back(m.component);
    for (auto& ref : handlers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Guard([&] { f(*dynamic_cast<I*>(c)); });
    }
    return !handlers.empty();
}

template <class I, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* handler = GetEventHandler<I>(go);
    if (handler) Execute<I>(handler, std::forward<F>(f));
    return handler;
}

}  // namespace rh
