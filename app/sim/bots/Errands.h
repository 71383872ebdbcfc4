#pragma once
// The player bot's errands in the menu, one small piece each: an errand opens its panel from the
// home view, does what a player does there and goes back home. A new panel is a new errand (a
// class here and a line in MakeErrands).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/bots/Eyes.h"
#include "app/sim/bots/PlayerBot.h"

namespace rh::sim {

// What an errand works with: the fingers, the player's mind, and a few looks at the menu.
class Hands {
public:
    Hands(Fingers& fingers, PlayerMind& mind) : fingers_(fingers), mind_(mind) {}
    Fingers& fingers() { return fingers_; }
    PlayerMind& mind() { return mind_; }
    double Seconds() const { return static_cast<double>(fingers_.frame()) / 60.0; }

    // The gold the top bar shows (the purse is told), or none when the bar is not shown.
    std::optional<double> Gold();
    // On the home view: the start button shown, no tab panel or dialog over it.
    bool AtHome();
    // Presses the home tab (true when pressed).
    bool PressHome();
    // Presses `close`, expecting `panel` to be hidden within PlayerBot::kPanelClose seconds
    // (else the bot is stuck on it).
    bool Close(Spot& close, Spot& panel);
    // The panel that should have closed and has not, or "" (checked every frame).
    std::string Unclosed();
    // The menu's tab `index` (BeginUI's order) shows its lock.
    bool TabLocked(int index);

private:
    Fingers& fingers_;
    PlayerMind& mind_;
    Sight start_{"Canvas/home/BeginButtonClick"};
    Sight container_{"Canvas/beginUIParent"};
    Spot gold_{"Canvas/headInfor/gold/goldNumText"};
    Sight home_{"Canvas/tabBar/FightButtonClick"};
    Spot* closing_ = nullptr;
    long closePressed_ = 0;
    std::string closingPath_;
};

class Errand {
public:
    enum class Next { Going, Done };

    Errand(std::string name, std::optional<Account> account) : name_(std::move(name)), account_(account) {}
    virtual ~Errand() = default;
    const std::string& name() const { return name_; }
    std::optional<Account> account() const { return account_; }

    // Worth starting now (asked on the home view with ready fingers).
    virtual bool Due(Hands& h) = 0;
    // Called when the errand starts.
    virtual void Begin(Hands&) {}
    // One step, with ready fingers; Done once it is over and back on the home view (or about to
    // be: a pressed home tab is enough).
    virtual Next Step(Hands& h) = 0;
    // Its panel is open though the errand was not started (a lesson opened it): then the errand
    // takes it over.
    virtual bool PanelOpen() { return false; }

private:
    std::string name_;
    std::optional<Account> account_;
};

// The errands of a round in the menu, in the order a round runs them; the battle comes last.
std::vector<std::unique_ptr<Errand>> MakeErrands();

// Errands one by one (each in its own file).
std::unique_ptr<Errand> MakeShopErrand();
std::unique_ptr<Errand> MakeIdleErrand();
std::unique_ptr<Errand> MakeSkillsErrand();
std::unique_ptr<Errand> MakePartnersErrand();
std::unique_ptr<Errand> MakeWeaponsErrand();
std::unique_ptr<Errand> MakeBoardErrand();
std::unique_ptr<Errand> MakeBonusErrand();
std::unique_ptr<Errand> MakeBattleErrand();

}  // namespace rh::sim
