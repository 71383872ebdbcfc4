/*
 * Resolves slash-separated paths to scene objects, feeds pointer events at their screen positions
 * and writes the interface tree out as JSON. The press, drag and hold helpers share one lookup,
 * which gives either the point to touch or the reason for refusing, and a refusal feeds no event.
 * Events reach Input under a pointer id, so a hold, the moves after it and its release must use
 * the same id. The dump needs no path: it walks the canvases and reads component state without
 * feeding input.
 */
#include "engine/ui/UiQuery.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDraw.h"

namespace rh {

namespace {

bool Acceptable(const Transform* t, bool includeInactive) {
    return t && (includeInactive || t->gameObject()->activeInHierarchy());
}

// The path of child names below `t`, trying every child of a name at each step: a hidden pooled
// copy must not hide an active one of the same name beside it.
const Transform* FindPath(const Transform* t, std::string_view path, bool includeInactive) {
    // All names are matched once the path is empty, so activity is tested here, on the final
    // object; activeInHierarchy covers its ancestors. A trailing slash also ends here: "a/" leaves
    // nothing after "a" and names "a" itself.
    if (path.empty()) return Acceptable(t, includeInactive) ? t : nullptr;
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const Transform* c : t->children())
        if (c->gameObject()->name == name)
            if (const Transform* hit = FindPath(c, rest, includeInactive)) return hit;
    return nullptr;
}

// Depth first, parent before children. An object with the right name but without the rest of the
// path below it does not end the search, so a deeper object of the same name still gets its turn.
const Transform* SearchByName(const Transform* t, std::string_view name, std::string_view rest, bool includeInactive) {
    // Being inactive is inherited, so nothing below this object could qualify and the whole
    // subtree is skipped.
    if (!includeInactive && !t->gameObject()->activeInHierarchy()) return nullptr;
    if (t->gameObject()->name == name)
        if (const Transform* hit = FindPath(t, rest, includeInactive)) return hit;
    for (const Transform* c : t->children())
        if (const Transform* hit = SearchByName(c, name, rest, includeInactive)) return hit;
    return nullptr;
}

// Roots of the active scene come first, so with equal names they win over persistent ones in
// either pass of FindWidget.
std::vector<GameObject*> AllRoots() {
    Engine& e = Engine::Get();
    std::vector<GameObject*> roots = e.activeScene().GetRootGameObjects();
    for (GameObject* r : e.persistentScene().GetRootGameObjects()) roots.push_back(r);
    return roots;
}

// Finds the widget and checks that a finger could go down on it.
WidgetPointer Locate(std::string_view path) {
    WidgetPointer r;
    GameObject* go = FindWidget(path, false);
    if (!go) go = FindWidget(path, true);   // to say that it is there but inactive
    if (!go) {
        r.error = "no object at \"" + std::string(path) + "\"";
        return r;
    }
    // Only the second lookup can bring an inactive object here, since the first one accepts active
    // objects alone.
    if (!go->activeInHierarchy()) {
        r.error = "\"" + std::string(path) + "\" is inactive";
        return r;
    }
    r.point = WidgetScreenCenter(go);
    // Zero is inside and the full size is outside: on a screen 1920 wide, x = 1919.5 passes and x
    // = 1920 is refused.
    if (r.point.x < 0.0f || r.point.y < 0.0f || r.point.x >= static_cast<float>(Screen::width) ||
        r.point.y >= static_cast<float>(Screen::height)) {
        r.error = "\"" + std::string(path) + "\" is off the screen";
        return r;
    }
    // The hit is recorded, not compared with the widget. A covered widget therefore still answers
    // ok, and a caller that cares must look at hitPath. The raycast runs before any event is fed,
    // so it describes the interface as it was before the press.
    RaycastResult hit = EventSystem::current().Raycast(r.point);
    r.hitPath = hit.isValid() ? WidgetPath(hit.gameObject.get()) : "";
    r.ok = true;
    return r;
}

// Keeps two decimals so that the dump stays short: 0.456 becomes 45.6, then 46, then 0.46.
float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }

// Both corners are converted and then subtracted, so the width and height are in canvas units like
// the position, not in pixels.
nlohmann::json RectJson(Canvas* root, RectTransform* rt) {
    Rect w = rt->worldRect();
    Vector2 lo = root->ScreenToCanvasPoint(w.min());
    Vector2 hi = root->ScreenToCanvasPoint(w.max());
    return {{"x", Round2(lo.x)}, {"y", Round2(lo.y)}, {"w", Round2(hi.x - lo.x)}, {"h", Round2(hi.y - lo.y)}};
}

// The interface components of an object by name, for the dump.
nlohmann::json WidgetNames(const GameObject* go) {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& c : go->components()) {
        Component* p = c.get();
        // The first cast that succeeds names the component, so it gets at most one name. A type
        // derived from another one in this chain has to stand before its base, or it would be
        // listed under the base's name.
        const char* n = dynamic_cast<Canvas*>(p)           ? "Canvas"
                        : dynamic_cast<CanvasGroup*>(p)    ? "CanvasGroup"
                        : dynamic_cast<Image*>(p)          ? "Image"
                        : dynamic_cast<RawImage*>(p)       ? "RawImage"
                        : dynamic_cast<Text*>(p)           ? "Text"
                        : dynamic_cast<Button*>(p)         ? "Button"
                        : dynamic_cast<Toggle*>(p)         ? "Toggle"
                        : dynamic_cast<ToggleGroup*>(p)    ? "ToggleGroup"
                        : dynamic_cast<Slider*>(p)         ? "Slider"
                        : dynamic_cast<InputField*>(p)     ? "InputField"
                        : dynamic_cast<ScrollRect*>(p)     ? "ScrollRect"
                        : dynamic_cast<EventTrigger*>(p)   ? "EventTrigger"
                        : dynamic_cast<GridLayoutGroup*>(p) ? "GridLayoutGroup"
                        : dynamic_cast<HorizontalLayoutGroup*>(p) ? "HorizontalLayoutGroup"
                        : dynamic_cast<VerticalLayoutGroup*>(p)   ? "VerticalLayoutGroup"
                        : dynamic_cast<Mask*>(p)           ? "Mask"
                        : dynamic_cast<RectMask2D*>(p)     ? "RectMask2D"
                                                           : nullptr;
        if (n) names.push_back(n);
    }
    return names;
}

}  // namespace

// Every root is tried as the start of the exact path before any deep search begins. A root called
// "panel" in a later position thus wins over a nested "panel" under an earlier root, provided the
// rest of the path exists below it.
GameObject* FindWidget(std::string_view path, bool includeInactive) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const std::vector<GameObject*> roots = AllRoots();
    for (GameObject* root : roots)
        if (root->name == first)
            if (const Transform* t = FindPath(root->transform(), rest, includeInactive)) return t->gameObject();
    for (GameObject* root : roots)
        if (const Transform* t = SearchByName(root->transform(), first, rest, includeInactive)) return t->gameObject();
    return nullptr;
}

// Climbs from the object to its root, putting each parent's name in front; null gives an empty
// path. Siblings of the same name share one path, so a path does not always identify a single
// object.
std::string WidgetPath(const GameObject* go) {
    std::string path;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

Vector2 WidgetScreenCenter(const GameObject* go) {
    // The centre is taken in the object's local space and then transformed, so it does not depend
    // on where the origin lies within the rectangle. An object without a rectangle answers its own
    // position.
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform()))
        return Vector2(rt->TransformPoint(Vector3(rt->rect().center())));
    return Vector2(go->transform()->position());
}

WidgetPointer PressWidget(std::string_view path, const StepFrame& step, int pointerId) {
    WidgetPointer r = Locate(path);
    if (!r.ok) return r;
    // The point was fixed by Locate, so a widget that moves during `step` is still released where
    // it was pressed.
    PressScreen(r.point, step, pointerId);
    return r;
}

WidgetPointer DragWidget(std::string_view path, Vector2 to, int steps, const StepFrame& step, int pointerId) {
    WidgetPointer r = Locate(path);
    if (!r.ok) return r;
    // Zero or negative counts become one move, which also keeps the division below from dividing
    // by zero.
    steps = std::max(steps, 1);
    Input::FeedPointer(pointerId, PointerPhase::Down, r.point);
    if (step) step();
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 skips a useless move to the start and ends at exactly t = 1: four steps
        // give 0.25, 0.5, 0.75 and 1. With the press and the release, `step` then runs six times.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Input::FeedPointer(pointerId, PointerPhase::Move, r.point + (to - r.point) * t);
        if (step) step();
    }
    // Released at `to` itself, not at the last interpolated point, which may differ from it by
    // rounding.
    Input::FeedPointer(pointerId, PointerPhase::Up, to);
    if (step) step();
    return r;
}

WidgetPointer HoldWidget(std::string_view path, int pointerId) {
    WidgetPointer r = Locate(path);
    if (r.ok) Input::FeedPointer(pointerId, PointerPhase::Down, r.point);
    return r;
}

void MovePointer(Vector2 to, int pointerId) { Input::FeedPointer(pointerId, PointerPhase::Move, to); }

// The release repeats the last position fed for this pointer, so the finger does not jump back to
// where a hold began.
void ReleasePointer(int pointerId) {
    Vector2 at;
    InputService::Get().LastFedPosition(pointerId, at);
    Input::FeedPointer(pointerId, PointerPhase::Up, at);
}

// Unlike the widget helpers, this checks no screen bounds and reports nothing about what was hit.
void PressScreen(Vector2 screen, const StepFrame& step, int pointerId) {
    Input::FeedPointer(pointerId, PointerPhase::Down, screen);
    if (step) step();
    Input::FeedPointer(pointerId, PointerPhase::Up, screen);
    if (step) step();
}

nlohmann::json DumpUiTree() {
    using nlohmann::json;
    json out;
    out["screen"] = {{"width", Screen::width}, {"height", Screen::height}};
    json canvases = json::array();
    for (Canvas* c : SortingCanvases()) {
        RectTransform* rt = c->rectTransform();
        Vector2 size = rt ? rt->size() : Vector2{};
        canvases.push_back({{"path", WidgetPath(c->gameObject())},
                            {"sortingOrder", c->sortingOrder},
                            {"scaleFactor", Round2(c->scaleFactor())},
                            {"size", {{"w", Round2(size.x)}, {"h", Round2(size.y)}}}});
    }
    out["canvases"] = canvases;

    json objects = json::array();
    WalkUi(
        [&](const UiVisit& v) {
            GameObject* go = v.object;
            json o;
            o["path"] = WidgetPath(go);
            o["active"] = v.active;
            // The root canvas is the reference even for objects on a nested canvas, so all
            // rectangles under one root can be compared directly.
            if (auto* rt = dynamic_cast<RectTransform*>(go->transform()))
                o["rect"] = RectJson(v.canvas->rootCanvas(), rt);
            json widgets = WidgetNames(go);
            if (!widgets.empty()) o["widgets"] = widgets;
            // An inactive object ends here with its path, activity, rectangle and widget names;
            // the state read below is given for active objects only.
            if (!v.active) {
                objects.push_back(o);
                return;
            }
            // A group says what it makes of everything below it: pressable or not, and its alpha.
            if (auto* cg = go->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
                o["interactable"] = v.group.interactable;
                o["alpha"] = Round2(v.group.alpha);
            }
            // Comes after the group block on purpose of order: on an object that has both, the
            // selectable's own answer replaces the group's. The graphic's alpha below replaces the
            // group's alpha in the same way.
            if (auto* s = go->GetComponent<Selectable>(); s && s->enabled()) o["interactable"] = s->IsInteractable();
            if (auto* g = go->GetComponent<Graphic>(); g && g->enabled()) {
                o["raycastTarget"] = g->raycastTarget;
                // The factors multiply: a colour alpha of 0.5 under groups worth 0.5, with tint
                // and fade at 1, is reported as 0.25.
                o["alpha"] = Round2(g->color.a * g->canvasTint().a * g->crossFadeAlpha() * v.group.alpha);
            }
            if (auto* t = go->GetComponent<Text>(); t && t->enabled()) {
                o["text"] = t->shownText();
                o["fontSize"] = t->layout().fontSize;
            }
            // On an object with both a Text and an InputField, the field's content replaces the
            // shown text.
            if (auto* f = go->GetComponent<InputField>(); f && f->enabled()) o["text"] = f->text();
            if (auto* im = go->GetComponent<Image>(); im && im->enabled()) {
                if (const SpriteRef& s = im->activeSprite()) o["sprite"] = s->name;
                if (im->type == ImageType::Filled) o["fillAmount"] = Round2(im->fillAmount());
            }
            if (auto* tg = go->GetComponent<Toggle>(); tg && tg->enabled()) o["isOn"] = tg->isOn();
            if (auto* sl = go->GetComponent<Slider>(); sl && sl->enabled()) o["value"] = sl->value();
            objects.push_back(o);
        },
        true);
    out["objects"] = objects;
    return out;
}

}  // namespace rh
