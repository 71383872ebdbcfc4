#include "app/sim/Bot.h"

#include "app/sim/bots/BattleBots.h"
#include "app/sim/bots/PlayerBot.h"

namespace rh::sim {
namespace {

// The player bot of a single run, with a mind of its own.
class Player : public Bot {
public:
    explicit Player(uint32_t seed) : mind_(seed), bot_(mind_) {}
    void Frame() override { bot_.Frame(); }
    const StuckReport* stuck() const override { return bot_.stuck(); }

private:
    PlayerMind mind_;
    PlayerBot bot_;
};

}  // namespace

std::unique_ptr<Bot> MakeBot(const std::string& name, uint32_t seed) {
    if (name == "idle") return MakeIdleBot();
    if (name == "fighter") return MakeFighterBot();
    if (name == "player") return std::make_unique<Player>(seed);
    return nullptr;
}

std::vector<std::string> BotNames() { return {"idle", "fighter", "player"}; }

}  // namespace rh::sim
