#pragma once
// A bot plays as a player would: each frame it looks at what is on screen and presses widgets or
// holds the joystick through the input system, never by calling game code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rh::sim {

struct StuckReport;

class Bot {
public:
    virtual ~Bot() = default;
    virtual void Frame() = 0;   // called once per frame, before the engine runs it
    // Set once a bot that watches for it has found itself stuck (PlayerBot.h); it then does nothing.
    virtual const StuckReport* stuck() const { return nullptr; }
};

// Null when no bot has that name. `seed` seeds a bot's own choices (the player's).
std::unique_ptr<Bot> MakeBot(const std::string& name, uint32_t seed = 1);
std::vector<std::string> BotNames();

}  // namespace rh::sim
