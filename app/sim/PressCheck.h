#pragma once
// Whether a finger pressed at the centre of a widget would press it, asked before a script
// presses it: the event system gives a press to whatever is on top there (EventSystem.h), so a
// press on a widget that is hidden, covered or switched off would silently go elsewhere.
#include <string>

namespace rh::sim {

// "" when a finger at the centre of the widget at `path` would press it; otherwise what was found:
//     nothing there ("Canvas" has no child "nothingHere")
//     hidden ("Canvas/pausePanel" is not active)
//     off the screen
//     nothing there takes a finger (no graphic that catches it)
//     covered by "Canvas/pausePanel/shade"
//     takes no press
//     not interactable
std::string WhyNotPressable(const std::string& path);

}  // namespace rh::sim
