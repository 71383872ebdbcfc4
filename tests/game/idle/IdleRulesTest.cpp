// The idle mode's arithmetic: rates by squad and stage, the time since the last collection with
// the chest and payment it gives, the squad checked against the board, the stored board read, and
// when a wave of the idle fight ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/idle/IdleRules.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

using idle::Accrued;
using idle::Chest;

// Worked from the cases, with S the sum of hero levels and L the stage: gold is L x S / 2 and the
// second award a hundredth of that, each rounded up. Four heroes of level 40 at stage 80 give S =
// 160, so 80 x 160 / 2 = 6400 gold and 64 of the second award.
TEST(IdleRates, GoldAndSecondAwardPerMinute) {
    struct Case {
        const char* name;
        std::vector<int32_t> squad;
        int32_t maxLv;
        int32_t gold, second;
    };
    const Case cases[] = {
        {"levels 1 and 3 at stage 6", {0, 2}, 5, 12, 1},     // L 6, S 4: 12 and the ceiling of 0.12
        {"level 1 at stage 7", {0}, 6, 4, 1},                  // 3.5 and 0.035, both rounded up
        {"single precision", {24}, 55, 700, 7},                // 56 / 200 x 25: 7 in single, 8 in double precision
        {"a squad of four", {39, 39, 39, 39}, 79, 6400, 64},
        {"no squad", {}, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Squad entries count from zero, so {0, 2} sums to 1 + 3 = 4; maxLv does too, so 5 means
        // stage 6.
        const int32_t sum = idle::HeroLevelSum(c.squad);
        EXPECT_EQ(idle::GoldPerMinute(1, c.maxLv, sum), c.gold);
        EXPECT_EQ(idle::StonePerMinute(1, c.maxLv, sum), c.second);
    }
}

// Two limits at ten minutes differ: the chest is half open from 600 s on, but collecting needs
// more than 600 s, so at exactly 600 the chest changes while CanCollect still says no. Time past
// two hours is cut to 7200 s.
TEST(IdleTime, WhatTheStoredCollectionTimeGives) {
    const DateTime now{2026, 1, 1, 12, 0, 0};
    struct Case {
        const char* name;
        std::string stored;
        Accrued::Kind kind;
        double seconds;
        Chest chest;
        bool collect;
        const char* text;
        int32_t minutes;
    };
    const Case cases[] = {
        {"first opening", "", Accrued::Kind::First, 0, Chest::Closed, false, "00:00:00", 0},
        {"unreadable", "yesterday noon", Accrued::Kind::First, 0, Chest::Closed, false, "00:00:00", 0},
        {"599 s", "2026-01-01 11:50:01", Accrued::Kind::Running, 599, Chest::Closed, false, "00:09:59", 9},
        {"600 s", "2026-01-01 11:50:00", Accrued::Kind::Running, 600, Chest::HalfOpen, false, "00:10:00", 10},
        {"601 s", "2026-01-01 11:49:59", Accrued::Kind::Running, 601, Chest::HalfOpen, true, "00:10:01", 10},
        {"3599 s", "2026-01-01 11:00:01", Accrued::Kind::Running, 3599, Chest::HalfOpen, true, "00:59:59", 59},
        {"3600 s", "2026-01-01 11:00:00", Accrued::Kind::Running, 3600, Chest::FullOpen, true, "01:00:00", 60},
        {"7200 s", "2026-01-01 10:00:00", Accrued::Kind::Running, 7200, Chest::FullOpen, true, "02:00:00", 120},
        {"three hours", "2026-01-01 09:00:00", Accrued::Kind::Running, 7200, Chest::FullOpen, true, "02:00:00", 120},
        {"the clock set back", "2026-01-01 12:00:05", Accrued::Kind::ClockBack, 0, Chest::Closed, false, "00:00:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The functions below take only the seconds, so AccruedSince must already have removed
        // negative and over-long spans: 12:00:05 against noon arrives as 0, not -5.
        const Accrued a = idle::AccruedSince(c.stored, now);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.seconds, c.seconds);
        EXPECT_EQ(idle::ChestFor(a.seconds), c.chest);
        EXPECT_EQ(idle::CanCollect(a.seconds), c.collect);
        EXPECT_EQ(idle::ElapsedText(a.seconds), c.text);
        EXPECT_EQ(idle::WholeMinutes(a.seconds), c.minutes);
    }
}

// Minutes are cut down before the rate is applied: 659.9 s pays 12 x 10, while 660 s completes the
// eleventh minute and pays 12 x 11 = 132.
TEST(IdleTime, PaymentIsInWholeMinutes) {
    EXPECT_EQ(idle::Payment(12, 659.9), 120.0);   // ten minutes, not 131.98
    EXPECT_EQ(idle::Payment(12, 660.0), 132.0);
    EXPECT_EQ(idle::Payment(610, 7200.0), 73200.0);
    EXPECT_EQ(idle::Payment(12, 0.0), 0.0);
}

// MatchSquad keeps, in stored order, at most four entries that find a tile of their own;
// WithBestHero then makes sure maxHeroLv is in the squad. If it is already there the order is left
// alone, so {5, 2} stays {5, 2}. The best hero needs no tile: with a single tile of 4 and
// maxHeroLv 6 the squad is {6}.
TEST(IdleSquad, TheStoredSquadAgainstTheBoard) {
    struct Case {
        const char* name;
        std::vector<int32_t> stored, tiles;   // tiles highest first, as the dialog shows them
        int32_t maxHeroLv;
        std::vector<int32_t> matched, shown;   // after the match, and with the best hero in place
    };
    const Case cases[] = {
        {"all on the board, the best among them", {5, 2}, {5, 3, 2}, 5, {5, 2}, {5, 2}},
        {"an entry without a tile is dropped", {7, 2}, {5, 2}, 5, {2}, {2, 5}},
        {"a tile serves one entry only", {2, 2, 2}, {5, 2, 2}, 5, {2, 2}, {2, 2, 5}},
        {"two equal heroes both stand", {2, 2}, {2, 2}, 2, {2, 2}, {2, 2}},
        {"levels outside the table are dropped", {-1, 40, 3}, {40, 3}, 3, {3}, {3}},
        {"the best hero is added while there is room", {}, {4}, 6, {}, {6}},
        {"four without the best: the highest makes way", {1, 4, 3, 2}, {4, 3, 2, 1}, 9, {1, 4, 3, 2}, {1, 2, 3, 9}},
        {"a hand-edited list keeps four", {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 1, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"no board", {3, 2}, {}, 0, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 40 levels the valid indexes are 0 to 39, so entry 40 is dropped although the board
        // has a tile of 40.
        const std::vector<int32_t> matched = idle::MatchSquad(c.stored, c.tiles, 40);
        EXPECT_EQ(matched, c.matched);
        EXPECT_EQ(idle::WithBestHero(matched, c.maxHeroLv), c.shown);
    }
}

// Equal levels keep their cell order: the two tiles of level 7 come out as cells 1, then 3. Cells
// are compared because levels alone could not show this.
TEST(IdleSquad, TilesAreShownHighestFirst) {
    std::vector<int32_t> cells;
    for (const GridInfor& t : idle::ByLevel({{0, "1", 1}, {1, "7", 7}, {2, "3", 3}, {3, "7", 7}})) cells.push_back(t.gridNum);
    EXPECT_EQ(cells, (std::vector<int32_t>{1, 3, 2, 0}));
}

class IdleBoard : public CoreTest {
protected:
    IdleBoard() { heroes.resize(10); }
    std::vector<Hero> heroes;
};

// A tile with neither heroLv nor heroImage is dropped and makes the board unreadable, yet its
// neighbour is still returned. Levels outside the ten rows are brought to the nearest end (12 to
// 9, -3 to 0) and the board stays readable.
TEST_F(IdleBoard, ReadingTheStoredTiles) {
    struct Case {
        const char* name;
        const char* stored;   // null: no key
        std::vector<int32_t> levels;
        bool readable;
    };
    const Case cases[] = {
        {"no board stored", nullptr, {}, false},
        {"not JSON", "{\"gridList\": [", {}, false},
        {"not the list", "{\"gridList\": 3}", {}, false},
        {"a board", R"({"gridList":[{"gridNum":0,"heroImage":"2","heroLv":2},{"gridNum":4,"heroImage":"5","heroLv":5}]})", {2, 5}, true},
        {"a level only as text", R"({"gridList":[{"gridNum":0,"heroImage":"2"},{"gridNum":1,"heroImage":"5","heroLv":5}]})", {2, 5}, true},
        {"a tile without a level", R"({"gridList":[{"gridNum":0},{"gridNum":1,"heroImage":"5","heroLv":5}]})", {5}, false},
        {"levels beyond the table", R"({"gridList":[{"gridNum":0,"heroImage":"12","heroLv":12},{"gridNum":1,"heroImage":"0","heroLv":-3}]})",
         {9, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) PlayerPrefs::SetString(KeepString::gridInforStr, c.stored);
        else PlayerPrefs::DeleteKey(KeepString::gridInforStr);
        const idle::BoardTiles board = idle::ReadBoardTiles(heroes);
        std::vector<int32_t> levels;
        for (const GridInfor& t : board.tiles) levels.push_back(t.heroLv);
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(board.readable, c.readable);
    }
}

// A wave of eight ends after two enemies per hero, so three heroes end it at 6.
TEST(IdleWaves, FewerHeroesEndAWaveOfEightSooner) {
    struct Case {
        int32_t heroes;
        int32_t endsAfter;   // enemies of the wave of eight spawned when it ends
    };
    const Case cases[] = {{4, 8}, {3, 6}, {2, 4}, {1, 2}, {0, 1}, {-2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroes);
        // Counting starts at 1, the earliest end this loop can find, and zero or negative heroes
        // give exactly that.
        int32_t spawned = 1;
        while (!idle::WaveEnds(c.heroes, spawned, 8)) ++spawned;
        EXPECT_EQ(spawned, c.endsAfter);
    }
}

// The average is rounded up: 281 / 14 is just over 20 and gives 21.
TEST(IdleWaves, AverageHitPointsOfAStage) {
    EXPECT_EQ(idle::AverageHp(280, 14), 20);
    EXPECT_EQ(idle::AverageHp(281, 14), 21);
    EXPECT_EQ(idle::AverageHp(500, 0), 0);   // a stage without enemies divides by nothing
    EXPECT_EQ(idle::AverageHp(0, 12), 0);
}

}  // namespace
}  // namespace rh::test
