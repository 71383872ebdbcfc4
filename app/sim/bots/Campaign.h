#pragma once
// Days of play by the player bot: each day holds a few sessions (by default four of 15 minutes,
// four hours apart); each session starts the game on the simulated clock, plays, and closes the
// game again, so that the idle reward, the shop's waits and the daily counters see real gaps.
// The player's store is handed from one session to the next (or lives in a player's folder);
// the player's mind (its accounts, habits and choices) goes on as well.
//
// What happened is kept as a progress log, one line per session (stage reached, gold, levels,
// the gold earned by source and spent by panel, the prices of the next upgrades), and every
// battle with the play time at which it ended. A stuck bot ends the days at once.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/bots/BattleWatch.h"
#include "app/sim/bots/PlayerBot.h"
#include "engine/platform/Clock.h"

namespace rh::sim {

struct CampaignOptions {
    uint32_t seed = 1;
    int days = 1;
    int sessionsPerDay = 4;
    double sessionMinutes = 15;      // play time of a session; a battle in hand is finished first
    double hoursBetween = 4;         // from one session's start to the next of the same day
    DateTime start;                  // the first session; every day starts at the same time of day
    std::filesystem::path assets;    // folder with Configs/; empty: the shipped data
    std::filesystem::path dataDir;   // the player's folder; empty: a store in memory
    std::string language;            // "zh", "en" or "" (the device's)
    PlayerHabits habits;
};

// The next upgrades' prices at the end of a session (0: none to buy).
struct NextPrices {
    double hero = 0;      // gold that buys the next best hero level on the board (all its purchases)
    double skill = 0;     // the cheapest skill level that may be raised now
    double weapon = 0;    // the equipped weapon's next level
    double partner = 0;   // the cheapest partner level paid in gold
};

struct SessionLog {
    int day = 0, session = 0;        // 1-based
    std::string clock;               // when the session started
    double playMinutes = 0;          // play time at its end, all sessions so far
    int stage = 0;                   // furthest stage unlocked, as shown (Date::maxLv + 1)
    double gold = 0;
    int grenades = 0;
    int bestHero = 0;                // as shown (Date::maxHeroLv + 1)
    std::vector<int> skills, weapons, partners;   // levels by id
    std::map<std::string, double> earned;          // gold gained, by where it came from
    std::map<std::string, double> spent;           // gold spent, by panel
    int won = 0, lost = 0;           // battles of this session
    NextPrices next;
};

struct PlayedBattle {
    double playMinutes = 0;          // play time at its end
    int day = 0;
    BattleRecord record;
};

struct CampaignResult {
    std::vector<SessionLog> sessions;
    std::vector<PlayedBattle> battles;
    std::optional<StuckReport> stuck;
    int stuckDay = 0, stuckSession = 0;
    double simSeconds = 0;
    int stagesInGame = 0;            // rows of the stage table the sessions played with
    uint64_t failedSaves = 0;        // writes of the player's store that failed, all sessions
};

// Plays the days; `progress` (may be null) gets one line per session as it ends.
CampaignResult RunCampaign(const CampaignOptions& options, std::ostream* progress = nullptr);

nlohmann::json ToJson(const SessionLog& s);
nlohmann::json ToJson(const CampaignResult& r);
nlohmann::json ToJson(const StuckReport& s);
std::string Describe(const SessionLog& s);
std::string Describe(const StuckReport& s);

}  // namespace rh::sim
