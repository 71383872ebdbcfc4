#include "app/sim/PressCheck.h"

#include <fmt/format.h>

#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiQuery.h"

namespace rh::sim {
namespace {

// `t` is `ancestor` or lies below it.
bool Within(const Transform* t, const Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// For a path that finds nothing: the deepest part of it that exists, and the name missing below.
std::string WhatIsMissing(const std::string& path) {
    size_t cut = path.rfind('/');
    while (cut != std::string::npos) {
        if (FindWidget(std::string_view(path).substr(0, cut), true)) {
            const size_t end = path.find('/', cut + 1);
            return fmt::format("\"{}\" has no child \"{}\"", path.substr(0, cut), path.substr(cut + 1, end - cut - 1));
        }
        cut = cut == 0 ? std::string::npos : path.rfind('/', cut - 1);
    }
    return fmt::format("no object \"{}\" in the scene", path.substr(0, path.find('/')));
}

}  // namespace

std::string WhyNotPressable(const std::string& path) {
    GameObject* go = FindWidget(path);
    if (!go) {
        const GameObject* hidden = FindWidget(path, true);
        if (!hidden) return "nothing there (" + WhatIsMissing(path) + ")";
        // The outermost object that hides it.
        const GameObject* off = hidden;
        for (const Transform* t = hidden->transform(); t; t = t->parent())
            if (!t->gameObject()->activeSelf()) off = t->gameObject();
        return fmt::format("hidden (\"{}\" is not active)", WidgetPath(off));
    }
    const Vector2 centre = WidgetScreenCenter(go);
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(Screen::width) || centre.y >= static_cast<float>(Screen::height))
        return "off the screen";
    // What the finger meets there, and who would take the press (see EventSystem.h).
    const RaycastResult hit = EventSystem::current().Raycast(centre);
    if (!hit.isValid()) return "nothing there takes a finger (no graphic that catches it)";
    GameObject* top = hit.gameObject.get();
    // The finger may land on a part of the widget, or on the widget's own catching parent.
    if (!Within(top->transform(), go->transform()) && !Within(go->transform(), top->transform()))
        return fmt::format("covered by \"{}\"", WidgetPath(top));
    GameObject* taker = EventSystem::GetEventHandler<IPointerDownHandler>(top);
    if (!taker) taker = EventSystem::GetEventHandler<IPointerClickHandler>(top);
    if (!taker) return "takes no press";
    if (const Selectable* s = taker->GetComponent<Selectable>(); s && !s->IsInteractable()) return "not interactable";
    return {};
}

}  // namespace rh::sim
