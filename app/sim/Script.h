#pragma once
// Timed player actions for scenarios written without C++, one a line (the syntax as --help and
// the README show it is kScriptSyntax below). A '#' at the start of a word begins a comment that
// runs to the end of the line; blank lines are skipped. Actions run in time order; actions at the
// same time run in the order written.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rh::sim {

// The syntax, one example each, as --help prints it.
inline constexpr const char* kScriptSyntax =
    "Script lines (--script FILE), times in simulated seconds from the start:\n"
    "  at 9 press Canvas/home/BeginButtonClick  press and release a widget at its centre (its path in --dump-ui)\n"
    "  at 12 down 770 360                a finger goes down (x y in canvas units from the bottom-left, 1080 wide)\n"
    "  at 12.5 drag 800 380              the finger moves there\n"
    "  at 20 up 800 380                  the finger is lifted there\n"
    "  at 21 key space down              a key as on the desktop (space, escape, b, 1, ...: down or up)\n"
    "  at 25 type 12                     the text is typed into the text field that has the focus\n"
    "  at 30 clock +3h                   the clock jumps ahead (+90s, +15m, +3h, +1d, +1h30m)\n"
    "  at 40 quit                        the run ends here\n"
    "A # begins a comment to the end of the line. A press that cannot reach its widget stops the run\n"
    "(exit 5) with the line, the path and what was there; --script-lenient only warns.\n";

struct ScriptAction {
    enum class Kind { Press, Down, Drag, Up, Key, Type, Clock, Quit };
    double at = 0.0;         // simulated seconds since the start
    Kind kind = Kind::Quit;
    std::string text;        // Press: widget path; Key: key name, lower case; Type: the text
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
