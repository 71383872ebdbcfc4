/*
 * Samples the running battle once per frame and turns it into a list of finished records. Frame
 * overwrites current_ while a FightManager exists and files it in battles_ on the first frame
 * without one, so it has to run after each game frame. Report and Summary both go through
 * Reported, which adds the open battle to a copy, and read the balances at the moment of the call.
 */
#include "app/sim/bots/BattleWatch.h"

#include <fmt/format.h>

#include "game/battle/FightManager.h"
#include "game/core/GameDate.h"
#include "game/core/Sys.h"

namespace rh::sim {

namespace {
// Values of Sys::endState; any other value is recorded as "left", which stands if the scene closes
// undecided.
constexpr int kLost = 1;
constexpr int kWon = 2;
}  // namespace

void BattleWatch::Frame() {
    const FightManager* fight = FightManager::Instance();
    if (!fight && !inBattle_) return;
    const GameDate& game = GameDate::Instance();
    if (fight) {
        const Sys& sys = Sys::Instance();
        if (!inBattle_) {
            inBattle_ = true;
            current_ = {};
            goldAtStart_ = game.date.goldNum;   // read after the controller reloaded the record
        }
        current_.stage = fight->fightLv;
        current_.killed = sys.deadEnemyNum;
        current_.total = sys.totalEnemyNum;
        current_.groupKilled = fight->totalDeadNum2;
        current_.groupTotal = fight->totalEnemyNum2;
        current_.result = sys.endState == kWon ? "won" : sys.endState == kLost ? "lost" : "left";
        // Sticks once set, because current_ is cleared when the next battle opens and not in
        // between.
        if (fight->relifeNum == 1 && sys.fightIsRun) current_.revives = 1;
        if (sys.fightIsRun || sys.endState == 0) current_.seconds = fight->gameTime;   // not while a result stands
        current_.goldPaid = game.date.goldNum - goldAtStart_;
        return;
    }
    // The battle scene is gone: the payout (if any) has been made.
    inBattle_ = false;
    // Measured once more because the payout can land after the last frame that still had a
    // FightManager. It is a net difference: 500 at the start and 620 now gives 120.
    current_.goldPaid = game.date.goldNum - goldAtStart_;
    battles_.push_back(current_);
}

nlohmann::json ToJson(const BattleRecord& r) {
    return {{"stage", r.stage},       {"result", r.result},           {"killed", r.killed},
            {"total", r.total},       {"groupKilled", r.groupKilled}, {"groupTotal", r.groupTotal},
            {"revives", r.revives},   {"goldPaid", r.goldPaid},       {"seconds", r.seconds}};
}

std::vector<BattleRecord> BattleWatch::Reported() const {
    std::vector<BattleRecord> all = battles_;
    if (inBattle_) {
        all.push_back(current_);
        // A battle already won or lost keeps that result even though its scene is still open.
        if (all.back().result == "left") all.back().result = "in progress";
    }
    return all;
}

nlohmann::json BattleWatch::Report() const {
    nlohmann::json battles = nlohmann::json::array();
    for (const BattleRecord& r : Reported()) battles.push_back(ToJson(r));
    const Date& date = GameDate::Instance().date;
    return {{"battles", battles}, {"gold", date.goldNum}, {"grenades", date.handboomNum}};
}

std::string BattleWatch::Summary() const {
    std::string out;
    // stage is a zero-based index, so index 9 prints as stage 10.
    for (const BattleRecord& r : Reported())
        out += fmt::format("battle: stage {} {} after {:.1f} s, killed {}/{} (groups {}/{}), {} revive(s), gold +{}\n", r.stage + 1,
                           r.result, r.seconds, r.killed, r.total, r.groupKilled, r.groupTotal, r.revives, r.goldPaid);
    const Date& date = GameDate::Instance().date;
    out += fmt::format("balances: gold {}, grenades {}\n", date.goldNum, date.handboomNum);
    return out;
}

}  // namespace rh::sim
