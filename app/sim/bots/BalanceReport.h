#pragma once
// The balance report: the player bot's days (Campaign.h) for several seeds, and what a designer
// reads from them against the balance intent of data/README.md:
//   - the first hour: chapter one cleared (stage 10 won) within 60 minutes of play;
//   - the first week: chapter three reached (stage 21 unlocked) within its sessions;
//   - no stage stops the bot for more than two days of sessions (from the first defeat on it to
//     its win; once the last stage is won the game is finished, and nothing after holds it);
//   - no currency piles up unused: at the end of each day the gold on hand is less than the gold
//     earned that day plus the price of the dearest next upgrade, and grenades stay under 20.
// It writes DIR/balance.json (every seed's progress log and battles, and the findings),
// DIR/balance.md (the table) and, through tools/plot_balance.py (matplotlib), the plots
// DIR/stage-progress.png (stage reached against play time) and DIR/gold-prices.png (gold income
// against the prices of the next upgrades).
#include <filesystem>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/bots/Campaign.h"

namespace rh::sim {

// What one seed's days show, measured against the intent above.
struct BalanceFindings {
    uint32_t seed = 0;
    double chapterOneMinutes = -1;      // play minutes until stage 10 was won; -1 never
    double chapterThreeMinutes = -1;    // play minutes until stage 21 was unlocked; -1 never
    int chapterThreeDay = -1;           // the day it happened
    int finalStage = 0;                 // furthest stage unlocked at the end (as shown)
    double finishedMinutes = -1;        // play minutes until the last stage was won; -1 never
    int longestStallStage = 0;          // the stage that held the bot longest (as shown)
    double longestStallMinutes = 0;     // play minutes from its first defeat to its win (or the end)
    int longestStallSessions = 0;       // sessions it spanned
    double worstPile = 0;               // largest end-of-day gold / (that day's income + dearest next price)
    int mostGrenades = 0;
    bool stuck = false;

    // Each rule of the intent, met or not.
    bool firstHour() const { return chapterOneMinutes >= 0 && chapterOneMinutes <= 60; }
    bool firstWeek() const { return chapterThreeMinutes >= 0; }
    bool noWall(int sessionsPerDay) const { return longestStallSessions <= 2 * sessionsPerDay; }
    bool noPile() const { return worstPile < 1.0 && mostGrenades < 20; }
};

BalanceFindings Findings(uint32_t seed, const CampaignResult& r, int sessionsPerDay);
nlohmann::json ToJson(const BalanceFindings& f, int sessionsPerDay);

// Plays `seeds` seeds from options.seed on and writes the report to `dir`; progress to `out`,
// problems to `err`. False when a file or the plots could not be made (said on `err`).
bool WriteBalanceReport(const CampaignOptions& options, int seeds, const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace rh::sim
