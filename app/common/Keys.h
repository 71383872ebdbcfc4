#pragma once
// Keys as both front ends hand them to the game: the key goes to Input by name (components that
// read keys, such as Esc pausing a fight, see it there) and through the key bindings, which turn
// a bound key into a finger on its widget (Space holds the fire pad, B presses the bomb; the
// widgets bind their keys as they are built, see engine/render/KeyBindings.h). The desktop's
// keyboard and the simulator's scripts both come in here, so a key does the same in each.
#include <string_view>

namespace rh {

// A key went down or up (repeats are not keys going down). `name` is one of the names below.
void FeedKey(std::string_view name, bool down);

// The key names the game knows (Input's): "space", "escape", "return", "backspace", "tab",
// "left", "right", "up", "down", "a".."z", "0".."9"; compared without regard to case.
bool IsKeyName(std::string_view name);

}  // namespace rh
