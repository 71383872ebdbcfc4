#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDraw.h"

namespace rh {

namespace {
constexpr float kDoubleClickSeconds = 0.3f;   // a second press within this counts clickCount up

template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    // References whose object is gone are dropped here and in RemoveItem, so the lists do not pile
    // up dead entries.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (std::find(list.begin(), list.end(), Ref<T>(item)) == list.end()) list.emplace_back(item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}
}  // namespace

EventSystem::EventSystem() {
    InputService::Get();   // the input phase applies input before this system reads it
    Engine::Get().AddSystem(this);
}

EventSystem::~EventSystem() { Engine::Get().RemoveSystem(this); }

EventSystem& EventSystem::current() { return Engine::Get().Service<EventSystem>(); }

void EventSystem::Guard(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        // An exception derived from std::exception ends just this call; the caller's loop goes on
        // to the next handler.
        Log::Error("an interface event handler failed: {}", e.what());
    }
}

// ---- registration ----

void EventSystem::AddCanvas(Canvas* c) { AddUnique(canvases_, c); }
void EventSystem::RemoveCanvas(Canvas* c) { RemoveItem(canvases_, c); }
void EventSystem::AddLayoutGroup(LayoutGroup* g) { AddUnique(layoutGroups_, g); }
void EventSystem::RemoveLayoutGroup(LayoutGroup* g) { RemoveItem(layoutGroups_, g); }
void EventSystem::AddSelectable(Selectable* s) { AddUnique(selectables_, s); }
void EventSystem::RemoveSelectable(Selectable* s) { RemoveItem(selectables_, s); }

std::vector<Selectable*> EventSystem::selectables() const {
    std::vector<Selectable*> out;
    for (const Ref<Selectable>& s : selectables_)
        if (s) out.push_back(s.get());
    return out;
}

std::vector<Canvas*> EventSystem::canvases() const {
    // These are raw pointers for immediate use: unlike the stored references, they do not turn
    // null when a canvas is destroyed.
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases_)
        if (c && c->isActiveAndEnabled()) out.push_back(c.get());
    return out;
}

// ---- frame ----

void EventSystem::UpdateCanvasesAndLayout() {
    // Canvases come first because the layout groups below them work from the resulting sizes.
    for (Canvas* c : canvases()) c->ApplyScreen();
    std::vector<std::pair<int, Ref<LayoutGroup>>> groups;
    for (const Ref<LayoutGroup>& g : layoutGroups_)
        if (g && g->isActiveAndEnabled()) groups.emplace_back(Depth(g->transform()), g);
    // Sorting by depth lets an outer group set the size of an inner one before the inner one
    // arranges its children. Groups of equal depth keep their registration order.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : groups)
        if (LayoutGroup* g = entry.second.get()) Guard([g] { g->SetLayout(); });
}

void EventSystem::InputPhase() {
    InputService& input = InputService::Get();
    input.BeginFrame();
    // Layout must precede the events, since raycasts test against the current rectangles.
    UpdateCanvasesAndLayout();
    const std::vector<PointerInputEvent> events = input.frameEvents();
    for (const PointerInputEvent& e : events) Process(e);
    // Typing is delivered after the pointer events, so a press in this same frame already decides
    // which field, if any, receives it.
    if (GameObject* sel = selected_.get())
        if (auto* field = sel->GetComponent<InputField>(); field && field->isFocused())
            field->ProcessTyping(input.frameTyping());
}

void EventSystem::EndOfFrame() {
    UpdateCanvasesAndLayout();
    std::vector<Ref<Selectable>> all = selectables_;
    for (Ref<Selectable>& s : all)
        if (s && s->isActiveAndEnabled()) Guard([&] { s->RefreshLook(); });
}

// ---- queries ----

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> hits;
    std::vector<UiDrawItem> items = CollectUiDrawList();
    // The list is in drawing order, so walking it backwards yields the topmost hit first. The test
    // runs before the decrement, so three items visit 2, 1, 0 and an empty list visits none.
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& it = items[i];
        if (!it.graphic->raycastTarget || !it.blocksRaycasts) continue;
        if (it.clipped && !it.clipRect.Contains(p)) continue;
        if (!QuadContains(*it.rect, p)) continue;
        RaycastResult r;
        r.gameObject = it.graphic->gameObject();
        r.graphic = it.graphic;
        r.screenPosition = p;
        r.depth = static_cast<int>(i);
        hits.push_back(r);
    }
    return hits;
}

RaycastResult EventSystem::Raycast(Vector2 p) const {
    std::vector<RaycastResult> hits = RaycastAll(p);
    return hits.empty() ? RaycastResult{} : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    Vector2 at;
    // A tracked pointer uses the position of its last event; -1 without an entry falls back to the
    // mouse position, and other unknown ids count as over nothing.
    if (auto it = pointers_.find(pointerId); it != pointers_.end()) {
        at = it->second.data.position;
    } else if (pointerId == -1) {
        InputService& input = InputService::Get();
        if (!input.anyPointerSeen()) return false;
        at = input.mousePosition();
    } else {
        return false;
    }
    return Raycast(at).isValid();
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Also null while the pointer is down if nothing took the press or a drag has taken the
    // gesture over.
    return it != pointers_.end() && it->second.pressed ? it->second.data.pointerPress.get() : nullptr;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Points into the map entry, so it must not be kept past the pointer's Up, which erases it.
    return it != pointers_.end() ? &it->second.data : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Calls made from inside OnDeselect or OnSelect are ignored; without this, two handlers
    // selecting each other would recurse.
    if (selecting_ || selected_.get() == go) return;
    selecting_ = true;
    Ref<GameObject> old = selected_;
    selected_ = go;
    if (old) Execute<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    // The second test fails if OnDeselect destroyed the new object, which empties the reference.
    if (go && selected_.get() == go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

// ---- pointer events ----

void EventSystem::Process(const PointerInputEvent& e) {
    auto [it, fresh] = pointers_.try_emplace(e.pointerId);
    PointerState& p = it->second;
    PointerEventData& d = p.data;
    d.pointerId = e.pointerId;
    // A new entry has no earlier position to measure from, so its delta is zero. Later, going from
    // (100, 50) to (103, 46) gives (3, -4).
    d.delta = fresh ? Vector2{} : e.position - d.position;
    d.position = e.position;
    d.pointerCurrentRaycast = Raycast(e.position);
    GameObject* hit = d.pointerCurrentRaycast.gameObject.get();

    switch (e.phase) {
        case PointerPhase::Down:
            // Hover goes first, so an object gets OnPointerEnter before OnPointerDown even when a
            // touch starts right on it.
            UpdateHover(p, hit);
            Press(p);
            break;
        case PointerPhase::Move:
            UpdateHover(p, hit);
            if (p.pressed) Move(p);
            break;
        case PointerPhase::Up:
            if (p.pressed) Release(p);
            ClearHover(p);
            // The erase comes last because p and d refer into this entry.
            pointers_.erase(e.pointerId);
            break;
    }
}

void EventSystem::Press(PointerState& p) {
    PointerEventData& d = p.data;
    GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    p.pressed = true;

    // A press on anything but the selected object (or its select handler) deselects it.
    if (selected_ && GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);

    const float now = Time::unscaledTime;
    if (pressed && p.lastPress.get() == pressed && now - d.clickTime < kDoubleClickSeconds) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    p.lastPress = pressed;

    // Stored only after OnPointerDown has run, so that handler cannot read its own press from
    // here, while OnInitializePotentialDrag can.
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    // Looked up from the hit independently of the pressed object, so a press on a button inside a
    // scroll view can have the button as pointerPress and the view as pointerDrag.
    d.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = d.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        const float t = pixelDragThreshold;
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts the drag.
        if (d.useDragThreshold && (d.position - d.pressPosition).sqrMagnitude() < t * t) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // The drag takes the gesture from a different pressed object: it is released, unclicked.
    if (GameObject* press = d.pointerPress.get(); press && press != d.pointerDrag.get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        // Clearing this keeps Release from sending a second OnPointerUp and makes this block run
        // once per press.
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again because the handlers above may have destroyed the drag object.
    if (GameObject* still = d.pointerDrag.get()) Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& p) {
    PointerEventData& d = p.data;
    if (GameObject* press = d.pointerPress.get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
    GameObject* press = d.pointerPress.get();
    // The release may be over a different child, as long as its nearest click handler is the
    // pressed object. A drag handled by the pressed object itself leaves eligibleForClick set, so
    // it can still end in a click, and then no drop is sent.
    if (press && press == clickHandler && d.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    } else if (d.dragging && d.pointerDrag) {
        ExecuteHierarchy<IDropHandler>(d.pointerCurrentRaycast.gameObject.get(), [&](IDropHandler& h) { h.OnDrop(d); });
    }
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.get()) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // The press state is cleared after OnEndDrag, so the handlers above still see the drag and its
    // objects.
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    p.pressed = false;
}

void EventSystem::UpdateHover(PointerState& p, GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& go) {
        return std::find(list.begin(), list.end(), go) != list.end();
    };
    std::vector<Ref<GameObject>> old = p.hovered;
    // The new chain is stored before any handler runs, and the calls below use the local copies.
    p.hovered = chain;
    p.data.pointerEnter = hit;
    // Only the difference is notified: going from label, panel, root to icon, panel, root exits
    // the label, then enters the icon, and the panel hears nothing.
    for (const Ref<GameObject>& go : old)
        if (go && !contains(chain, go)) Execute<IPointerExitHandler>(go.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    for (const Ref<GameObject>& go : chain)
        if (go && !contains(old, go)) Execute<IPointerEnterHandler>(go.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::ClearHover(PointerState& p) {
    std::vector<Ref<GameObject>> old;
    // Swapping empties the stored chain before the exit handlers run.
    old.swap(p.hovered);
    p.data.pointerEnter = nullptr;
    for (const Ref<GameObject>& go : old)
        if (go) Execute<IPointerExitHandler>(go.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
}

}  // namespace rh
