// The merge board's rules that need no scene, as tables of cases.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/roster/BoardRules.h"

namespace rh::roster {
namespace {

TEST(BoardRules, PriceOfAPurchase) {
    struct Case {
        const char* name;
        MyHero entry;
        // Purchases made before this one, so 0 gives the entry's own price.
        int32_t bought;
        double price;
    };
    // Each earlier purchase adds 6 times the square of the entry's number. For level 12 that is 6
    // x 144 = 864, so after three purchases the price is 14400 + 2592 = 16992.
    const Case cases[] = {
        {"the first of level 1", {1, 1, 100.0}, 0, 100.0},
        {"the second: 6 x 1 x 1 more", {1, 1, 100.0}, 1, 106.0},
        {"the third", {1, 1, 100.0}, 2, 112.0},
        {"level 12, a few bought", {12, 12, 14400.0}, 3, 14400.0 + 6.0 * 144 * 3},
        // 6 x 40 x 40 x 123457 = 1185187200, which single precision holds as 1185187200 exactly
        // only by luck; a count that needs more than 24 bits rounds as the game always did.
        {"a large count, in single precision", {40, 40, 160000.0}, 123457, 160000.0 + static_cast<double>(40.0f * 40.0f * 6.0f * 123457.0f)},
        {"a huge count rounds", {7, 7, 5.0}, 16777217, 5.0 + static_cast<double>(7.0f * 7.0f * 6.0f * 16777217.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(HeroPrice(c.entry, c.bought), c.price);
    }
    // The rounding is real: the exact product differs from the one the price uses.
    EXPECT_NE(HeroPrice({7, 7, 5.0}, 16777217), 5.0 + 7.0 * 7.0 * 6.0 * 16777217.0);
}

TEST(BoardRules, BuyLevelFollowsTheBestLevelMinusFive) {
    struct Case {
        int maxHeroLv;
        int heroCount;
        int level;
    };
    // The result is best minus five, held between 0 and heroCount - 1. The upper limit applies
    // after the subtraction: 500 gives 495 and then 39, whereas limiting the record first would
    // give 34. An empty table gives 0, so a caller must not index it with the result.
    const Case cases[] = {
        {0, 40, 0}, {5, 40, 0}, {6, 40, 1}, {39, 40, 34},
        {500, 40, 39},   // a record beyond the table: the top level
        {-3, 40, 0},
        {10, 0, 0},      // no table at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxHeroLv);
        EXPECT_EQ(BuyLevel(c.maxHeroLv, c.heroCount), c.level);
    }
}

TEST(BoardRules, NearestCellTiesGoToTheLowerIndex) {
    const std::vector<Vector2> cells = {{0, 0}, {100, 0}, {200, 0}, {0, 100}};
    struct Case {
        const char* name;
        Vector2 at;
        int cell;
    };
    // There is no greatest distance: a point far off the board still gets a cell. {50, 50} has the
    // same squared distance, 5000, to cells 0, 1 and 3, and the lowest index wins.
    const Case cases[] = {
        {"on a cell", {100, 0}, 1},
        {"nearer the third", {160, 10}, 2},
        {"halfway between two", {50, 0}, 0},
        {"equally far from three", {50, 50}, 0},
        {"beyond the last", {500, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NearestCell(c.at, cells), c.cell);
    }
    // With no cells the answer is -1, which has to be checked before it is used as an index.
    EXPECT_EQ(NearestCell({0, 0}, {}), -1);
}

TEST(BoardRules, TheAutomaticMergeTakesPairsFromTheEndOfTheList) {
    using Pair = std::optional<std::pair<int, int>>;
    struct Case {
        const char* name;
        std::vector<ScanTile> tiles;
        Pair pair;
    };
    // The last index of a table of 40 levels. A tile at this level has nothing to merge into, so
    // the scan must go on past it instead of stopping.
    const int top = 39;
    // Each tile is a level and whether it may take part. The result names the later tile first. In
    // 2, 3, 2, 3 the scan starts at index 3 and finds its nearest earlier equal at index 1, giving
    // {3, 1}.
    const Case cases[] = {
        {"three equal: the last two", {{2, true}, {2, true}, {2, true}}, std::pair{2, 1}},
        {"the nearest earlier partner", {{2, true}, {3, true}, {2, true}, {3, true}}, std::pair{3, 1}},
        {"a new tile is left alone", {{2, true}, {2, true}, {2, false}}, std::pair{1, 0}},
        {"so is its partner", {{2, true}, {2, false}}, std::nullopt},
        {"no pair", {{1, true}, {2, true}, {3, true}}, std::nullopt},
        {"top-level pairs are passed over", {{5, true}, {top, true}, {5, true}, {top, true}}, std::pair{2, 0}},
        {"only top-level pairs", {{top, true}, {top, true}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindAutoPair(c.tiles, top), c.pair);
    }
}

TEST(BoardRules, TheUpgradeOfferDrawsOnlyWellBelowTheBestLevel) {
    struct Case {
        const char* name;
        int nowLv;
        bool eligible;
        std::set<int> addLv;   // what the draws give over many seeds
    };
    const int best = 10;
    // With a best of 10, level 8 gets no offer, as two more would reach the best. Level 7 can go
    // to 9 but not to 10, so its only step is 2; level 6 can reach 8 or 9.
    const Case cases[] = {
        {"two below the best: never", best - 2, false, {}},
        {"three below: always two more", best - 3, true, {2}},
        {"four below: two or three more", best - 4, true, {2, 3}},
        {"the best level itself: never", best, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> added;
        int lucky = 0;
        const int draws = 2000;
        // One draw for each fixed seed, so the counts are the same on every run and the share of
        // lucky draws cannot fail by chance.
        for (int seed = 1; seed <= draws; ++seed) {
            Random::InitState(static_cast<uint32_t>(seed));
            const OfferDraw d = DrawOffer(c.nowLv, best);
            EXPECT_EQ(d.eligible, c.eligible);
            // The other fields of a draw are read only when it is eligible, which leaves the set
            // empty for the cases that expect no offer.
            if (!d.eligible) continue;
            added.insert(d.addLv);
            EXPECT_LT(c.nowLv + d.addLv, best) << "an offer never makes a new best hero";
            if (d.lucky()) ++lucky;
        }
        EXPECT_EQ(added, c.addLv);
        if (c.eligible) {
            // About one offer in five is lucky: between 340 and 460 of the 2000 draws pass.
            EXPECT_NEAR(static_cast<double>(lucky) / draws, 0.2, 0.03);
        }
    }
}

TEST(BoardRules, GiftAndFreeHeroLevels) {
    struct Case {
        int maxHeroLv;
        std::set<int> gift;   // levels a hero gift can have
        int freeHero;
    };
    // A gift is best minus five or one level more, each held within the table, and the free hero
    // is the lower of the two. At 4 the candidates are -1 and 0, which both give 0; at 5 they are
    // 0 and 1.
    const Case cases[] = {
        {0, {0}, 0}, {4, {0}, 0}, {5, {0, 1}, 0}, {10, {5, 6}, 5}, {39, {34, 35}, 34},
        {300, {39}, 39},   // beyond the table: kept at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxHeroLv);
        std::set<int> seen;
        for (int seed = 1; seed <= 200; ++seed) {
            Random::InitState(static_cast<uint32_t>(seed));
            seen.insert(DrawGiftLevel(c.maxHeroLv, 40));
        }
        // Equality of the sets demands that each possible level turns up within the 200 seeds, not
        // merely that no other does.
        EXPECT_EQ(seen, c.gift);
        EXPECT_EQ(FreeHeroLevel(c.maxHeroLv, 40), c.freeHero);
    }
}

TEST(BoardRules, Texts) {
    EXPECT_EQ(ClockText(600), "00:10:00");
    EXPECT_EQ(ClockText(300), "00:05:00");
    // The argument is in seconds: 3725 = 1 x 3600 + 2 x 60 + 5. Hours are shown even when zero.
    EXPECT_EQ(ClockText(3725), "01:02:05");
    EXPECT_EQ(ClockText(0), "00:00:00");
    EXPECT_EQ(StatLine("等级:", "31"), "<color=#8BE9F5>等级:</color> <color=#FFFFFF>31</color>");
    Hero hero;
    hero.avatar = "hero7";
    EXPECT_EQ(PortraitName(hero), "Heros/hero7");
}

}  // namespace
}  // namespace rh::roster
