#pragma once
// Timed player actions for scenarios written without C++, one a line:
//   at SECONDS press WIDGET_PATH        press and release a widget at its centre
//   at SECONDS down|drag|up X Y         the finger, in canvas units from the bottom-left
//   at SECONDS key NAME down|up         a key ("space", "escape", "b", "1", ...)
//   at SECONDS clock +DURATION          move the clock ahead ("+3h", "+90s", "+1d", "+1h30m")
//   at SECONDS quit                     end the run
// Blank lines and lines starting with '#' are skipped. Actions run in time order; actions at
// the same time run in the order written.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rh::sim {

struct ScriptAction {
    enum class Kind { Press, Down, Drag, Up, Key, Clock, Quit };
    double at = 0.0;         // simulated seconds since the start
    Kind kind = Kind::Quit;
    std::string text;        // Press: widget path; Key: key name
    float x = 0.0f, y = 0.0f;
    bool down = false;       // Key
    int64_t seconds = 0;     // Clock
    int line = 0;
};

// Thrown with "FILE:LINE: what is wrong" for the first bad line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<ScriptAction> ParseScript(const std::string& text, const std::string& fileName);
std::vector<ScriptAction> LoadScript(const std::string& path);

}  // namespace rh::sim
