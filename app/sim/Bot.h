#pragma once
// A bot plays as a player would: each frame it looks at what is on screen and presses widgets or
// holds the joystick through the input system, never by calling game code.
#include <memory>
#include <string>
#include <vector>

namespace rh::sim {

class Bot {
public:
    virtual ~Bot() = default;
    virtual void Frame() = 0;   // called once per frame, before the engine runs it
};

// Null when no bot has that name.
std::unique_ptr<Bot> MakeBot(const std::string& name);
std::vector<std::string> BotNames();

}  // namespace rh::sim
