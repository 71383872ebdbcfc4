#pragma once
// One stage played as `ringhold-sim --seed S --stage N --bot NAME --until battle-end` plays it:
// from a new player's record (the battle tutorial counted as done) until the battle's scene has
// been left, or ten simulated minutes. `prepare`, when given, runs once the game is made and
// before the stage opens (to change the player's record or store); `seen` is asked after every
// frame, and `done` once at the end while the game still runs; the answer is the simulator's
// report. Any error-level log line meanwhile fails the running test (ErrorLineCheck).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/common/Session.h"
#include "app/sim/bots/BattleBots.h"
#include "app/sim/bots/BattleWatch.h"
#include "engine/platform/GameClock.h"
#include "tests/harness/ErrorLineCheck.h"

namespace rh {

inline constexpr long kBattleFrameLimit = 60L * 600;

inline nlohmann::json PlayBattle(const std::string& botName, uint32_t seed, int stage, const std::function<void()>& seen = {},
                                 const std::function<void(const sim::BattleWatch&)>& done = {},
                                 const std::function<void()>& prepare = {}) {
    ErrorLineCheck errors;
    SessionOptions options;
    options.seed = seed;
    options.clockStart = ParseDateTime("2026-01-01 09:00:00");
    GameSession session(options);
    if (prepare) prepare();
    session.StartStage(stage);
    std::unique_ptr<sim::Bot> bot = botName == "fighter" ? sim::MakeFighterBot() : sim::MakeIdleBot();
    sim::BattleWatch watch;
    for (long f = 0; f < kBattleFrameLimit && !watch.battleEnded(); ++f) {
        bot->Frame();
        session.Frame(1.0f / 60.0f);
        watch.Frame();
        if (seen) seen();
    }
    if (done) done(watch);
    return watch.Report();
}

}  // namespace rh
