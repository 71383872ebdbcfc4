#pragma once
// The player bot: plays the whole game from a fresh store as a person does, through the widgets
// on screen only. It goes through the tutorial and the menu lessons; in the menu it answers what
// pops up (the daily sign-in, a new hero or partner, a top-up), then runs its errands in turn:
// collect the idle reward, claim the shop's free offers, raise skills, partners and weapons,
// buy and merge heroes, ask for the double attack when a stage keeps beating it, and play the
// furthest stage with the fighter's hands. Each errand is a small piece of its own (Errands.h).
//
// Its gold is kept in mental accounts (Purse): what the top bar shows coming in is shared out
// over heroes, skills, weapons and partners, and each panel spends only its own account, so the
// gold goes where a typical player puts it. Offers of the reward gate are taken as often as
// PlayerHabits says, drawn from the player's own seeded generator (the game's is not touched).
//
// A player's memory (the accounts, the habits, what it learnt of prices) outlives a session: it
// is a PlayerMind, which each session's PlayerBot plays with.
//
// Stuck: when the bot finds nothing it can press for a simulated minute, a panel that stays open
// after its close was pressed, an errand that never ends or a battle that never ends, it stops
// and says so (stuck()), naming the scene and the open panels.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/sim/Bot.h"

namespace rh::sim {

// Where gold goes; the accounts of the purse, and the names the progress log uses.
enum class Account : uint8_t { Heroes, Skills, Weapons, Partners };
inline constexpr int kAccounts = 4;
const char* AccountName(Account a);

struct PlayerHabits {
    // Shares of the income per account (heroes, skills, weapons, partners); they add up to 1.
    std::array<double, kAccounts> shares = {0.55, 0.15, 0.18, 0.12};
    double triple = 0.5;          // chance to collect a battle's gold three times (the reward gate)
    double signDouble = 0.5;      // ... to take the sign-in doubled
    double idleDouble = 0.5;      // ... to collect the idle reward twice
    double skillTwice = 0.5;      // ... to take a skill's double upgrade
    double boardOffer = 0.5;      // ... to take the merge board's upgrade offer
    int grantsPerWin = 3;         // reward grants spent on a reward-priced partner per battle won
    int lossesBeforeBonus = 2;    // defeats in a row on a stage before asking for the double attack
    double shopEvery = 300;       // seconds between looks into the shop (its offers wait 5 minutes)
};

// The player's accounts: income seen on the top bar is shared out, spending is charged to the
// account of the panel it happened on.
class Purse {
public:
    explicit Purse(const PlayerHabits& habits) : habits_(habits) {}
    // The top bar shows `gold` now; `spending` is the account of the panel in hand (none: income
    // only). A rise is shared out, a fall is charged to `spending` (heroes when none).
    void See(double gold, std::optional<Account> spending);
    double Allowance(Account a) const { return wallet_[static_cast<int>(a)]; }

private:
    const PlayerHabits& habits_;
    std::array<double, kAccounts> wallet_{};
    std::optional<double> seen_;
};

// Why the bot stopped: what it saw and did last.
struct StuckReport {
    std::string why;                  // "nothing to press for 60 s", "the panel X stays open", ...
    std::string scene;
    std::vector<std::string> panels;  // open panels, by path
    std::string errand;               // the errand in hand ("" none)
    std::string lastPressed;          // the last widget pressed
    std::string lastPressedNow;       // what a press there would meet now ("" it would press it; PressCheck.h)
    double seconds = 0;               // simulated seconds into the session
};

// What outlives a session: the accounts, the habits, the generator of choices, what was learnt.
struct PlayerMind {
    explicit PlayerMind(uint32_t seed, PlayerHabits h = {}) : habits(h), purse(habits), rng(seed) {}
    PlayerHabits habits;
    Purse purse;
    std::mt19937 rng;
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    // Prices last seen, per errand (so that an errand is not opened while its account cannot pay).
    std::map<std::string, double> lastPrice;
    int rewardGrants = 0;           // grants owed to a reward-priced partner
    int lossesInARow = 0;
    int lastStageSeen = -1;         // furthest stage shown on the home view (0-based), -1 unknown
};

class Errand;

class PlayerBot : public Bot {
public:
    explicit PlayerBot(PlayerMind& mind);
    ~PlayerBot() override;

    void Frame() override;
    // The session is over: finish the battle in hand and go back to the menu, start nothing new.
    void WindDown() { windDown_ = true; }
    // In the menu's home view with nothing in hand (after WindDown: ready to close the game).
    bool Resting() const { return resting_; }
    // Set once the bot found itself stuck; it does nothing more then.
    const StuckReport* stuck() const override { return stuck_ ? &*stuck_ : nullptr; }
    // The account of the panel in hand (for the gold accounting), or none.
    std::optional<Account> Spending() const;
    // What the bot is doing, for the gold accounting: an errand's name, "battle", "sign-in",
    // "lesson", "top-up", "tutorial" or "" (moving between screens).
    std::string Doing() const;

    // How long the bot waits before it calls itself stuck (simulated seconds).
    static constexpr double kNothingToPress = 60;
    static constexpr double kPanelClose = 10;
    static constexpr double kErrandLimit = 300;
    static constexpr double kBattleLimit = 600;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    bool windDown_ = false;
    bool resting_ = false;
    std::optional<StuckReport> stuck_;
};

}  // namespace rh::sim
