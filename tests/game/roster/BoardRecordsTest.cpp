// Loading the board's records: absent, well formed, too long, with duplicates, bad levels or
// cells, unreadable; and the price list absent, short or unreadable. Nothing of the player's is
// dropped without being paid back or kept aside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/roster/BoardRecords.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

// Warning and error lines written while it lives.
struct LogLines : LogSink {
    std::vector<std::string> lines;
    // Hooked up for its own scope, so a LogLines declared inside a case counts only what is logged
    // from that point on. The destructor must unhook it, or the log would keep a pointer to a dead
    // stack object.
    LogLines() { Log::AddSink(this); }
    ~LogLines() override { Log::RemoveSink(this); }
    void Write(LogLevel level, std::string_view line) override {
        // Relies on the levels being declared in rising order of severity. Lines below Warning do
        // not count towards the totals the tests compare.
        if (level >= LogLevel::Warning) lines.emplace_back(line);
    }
};

// Cell:level pairs in list order, not sorted by cell. The image is printed only where it disagrees
// with the level, so an expected text without "(image" also proves heroImage was put right: an
// unmended tile of level 2 with image "9" in cell 4 would print "4:2(image 9)".
std::string TilesText(const GridInfors& tiles) {
    std::string out;
    for (const GridInfor& t : tiles.gridList) {
        out += (out.empty() ? "" : " ") + std::to_string(t.gridNum) + ":" + std::to_string(t.heroLv);
        if (t.heroImage != std::to_string(t.heroLv)) out += "(image " + t.heroImage + ")";
    }
    return out;
}

// {"gridList": [...]} of "cell:level" pairs.
std::string TilesJson(const std::vector<std::pair<int, int>>& tiles) {
    std::string rows;
    // heroImage and heroLv agree in every row written here; cases where they differ have to spell
    // out their JSON by hand.
    for (auto [cell, level] : tiles)
        rows += (rows.empty() ? "" : ",") + ("{\"gridNum\":" + std::to_string(cell) + ",\"heroImage\":\"" + std::to_string(level) +
                                             "\",\"heroLv\":" + std::to_string(level) + "}");
    return "{\"gridList\":[" + rows + "]}";
}

std::vector<std::string> KeysStartingWith(std::string_view prefix) {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, which makes it a prefix test. The matches
    // are copied out, so callers may delete keys while walking the result.
    for (const std::string& k : PlayerPrefs::Store().Keys())
        if (k.rfind(prefix, 0) == 0) out.push_back(k);
    return out;
}

class BoardRecordsTest : public CoreTest {
protected:
    BoardRecordsTest() {
        // A player's record first (a first run would empty the store), then the tables.
        GameDate::Instance();
        GameDate::Instance().LoadInfor();
        heroes = GameDate::Instance().heroManager.heroArray;   // 25 levels, price 100 x id x id
    }
    double Gold() const { return GameDate::Instance().date.goldNum; }
    // The index is the level and the id is one more: heroes[4] has id 5 and costs 100 x 5 x 5 =
    // 2500.
    std::vector<Hero> heroes;
};

TEST_F(BoardRecordsTest, TilesAsStored) {
    struct Case {
        const char* name;
        std::string stored;    // "" : no key
        std::string tiles;     // as loaded
        double refund;
        // One line covers the whole load, not each fault: two tiles paid back, or two levels out
        // of range, still give 1.
        int logLines;
    };
    std::vector<std::pair<int, int>> twelve, thirteen, fourteen;
    // Fills cells 0 to 11 with levels 0, 1, 2 in turn. With every cell taken, a further entry has
    // nowhere to go, whichever cell it names.
    for (int i = 0; i < 12; ++i) twelve.push_back({i, i % 3});
    thirteen = twelve;
    thirteen.push_back({0, 4});      // level 4: id 5, price 2500
    fourteen = thirteen;
    fourteen.push_back({3, 9});      // id 10, price 10000
    const std::string twelveText = "0:0 1:1 2:2 3:0 4:1 5:2 6:0 7:1 8:2 9:0 10:1 11:2";
    // An entry whose cell is taken or off the board gets the lowest cell that is neither used nor
    // named by a valid entry. In {1,1} {1,2} {0,3} the second entry skips the free cell 0, because
    // the third names it, and lands in 2. Levels are clamped to the table, so -3 becomes 0 and 99
    // becomes 24.
    const Case cases[] = {
        {"no key: an empty board", "", "", 0, 0},
        {"an empty list", "{\"gridList\":[]}", "", 0, 0},
        {"twelve tiles", TilesJson(twelve), twelveText, 0, 0},
        {"thirteen: the last is paid back", TilesJson(thirteen), twelveText, 2500, 1},
        {"fourteen: the last two", TilesJson(fourteen), twelveText, 2500 + 10000, 1},
        {"a cell used twice: the first free cell", TilesJson({{0, 1}, {0, 2}, {2, 3}}), "0:1 1:2 2:3", 0, 1},
        {"a free cell no later entry names", TilesJson({{1, 1}, {1, 2}, {0, 3}}), "1:1 2:2 0:3", 0, 1},
        {"cells outside the board", TilesJson({{-1, 1}, {12, 2}, {5, 3}}), "0:1 1:2 5:3", 0, 1},
        {"levels outside the table", TilesJson({{0, -3}, {1, 99}}), "0:0 1:24", 0, 1},
        {"heroImage that does not match is rewritten", "{\"gridList\":[{\"gridNum\":4,\"heroImage\":\"9\",\"heroLv\":2}]}", "4:2", 0, 0},
        {"a level read from heroImage", "{\"gridList\":[{\"gridNum\":4,\"heroImage\":\"6\",\"heroLv\":\"six\"}]}", "4:6", 0, 1},
        {"an older list without members", "{}", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its mended list under this key; without the delete, "no key"
        // would load that list instead.
        PlayerPrefs::DeleteKey(KeepString::gridInforStr);
        if (!c.stored.empty()) PlayerPrefs::SetString(KeepString::gridInforStr, c.stored);
        // Gold carries over from case to case, so only the difference across this one load means
        // anything.
        const double before = Gold();
        LogLines log;
        roster::BoardRecords r = roster::LoadBoardRecords(heroes);
        EXPECT_EQ(TilesText(r.gridInfors), c.tiles);
        EXPECT_DOUBLE_EQ(r.refund, c.refund);
        EXPECT_DOUBLE_EQ(Gold() - before, c.refund) << "the refund is paid in gold";
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.logLines);
        // What is stored now reads back as loaded; no key stays no key.
        EXPECT_EQ(PlayerPrefs::HasKey(KeepString::gridInforStr), !c.stored.empty());
        if (!c.stored.empty()) {
            // Read through the call that neither pays nor writes, so the check cannot alter what
            // it checks.
            EXPECT_EQ(TilesText(roster::ReadBoardRecords(heroes).gridInfors), c.tiles);
        }
        // Mended lists are not copied aside; that is kept for text that could not be read in full.
        EXPECT_TRUE(KeysStartingWith("gridInforString.unreadable").empty());
    }
}

TEST_F(BoardRecordsTest, UnreadableTilesAreKeptAsideAndTheBoardStartsEmpty) {
    struct Case {
        const char* name;
        std::string stored;
        const char* tiles;
    };
    // In the last case the second entry has neither heroLv nor heroImage, so no level can be
    // worked out for it. The good entry still loads, and the full text is kept aside as well.
    const Case cases[] = {
        {"not JSON", "{gridList: oops", ""},
        {"not a list", "{\"gridList\": 7}", ""},
        {"one entry without any level", "{\"gridList\":[{\"gridNum\":1,\"heroLv\":3},{\"gridNum\":2}]}", "1:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key ends in the time of loading, and every case expects the same time, so a key left
        // by the previous case could pass for this one's.
        for (const std::string& k : KeysStartingWith("gridInforString.unreadable")) PlayerPrefs::DeleteKey(k);
        PlayerPrefs::SetString(KeepString::gridInforStr, c.stored);
        LogLines log;
        roster::BoardRecords r = roster::LoadBoardRecords(heroes);
        EXPECT_EQ(TilesText(r.gridInfors), c.tiles);
        const std::vector<std::string> aside = KeysStartingWith("gridInforString.unreadable.");
        // Must stop here on a mismatch, since aside[0] is read next.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], "gridInforString.unreadable.2026-03-14 10:00:00");
        EXPECT_EQ(PlayerPrefs::GetString(aside[0]), c.stored);
        EXPECT_EQ(log.lines.size(), 2u) << "what was wrong, and where the text is kept";
    }
}

TEST_F(BoardRecordsTest, ThePriceList) {
    // Row 1 has id 2, so the table's price is 100 x 2 x 2 = 400. The short list stores 777 there,
    // which tells a kept row from one filled in from the table.
    const double table1 = heroes[1].price;
    struct Case {
        const char* name;
        std::string stored;
        size_t rows;
        double price1;         // the price list's row 1 after loading
        bool keptAside;
    };
    // Unlike the tile list, the price list is not rescued row by row: one price that is not a
    // number sends the whole list back to the table and its text aside.
    const Case cases[] = {
        {"no key: from the table", "", heroes.size(), table1, false},
        {"a short list keeps its rows and gets the rest",
         "{\"myHeroList\":[{\"id\":1,\"heroImageId\":1,\"heroPrice\":100},{\"id\":2,\"heroImageId\":2,\"heroPrice\":777}]}", heroes.size(), 777, false},
        {"unreadable: from the table", "[1, 2", heroes.size(), table1, true},
        {"a bad row: from the table", "{\"myHeroList\":[{\"id\":1,\"heroImageId\":1,\"heroPrice\":\"cheap\"}]}", heroes.size(), table1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& k : KeysStartingWith("heroInforString.unreadable")) PlayerPrefs::DeleteKey(k);
        PlayerPrefs::DeleteKey(KeepString::heroInforStr);
        if (!c.stored.empty()) PlayerPrefs::SetString(KeepString::heroInforStr, c.stored);
        roster::BoardRecords r = roster::LoadBoardRecords(heroes);
        // Guards the reads of rows 1 and 24 below. Row 24 is the last of the 25, so its id shows
        // that a short list was filled to the end.
        ASSERT_EQ(r.myHeros.myHeroList.size(), c.rows);
        EXPECT_DOUBLE_EQ(r.myHeros.myHeroList[1].heroPrice, c.price1);
        EXPECT_EQ(r.myHeros.myHeroList[24].id, heroes[24].id);
        EXPECT_TRUE(PlayerPrefs::HasKey(KeepString::heroInforStr)) << "written when absent or mended";
        EXPECT_EQ(KeysStartingWith("heroInforString.unreadable.").size(), c.keptAside ? 1u : 0u);
    }
}

TEST_F(BoardRecordsTest, ReadingChangesNothing) {
    const std::string stored = TilesJson({{0, 1}, {0, 2}, {1, 99}});
    PlayerPrefs::SetString(KeepString::gridInforStr, stored);
    const double before = Gold();
    roster::BoardRecords r = roster::ReadBoardRecords(heroes);
    // The same mending as on loading, but only in the returned copy. The second tile finds cell 0
    // taken and cell 1 named by the third, so it goes to 2; level 99 becomes 24.
    EXPECT_EQ(TilesText(r.gridInfors), "0:1 2:2 1:24");
    EXPECT_EQ(PlayerPrefs::GetString(KeepString::gridInforStr), stored);
    // Loading would have written the missing price list; reading must leave it missing.
    EXPECT_FALSE(PlayerPrefs::HasKey(KeepString::heroInforStr));
    EXPECT_DOUBLE_EQ(Gold(), before);
}

TEST_F(BoardRecordsTest, PurchaseCounters) {
    EXPECT_EQ(roster::PurchaseKey(3), "heroUpString3");
    // A counter that was never stored reads as 0.
    EXPECT_EQ(roster::PurchaseCount(3), 0);
    roster::StorePurchaseCount(3, 7);
    EXPECT_EQ(roster::PurchaseCount(3), 7);
    // Reads the raw key as well, so a change of key name that would lose stored counts fails here.
    EXPECT_EQ(PlayerPrefs::GetInt("heroUpString3"), 7);
}

}  // namespace
}  // namespace rh::test
