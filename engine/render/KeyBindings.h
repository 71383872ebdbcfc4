#pragma once
// The game's actions ("fire", "bomb", "skill1", "pause", ...) and what sets them off, in two
// tables:
//   - keys: the keys of each action (the player's; app/common/Keys.h reads them from a file and
//     installs them here). A key may serve several actions, an action have several keys;
//   - widgets: the widget an action presses (content binds them as the widgets are built: the
//     fire pad binds "fire", the bomb button "bomb"). Of an action's paths, the first one that
//     exists, is active and lies on the screen at the moment the action goes down is used.
// An action goes down with the first of its keys or gamepad buttons held and up with the last
// released (a key held already does not hold it twice). Going down and up it is fed to Input as a button (Input::GetButtonDown("pause")), and
// an action bound to a widget feeds a pointer press at that widget's centre, lifted where it went
// down, so that the event system treats it exactly like a finger (a held key holds the fire pad;
// a modal panel on top takes the press as it would take a finger's). Each action is a pointer of
// its own, so actions and the mouse can be held together. Front ends still feed every key to
// Input as well.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace rh {

class KeyBindings {
public:
    static constexpr int kFirstPointerId = 1000;   // pointer ids used by actions: 1000, 1001, ...

    static KeyBindings& Get();   // the running engine's

    // ---- keys (names as Input uses them, compared without regard to case) ----
    // Replaces the keys of `action`.
    void SetKeys(std::string_view action, std::vector<std::string> keys);
    const std::vector<std::string>* KeysOf(std::string_view action) const;

    // ---- widgets ----
    // Replaces the widget paths of `action`.
    void Bind(std::string_view action, std::vector<std::string> widgetPaths);
    void Unbind(std::string_view action);
    // Lifts every held action and forgets every widget (the keys stay).
    void Clear();
    const std::vector<std::string>* PathsOf(std::string_view action) const;

    // A key went down or up (repeats are not keys going down): so does every action it is a key
    // of. Answers true when that pressed or released a widget.
    bool OnKey(std::string_view key, bool down);
    // `source` (a key, a gamepad button, or "" for the caller itself) went down or up for the
    // action. Answers true when that pressed or released a widget.
    bool OnAction(std::string_view action, bool down, std::string_view source = {});
    // Lets go of every held action at once (the window lost focus).
    void ReleaseAll();

private:
    struct Action {
        std::string name;
        std::vector<std::string> keys;
        std::vector<std::string> paths;
        int pointerId = 0;
        std::vector<std::string> holders;   // the keys and buttons holding it now
        bool pressing = false;   // its widget is pressed
        Vector2 at;              // where
    };
    Action* Find(std::string_view action);
    const Action* Find(std::string_view action) const;
    Action& Make(std::string_view action);
    bool Release(Action& a);
    std::vector<Action> actions_;
};

}  // namespace rh
