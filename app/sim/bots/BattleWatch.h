#pragma once
// What the simulator reports about battles: it looks at the game after every frame and writes
// down each battle from the moment its scene opens until the scene is left (after the game-over
// panel's payout, or by the pause panel's buttons).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rh::sim {

struct BattleRecord {
    int stage = -1;             // stage index played
    std::string result;         // "won", "lost", "left" (the scene was left before the end), "in progress" (still open)
    int killed = 0;             // Sys::deadEnemyNum at the end: enemies counted one by one
    int total = 0;              // Sys::totalEnemyNum: enemies to kill one by one
    int groupKilled = 0;        // members of groups 101 / 102 killed, of groupTotal
    int groupTotal = 0;
    int revives = 0;            // revives taken (0 or 1)
    double goldPaid = 0;        // gold gained from the battle's start to leaving it
    double seconds = 0;         // battle time until the win or defeat (the controller's gameTime)
};

class BattleWatch {
public:
    // Call after every frame.
    void Frame();

    const std::vector<BattleRecord>& battles() const { return battles_; }
    // A battle has been fought and its scene left.
    bool battleEnded() const { return !battles_.empty(); }

    // {"battles": [...], "gold": ..., "grenades": ...}, the balances as they stand now. A battle
    // whose scene is still open comes last, its result "in progress" unless it was decided.
    nlohmann::json Report() const;
    // One line per battle, for people (the open one too).
    std::string Summary() const;

private:
    std::vector<BattleRecord> Reported() const;   // battles() and the open one

    bool inBattle_ = false;
    std::vector<BattleRecord> battles_;
    BattleRecord current_;
    double goldAtStart_ = 0;
};

nlohmann::json ToJson(const BattleRecord& r);

}  // namespace rh::sim
