#pragma once
// The balance table: each chosen stage played by the fighter bot once for every pair of hero
// level and weapon level, from a fresh record that holds just that hero (Date::maxHeroLv) and one
// weapon (the rifle unless told otherwise) at that level, no partners and one grenade; skills
// only when asked for: then every skill that hero has unlocked (Skill::unLock) at the level asked.
// It prints, per weapon level, a table of stages by hero levels: "W" for a win, or the share of
// counted enemies killed before the defeat.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/sim/bots/BattleWatch.h"

namespace rh::sim {

struct BalanceOptions {
    uint32_t seed = 1;
    std::filesystem::path assets;        // folder with Configs/; empty: the shipped data
    std::vector<int> stages;             // stage numbers as shown (1-based); empty: every tenth and the first
    std::vector<int> heroLevels;         // hero levels as shown (1-based); empty: 1, 5, 10 .. 40
    int weapon = 0;                      // weapon id: 0 rifle, 1 flamethrower, 2 thunder gun, 3 storm cannon
    std::vector<int> weaponLevels;       // its levels; empty: 0 and 20
    double maxSeconds = 900.0;           // simulated seconds a battle may take before it counts as lost
    int skillLevel = 0;                  // level of each unlocked skill; 0: no skills
};

// One battle of the table: stage index `stage` with hero index `hero`, weapon `weapon` at level
// `level` and the unlocked skills at `skillLevel` (0: none).
BattleRecord PlayBalanceBattle(int stage, int hero, int weapon, int level, uint32_t seed, const std::filesystem::path& assets,
                               double maxSeconds, int skillLevel = 0);

// Plays the table and prints it to `out`; answers the number of battles won.
int RunBalance(const BalanceOptions& options, std::ostream& out);

}  // namespace rh::sim
