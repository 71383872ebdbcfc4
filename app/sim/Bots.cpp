/*
 * Maps bot names to their factories; a new bot needs its name in both MakeBot and BotNames.
 */
#include "app/sim/Bot.h"

#include "app/sim/bots/BattleBots.h"

namespace rh::sim {

std::unique_ptr<Bot> MakeBot(const std::string& name) {
    if (name == "idle") return MakeIdleBot();
    if (name == "fighter") return MakeFighterBot();
    return nullptr;
}

std::vector<std::string> BotNames() { return {"idle", "fighter"}; }

}  // namespace rh::sim
