#pragma once
// Plays a script's actions at their times as a player's hands would: fingers and keys go through
// the same input and key bindings as the desktop's, and a press goes down and up at the centre of
// the widget its path names. A press is checked first (PressCheck.h): one that would not reach
// its widget is an error naming the script line, the path and what was found, and the run stops
// with it; lenient, it is a warning and the script goes on, as a bot would shrug it off.
#include <string>
#include <vector>

#include "app/sim/Script.h"

namespace rh::sim {

class ScriptPlayer {
public:
    enum class State { Playing, Quit, Failed };

    ScriptPlayer(std::vector<ScriptAction> actions, std::string fileName, bool lenient);

    // Runs every action due by `now` (simulated seconds since the start), before that frame runs.
    State Frame(double now);
    // The time of the last action (0 for an empty script).
    double lastTime() const { return actions_.empty() ? 0.0 : actions_.back().at; }
    // After Failed: "FILE:LINE: press PATH: what was found there".
    const std::string& error() const { return error_; }

private:
    bool Run(const ScriptAction& action);   // false: a press that did not reach its widget (strict)

    std::vector<ScriptAction> actions_;
    std::string fileName_;
    bool lenient_;
    size_t next_ = 0;
    std::string error_;
};

}  // namespace rh::sim
