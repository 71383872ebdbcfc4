#pragma once
// Keys as both front ends hand them to the game, and the player's own keys.
//
// A key goes to Input by name (components that read keys see it there) and through the key
// bindings (engine/render/KeyBindings.h), which turn it into the actions it is a key of: each
// action is fed to Input as a button ("pause" pauses a fight) and presses the widget bound to it
// as a finger would ("fire" holds the fire pad, "bomb" throws the bomb; the widgets bind their
// actions as they are built). The desktop's keyboard and the simulator's scripts both come in
// here, so a key does the same in each.
//
// The keys of each action: the defaults below, which every session starts with; the desktop game
// reads the player's own from kKeysFile in the player's folder (LoadKeyFile), and writes that
// file with the defaults when there is none. The simulator keeps the defaults, so a script's keys
// mean the same on every machine.
//
// The file, one action a line ("#" starts a comment; blank lines are fine):
//     fire = space
//     skill1 = 1, q          (an action may have several keys)
// A line that cannot be used (no "=", an action the game does not have, a key it does not know,
// no key, an action given a second time) leaves its action on its default keys; all such lines
// are named, with their numbers, in one warning.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

// An action the player can give keys to.
struct KeyAction {
    std::string_view name;       // the action ("fire"), as content binds it to widgets
    std::string_view keys;       // its default keys, comma-separated
    std::string_view what;       // what it does, for the file's comments
};
std::span<const KeyAction> KeyActions();

inline constexpr const char* kKeysFile = "keys.txt";

// A key went down or up (repeats are not keys going down). `name` is one of KeyNames().
void FeedKey(std::string_view name, bool down);

// The key names the game knows (Input's), lower case: "a".."z", "0".."9", "space", "escape",
// "return", "backspace", "tab", "left", "right", "up", "down", "f1".."f12", "lshift", "rshift",
// "lctrl", "rctrl", "lalt", "ralt". IsKeyName compares without regard to case.
std::span<const std::string_view> KeyNames();
bool IsKeyName(std::string_view name);

// The keys of every action, as a file gives them.
struct KeyTable {
    std::vector<std::pair<std::string, std::vector<std::string>>> keys;   // in KeyActions() order
    std::vector<std::string> problems;   // "line 3: \"bomb = bb\": \"bb\" is no key the game knows; bomb keeps b"
};
// The defaults, and a file's text read over them (every problem named with its line).
KeyTable DefaultKeys();
KeyTable ReadKeys(std::string_view text);
// The text of a key file with the defaults, its comments explaining how to change it.
std::string DefaultKeysText();
// Makes `table` the running engine's keys.
void InstallKeys(const KeyTable& table);

// The player's keys from kKeysFile in `folder`, installed: written there with the defaults first
// when the file does not exist. Answers the one warning (also logged) naming every line that
// could not be used, or why the file could not be read or written; "" when all is well.
std::string LoadKeyFile(const std::filesystem::path& folder);

}  // namespace rh
