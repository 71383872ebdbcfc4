#pragma once
// Keys that act as a finger on a widget. Content binds a key to widget paths (the first one
// that exists and is active at the moment of the key press is used): the key going down feeds a
// pointer press at that widget's centre, the key going up lifts it there, so the event system
// treats it exactly like a finger (a held key holds the fire pad; a modal panel on top takes
// the press as it would take a finger's). Each key is a pointer of its own, so keys and the
// mouse can be held together. Keys without a binding, or whose widgets are all missing, do
// nothing here (front ends still feed every key to Input).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace rh {

class KeyBindings {
public:
    static constexpr int kFirstPointerId = 1000;   // pointer ids used by keys: 1000, 1001, ...

    static KeyBindings& Get();   // the running engine's

    // Replaces the binding of `key` (a key name as Input uses them).
    void Bind(std::string key, std::vector<std::string> widgetPaths);
    void Unbind(std::string_view key);
    void Clear();
    const std::vector<std::string>* PathsOf(std::string_view key) const;

    // A key went down or up (repeats are not keys going down). Answers true when it pressed or
    // released a widget.
    bool OnKey(std::string_view key, bool down);
    // Lifts every pointer held by a key (the window lost focus).
    void ReleaseAll();

private:
    struct Binding {
        std::string key;
        std::vector<std::string> paths;
        int pointerId;
        bool held = false;
        Vector2 at;
    };
    Binding* Find(std::string_view key);
    std::vector<Binding> bindings_;
};

}  // namespace rh
