// The player bot's accounts: income is shared out by the habits' shares, a fall of the gold is
// charged to the panel in hand, and the accounts never promise more than the top bar shows.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/sim/bots/PlayerBot.h"

namespace rh::sim {
namespace {

struct Look {
    double gold;
    std::optional<Account> spending;
};

TEST(Purse, SharesIncomeAndChargesSpending) {
    struct Case {
        const char* name;
        std::vector<Look> looks;
        std::array<double, kAccounts> expected;   // heroes, skills, weapons, partners
    };
    const Case cases[] = {
        {"the first look shares what is there", {{1000, std::nullopt}}, {550, 150, 180, 120}},
        {"income on top is shared too", {{1000, std::nullopt}, {2000, std::nullopt}}, {1100, 300, 360, 240}},
        {"spending is charged to its panel", {{1000, std::nullopt}, {900, Account::Skills}}, {550, 50, 180, 120}},
        {"a fall outside a panel is the heroes'", {{1000, std::nullopt}, {500, std::nullopt}}, {50, 150, 180, 120}},
        // Partners go to nothing; 550 + 150 + 180 = 880 would be promised with 700 shown, so every
        // account shrinks alike, to 700/880 of itself.
        {"a charge above its account", {{1000, std::nullopt}, {700, Account::Partners}}, {437.5, 150 * 700 / 880.0, 180 * 700 / 880.0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerHabits habits;
        Purse purse(habits);
        for (const Look& l : c.looks) purse.See(l.gold, l.spending);
        for (int k = 0; k < kAccounts; ++k) EXPECT_NEAR(purse.Allowance(static_cast<Account>(k)), c.expected[k], 1e-6) << AccountName(static_cast<Account>(k));
    }
}

TEST(Purse, ShortenedNumbersNeverPromiseMore) {
    PlayerHabits habits;
    Purse purse(habits);
    purse.See(12'399, std::nullopt);
    purse.See(12'300, Account::Weapons);   // "12.3K" read after a rise that a shortened number hides
    double sum = 0;
    for (int k = 0; k < kAccounts; ++k) sum += purse.Allowance(static_cast<Account>(k));
    EXPECT_LE(sum, 12'300 + 1e-6);
}

}  // namespace
}  // namespace rh::sim
