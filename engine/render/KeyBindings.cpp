/*
 * Turns key presses into pointer events from a list of bindings, each holding its own pointer id,
 * whether it is held, and the point it pressed. OnKey feeds a Down at the first usable widget and
 * remembers the point. The matching Up goes to that same point, even if the widget has moved or
 * vanished since. Unbinding and clearing lift held pointers first, then empty the paths but keep
 * the entries.
 */
#include "engine/render/KeyBindings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiQuery.h"

namespace rh {
namespace {
bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

KeyBindings& KeyBindings::Get() { return Engine::Get().Service<KeyBindings>(); }

KeyBindings::Binding* KeyBindings::Find(std::string_view key) {
    for (Binding& b : bindings_)
        if (SameKey(b.key, key)) return &b;
    return nullptr;
}

void KeyBindings::Bind(std::string key, std::vector<std::string> widgetPaths) {
    if (Binding* b = Find(key)) {
        b->paths = std::move(widgetPaths);
        return;
    }
    // Ids follow the list's length, so the third key gets 1002. They stay unique because entries
    // are emptied, not erased.
    int id = kFirstPointerId + static_cast<int>(bindings_.size());
    bindings_.push_back({std::move(key), std::move(widgetPaths), id, false, {}});
}

void KeyBindings::Unbind(std::string_view key) {
    if (Binding* b = Find(key)) {
        if (b->held) Input::FeedPointer(b->pointerId, PointerPhase::Up, b->at);
        b->paths.clear();
        b->held = false;
    }
}

void KeyBindings::Clear() {
    ReleaseAll();
    for (Binding& b : bindings_) b.paths.clear();
}

const std::vector<std::string>* KeyBindings::PathsOf(std::string_view key) const {
    // An emptied binding counts as none, so a caller never receives an empty list.
    for (const Binding& b : bindings_)
        if (SameKey(b.key, key) && !b.paths.empty()) return &b.paths;
    return nullptr;
}

bool KeyBindings::OnKey(std::string_view key, bool down) {
    Binding* b = Find(key);
    if (!b) return false;
    if (!down) {
        if (!b->held) return false;
        Input::FeedPointer(b->pointerId, PointerPhase::Up, b->at);
        b->held = false;
        return true;
    }
    // A repeated press while held feeds nothing, which keeps one Up for each Down.
    if (b->held) return false;
    for (const std::string& path : b->paths) {
        GameObject* go = FindWidget(path);
        if (!go) continue;
        Vector2 c = WidgetScreenCenter(go);
        // A centre off the screen passes the press to the next path.
        if (c.x < 0 || c.y < 0 || c.x >= static_cast<float>(Screen::width) || c.y >= static_cast<float>(Screen::height)) continue;
        b->at = c;
        b->held = true;
        Input::FeedPointer(b->pointerId, PointerPhase::Down, c);
        return true;
    }
    return false;
}

void KeyBindings::ReleaseAll() {
    for (Binding& b : bindings_)
        if (b.held) {
            Input::FeedPointer(b.pointerId, PointerPhase::Up, b.at);
            b.held = false;
        }
}

}  // namespace rh
