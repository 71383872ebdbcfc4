/*
 * Keeps a table of actions and turns key and button changes into Input button events and pointer
 * presses on widgets. OnKey fans a key out to each action that lists it, and OnAction does the
 * work: it tracks who holds the action, feeds Input on the first hold and the last release, and
 * presses the first usable widget. Entries are created on first use and never removed.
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
bool Same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

KeyBindings& KeyBindings::Get() { return Engine::Get().Service<KeyBindings>(); }

KeyBindings::Action* KeyBindings::Find(std::string_view action) {
    for (Action& a : actions_)
        if (Same(a.name, action)) return &a;
    return nullptr;
}

const KeyBindings::Action* KeyBindings::Find(std::string_view action) const {
    for (const Action& a : actions_)
        if (Same(a.name, action)) return &a;
    return nullptr;
}

KeyBindings::Action& KeyBindings::Make(std::string_view action) {
    if (Action* a = Find(action)) return *a;
    Action a;
    a.name = std::string(action);
    // Ids follow table position, so the third action gets 1002; they stay unique because entries
    // are never erased or reordered.
    a.pointerId = kFirstPointerId + static_cast<int>(actions_.size());
    actions_.push_back(std::move(a));
    return actions_.back();
}

void KeyBindings::SetKeys(std::string_view action, std::vector<std::string> keys) { Make(action).keys = std::move(keys); }

const std::vector<std::string>* KeyBindings::KeysOf(std::string_view action) const {
    const Action* a = Find(action);
    return a ? &a->keys : nullptr;
}

void KeyBindings::Bind(std::string_view action, std::vector<std::string> widgetPaths) { Make(action).paths = std::move(widgetPaths); }

void KeyBindings::Unbind(std::string_view action) {
    if (Action* a = Find(action)) {
        // Lift the pointer before the paths go. The holders stay, so the button remains down until
        // its last key is released.
        Release(*a);
        a->paths.clear();
    }
}

void KeyBindings::Clear() {
    ReleaseAll();
    for (Action& a : actions_) a.paths.clear();
}

const std::vector<std::string>* KeyBindings::PathsOf(std::string_view action) const {
    const Action* a = Find(action);
    return a && !a->paths.empty() ? &a->paths : nullptr;
}

bool KeyBindings::OnKey(std::string_view key, bool down) {
    bool pressed = false;
    for (Action& a : actions_)
        if (std::any_of(a.keys.begin(), a.keys.end(), [&](const std::string& k) { return Same(k, key); }))
            pressed = OnAction(a.name, down, key) || pressed;
    return pressed;
}

bool KeyBindings::Release(Action& a) {
    if (!a.pressing) return false;
    // The lift goes to the stored point, not the widget's present centre, so it works even if the
    // widget has moved or gone.
    Input::FeedPointer(a.pointerId, PointerPhase::Up, a.at);
    a.pressing = false;
    return true;
}

bool KeyBindings::OnAction(std::string_view action, bool down, std::string_view source) {
    Action& a = Make(action);
    auto holder = std::find_if(a.holders.begin(), a.holders.end(), [&](const std::string& h) { return Same(h, source); });
    if (!down) {
        if (holder == a.holders.end()) return false;
        a.holders.erase(holder);
        // With two keys held, letting go of one leaves a holder, and the action stays down.
        if (!a.holders.empty()) return false;
        Input::FeedButton(a.name, false);
        return Release(a);
    }
    if (holder != a.holders.end()) return false;   // held by it already
    a.holders.emplace_back(source);
    if (a.holders.size() > 1) return false;
    Input::FeedButton(a.name, true);
    for (const std::string& path : a.paths) {
        GameObject* go = FindWidget(path);
        if (!go) continue;
        Vector2 c = WidgetScreenCenter(go);
        // The far edges are exclusive: on a screen 800 wide, x = 799.5 passes and x = 800 moves on
        // to the next path.
        if (c.x < 0 || c.y < 0 || c.x >= static_cast<float>(Screen::width) || c.y >= static_cast<float>(Screen::height)) continue;
        a.at = c;
        a.pressing = true;
        Input::FeedPointer(a.pointerId, PointerPhase::Down, c);
        return true;
    }
    // No widget was pressed, yet the button has been fed and the holder recorded.
    return false;
}

void KeyBindings::ReleaseAll() {
    for (Action& a : actions_) {
        if (!a.holders.empty()) Input::FeedButton(a.name, false);
        // With the holders gone, a later key-up for the same press finds nothing and is ignored.
        a.holders.clear();
        Release(a);
    }
}

}  // namespace rh
