/*
 * Flattens the canvas hierarchy into drawing order. SortingCanvases picks and orders the canvases
 * that are drawn on their own; WalkUi walks each one's tree parent first, passing group and clip
 * state down; CollectUiDrawList turns the visited objects' graphics into draw items. A sorting
 * canvas nested in another tree is left out of that tree's walk and starts its own, with the state
 * from above it rebuilt by Inherited.
 */
#include "engine/ui/UiDraw.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"

namespace rh {

namespace {

// Sibling indices from the scene root down, scene first: orders objects as the hierarchy does.
std::vector<int> HierarchyKey(const Transform* t) {
    std::vector<int> key;
    for (; t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// Canvases in the persistent scene come after those of other scenes with the same sorting order,
// and so are drawn on top.
int SceneRank(const GameObject* go) { return go->scene() == &Engine::Get().persistentScene() ? 1 : 0; }

bool IsSortingCanvas(Canvas* c) { return c->isRootCanvas() || c->overrideSorting; }

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give a zero size, not a negative one: x ranges 0..10 and 20..30
    // give x0 = 20 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <class T>
bool HasEnabled(const GameObject* go) {
    for (T* c : go->ComponentsOfType<T>())
        if (c->enabled()) return true;
    return false;
}

bool HasEnabledMask(const GameObject* go) { return HasEnabled<Mask>(go) || HasEnabled<RectMask2D>(go); }

// Applies the groups on `go` to the inherited state.
void ApplyGroups(const GameObject* go, GroupState& s) {
    for (CanvasGroup* g : go->ComponentsOfType<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Drops all that was inherited, including from groups earlier on this same object; the
        // group's own values then apply to the fresh state. Without it a child can't undo a
        // parent: two alphas of 0.5 give 0.25, and a flag once false stays false.
        if (g->ignoreParentGroups) s = GroupState{};
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
}

struct Walker {
    const std::function<void(const UiVisit&)>& visit;
    bool includeInactive;

    // `state` is passed by value, so what one object changes reaches its descendants and not its
    // siblings.
    void Visit(Transform* t, UiVisit state, bool isRoot) {
        GameObject* go = t->gameObject();
        // An inactive object is reported with its parent's state, its own groups not applied, and
        // the walk goes no deeper.
        if (!go->activeInHierarchy()) {
            if (includeInactive) {
                UiVisit v = state;
                v.object = go;
                v.active = false;
                visit(v);
            }
            return;
        }
        // The root is exempt, as it is itself the sorting canvas being walked and the
        // overrideSorting test would end the walk at once.
        if (!isRoot)
            if (auto* c = go->GetComponent<Canvas>()) {
                if (!c->enabled()) return;      // a disabled canvas hides its tree
                if (c->overrideSorting) return; // drawn on its own
            }
        ApplyGroups(go, state.group);
        state.object = go;
        state.active = true;
        // Called before the object's own mask is added, so a mask clips its children but not its
        // own graphic.
        visit(state);
        if (HasEnabledMask(go))
            if (auto* rt = dynamic_cast<RectTransform*>(t)) {
                Rect r = rt->worldRect();
                // The first mask's rectangle is taken as it is, since clipRect means nothing until
                // `clipped` is set.
                state.clipRect = state.clipped ? Intersect(state.clipRect, r) : r;
                state.clipped = true;
            }
        for (Transform* k : t->children()) Visit(k, state, false);
    }
};

// What a sorting canvas inherits from the objects above it.
UiVisit Inherited(Canvas* c) {
    UiVisit s;
    s.canvas = c;
    std::vector<Transform*> chain;
    for (Transform* t = c->transform()->parent(); t; t = t->parent()) chain.push_back(t);
    // Goes from the scene root down, as Visit does, because ignoreParentGroups discards what came
    // before it. The canvas's own groups and mask are left to Visit; applying them here too would
    // count its alpha twice.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* go = (*it)->gameObject();
        ApplyGroups(go, s.group);
        if (HasEnabledMask(go))
            if (auto* rt = dynamic_cast<RectTransform*>(*it)) {
                Rect r = rt->worldRect();
                s.clipRect = s.clipped ? Intersect(s.clipRect, r) : r;
                s.clipped = true;
            }
    }
    return s;
}

// Visit stops at a disabled canvas, but a nested sorting canvas starts a walk of its own, so its
// ancestors have to be checked here.
bool HiddenByCanvasAbove(Canvas* c) {
    for (Transform* t = c->transform()->parent(); t; t = t->parent())
        if (auto* above = t->gameObject()->GetComponent<Canvas>(); above && !above->enabled()) return true;
    return false;
}

}  // namespace

std::vector<Canvas*> SortingCanvases() {
    std::vector<Canvas*> list;
    for (Canvas* c : EventSystem::current().canvases())
        if (IsSortingCanvas(c) && !HiddenByCanvasAbove(c)) list.push_back(c);
    struct Keyed {
        Canvas* c;
        int order, scene;
        std::vector<int> key;
    };
    std::vector<Keyed> keyed;
    for (Canvas* c : list) keyed.push_back({c, c->sortingOrder, SceneRank(c->gameObject()), HierarchyKey(c->transform())});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.scene != b.scene) return a.scene < b.scene;
        // Compares index by index, and a parent's key is the start of its child's: {0, 2} < {0, 2,
        // 0} < {0, 3}. A nested canvas thus draws over its parent and under the parent's next
        // sibling.
        return a.key < b.key;
    });
    list.clear();
    for (const Keyed& k : keyed) list.push_back(k.c);
    return list;
}

void WalkUi(const std::function<void(const UiVisit&)>& visit, bool includeInactive) {
    for (Canvas* c : SortingCanvases()) {
        Walker w{visit, includeInactive};
        w.Visit(c->transform(), Inherited(c), true);
    }
}

std::vector<UiDrawItem> CollectUiDrawList() {
    std::vector<UiDrawItem> items;
    WalkUi([&](const UiVisit& v) {
        GameObject* go = v.object;
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        // An object without a RectTransform gives no items, yet its children are still walked.
        if (!rt) return;
        bool hiddenMask = false;
        if (auto* m = go->GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) hiddenMask = true;
        for (Graphic* g : go->ComponentsOfType<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.rect = rt;
            item.canvas = v.canvas;
            rt->GetWorldCorners(item.corners);
            Color c = g->color * g->canvasTint();
            // The fades multiply: graphic alpha 0.8 with group alpha 0.5 and cross-fade 0.5 gives
            // 0.2, given an opaque tint.
            c.a *= v.group.alpha * g->crossFadeAlpha();
            item.color = c;
            item.visible = !hiddenMask;
            item.clipped = v.clipped;
            item.clipRect = v.clipRect;
            item.blocksRaycasts = v.group.blocksRaycasts;
            item.interactable = v.group.interactable;
            item.scaleFactor = v.canvas->scaleFactor();
            items.push_back(item);
        }
    });
    return items;
}

}  // namespace rh
