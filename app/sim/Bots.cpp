#include "app/sim/Bot.h"

namespace rh::sim {
namespace {

// Never touches anything.
class IdleBot : public Bot {
public:
    void Frame() override {}
};

}  // namespace

std::unique_ptr<Bot> MakeBot(const std::string& name) {
    if (name == "idle") return std::make_unique<IdleBot>();
    return nullptr;
}

std::vector<std::string> BotNames() { return {"idle"}; }

}  // namespace rh::sim
