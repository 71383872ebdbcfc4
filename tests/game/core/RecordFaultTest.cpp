// The player's record against a hostile store: rows the store cannot read, members of the wrong
// type or out of range, numbers beyond a double, and saves that fail. Nothing the player earned
// may be lost in any of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/core/ConfigJson.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

using ::testing::HasSubstr;

const std::string kKey(KeepString::keepStr);
const std::string kAside = "playGameDatekeepStr.unreadable.2026-03-14 10:00:00";

// A store on disk in a fresh folder, edited with SQL as a person with the sqlite3 shell would.
// Each case starts a fresh engine (the record holder is one per engine) on a fresh store.
class RecordFault : public ::testing::Test {
protected:
    RecordFault() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringhold-record-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        dir = pattern;
        Fresh();
    }
    ~RecordFault() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Fresh() {
        engine.reset();
        std::filesystem::remove(dir / "prefs.sqlite3");
        engine = std::make_unique<Engine>();
        Resources::SetDataFolder(FixtureData());
        GameClock::UseSimulated({2026, 3, 14, 10, 0, 0});
        Application::systemLanguage = "English";
        Reopen();
    }
    void Reopen() {
        PlayerPrefs::Use(nullptr);   // closes the file first
        PlayerPrefs::Use(PrefStore::OpenFolder(dir, PlayerPrefs::LogReport()));
    }
    // Runs SQL on the closed store, then opens it again.
    void Shell(const std::string& sql) {
        PlayerPrefs::Use(nullptr);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        Reopen();
    }
    std::string ShellText(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        std::string result = "<no row>";
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = text ? text : "<NULL>";
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }
    // The stored row of a key as "type|typeof(value)|value".
    std::string Row(const std::string& key) {
        return ShellText("SELECT type || '|' || typeof(value) || '|' || quote(value) FROM prefs WHERE key = '" + key + "'");
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
};

// A record row the store cannot read as a text: it is kept aside byte for byte, a new record
// starts, and the rest of the store (the board, the sign-in) is untouched.
TEST_F(RecordFault, ARecordRowTheStoreCannotReadIsKeptAsideAndNothingIsWiped) {
    struct Case {
        const char* name;
        const char* value;   // SQL for the stored record row
        const char* row;     // the kept copy, as Row() shows it
    };
    const Case cases[] = {
        {"INTEGER", "'string', 3124", "string|integer|3124"},
        {"NULL", "'string', NULL", "string|null|NULL"},
        {"binary BLOB", "'string', x'ff7b00'", "string|blob|X'FF7B00'"},
        {"declared int", "'int', '{\"goldNum\":3124}'", "int|text|'{\"goldNum\":3124}'"},
        {"unknown type", "'json', '{\"goldNum\":3124}'", "json|text|'{\"goldNum\":3124}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlayerPrefs::SetInt("signNumString", 3);
        PlayerPrefs::SetString("gridInforString", "{\"gridList\":[]}");
        Shell(std::string("INSERT INTO prefs VALUES ('playGameDatekeepStr', ") + c.value + ");");
        Log::ClearHistory();

        GameDate& g = GameDate::Instance();

        EXPECT_FALSE(Log::HistoryContains("清除所有数据"));
        EXPECT_TRUE(Log::HistoryContains(kAside));
        EXPECT_EQ(PlayerPrefs::GetInt("signNumString"), 3);
        EXPECT_EQ(PlayerPrefs::GetString("gridInforString"), "{\"gridList\":[]}");
        EXPECT_EQ(g.date.goldNum, 100.0);
        EXPECT_EQ(PlayerPrefs::GetString(kKey), DateToJson(g.date));
        EXPECT_EQ(g.heroManager.heroArray.size(), 25u);
        PlayerPrefs::Use(nullptr);
        EXPECT_EQ(Row(kAside), c.row);
        EXPECT_EQ(ShellText("SELECT count(*) FROM prefs"), "4");   // the record, its copy, the board, the sign-in
        Reopen();
    }
}

TEST_F(RecordFault, ARecordStoredAsUtf8InABlobIsReadAsItsText) {
    PlayerPrefs::SetInt("signNumString", 3);
    Shell("INSERT INTO prefs VALUES ('playGameDatekeepStr', 'string', CAST('{\"goldNum\":3124,\"maxLv\":6}' AS BLOB));");
    GameDate& g = GameDate::Instance();
    EXPECT_EQ(g.date.goldNum, 3124.0);
    EXPECT_EQ(g.date.maxLv, 6);
    EXPECT_EQ(PlayerPrefs::GetInt("signNumString"), 3);
}

// Members that fell back to their start value or were clamped: the stored text stays as it was
// until the first save, which keeps it aside once before it writes the record anew.
TEST_F(RecordFault, ARecordThatLostMembersIsKeptOnceBeforeItIsSavedOver) {
    struct Case {
        const char* name;
        const char* record;
        const char* logged;
        std::function<void(const Date&)> check;
    };
    const Case cases[] = {
        {"gold as a text", R"({"goldNum":"3124","maxLv":6})", "Date.goldNum: expected a number, found \"3124\"",
         [](const Date& d) { EXPECT_EQ(d.goldNum, 100.0); EXPECT_EQ(d.maxLv, 6); }},
        {"huge weapon", R"({"weaponAttack":3e9,"specialInjury":-1e30,"maxLv":6})", "Date.weaponAttack: 3000000000 is out of the range",
         [](const Date& d) { EXPECT_EQ(d.weaponAttack, kMaxDamage); EXPECT_EQ(d.specialInjury, 0.0f); EXPECT_EQ(d.maxLv, 6); }},
        {"indexes", R"({"nowLv":-5000000,"maxHeroLv":2147483647,"skillLevels":{"0":-2000000000},"weaponLevels":[1,99999999]})", "Date.skillLevels.0: -2000000000",
         [](const Date& d) {
             EXPECT_EQ(d.nowLv, -kMaxIndex);
             EXPECT_EQ(d.maxHeroLv, kMaxIndex);
             EXPECT_EQ(d.skillLevels.at(0), -kMaxIndex);
             EXPECT_EQ(d.weaponLevels, (std::vector<int32_t>{1, kMaxIndex}));
         }},
        {"first-run time", R"({"timeSpan":-9223372036854775807})", "Date.timeSpan", [](const Date& d) { EXPECT_EQ(d.timeSpan, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlayerPrefs::SetString(kKey, c.record);
        Log::ClearHistory();

        GameDate& g = GameDate::Instance();
        c.check(g.date);
        EXPECT_TRUE(Log::HistoryContains(c.logged)) << c.logged;
        EXPECT_EQ(PlayerPrefs::GetString(kKey), c.record);   // nothing rewritten by the load
        EXPECT_FALSE(PlayerPrefs::HasKey(kAside));
        g.LoadInfor();                                          // a reload changes nothing either
        EXPECT_EQ(PlayerPrefs::GetString(kKey), c.record);

        g.DateNumChange(0, 0, 50);
        EXPECT_EQ(PlayerPrefs::GetString(kAside), c.record);
        EXPECT_EQ(PlayerPrefs::GetString(kKey), DateToJson(g.date));
        g.DateNumChange(0, 0, 50);                              // kept once only
        EXPECT_EQ(PlayerPrefs::Store().Keys().size(), 2u);
        g.LoadInfor();
        EXPECT_EQ(PlayerPrefs::Store().Keys().size(), 2u);
    }
}

TEST_F(RecordFault, ANumberBeyondADoubleMakesTheRecordUnreadableNotTheStartImpossible) {
    const std::string record = R"({"goldNum":1e999,"maxLv":6})";
    PlayerPrefs::SetString(kKey, record);
    PlayerPrefs::SetInt("signNumString", 3);
    Log::ClearHistory();
    GameDate& g = GameDate::Instance();
    EXPECT_TRUE(Log::HistoryContains("goldNum: the number 1e999 is too large"));
    EXPECT_EQ(PlayerPrefs::GetString(kAside), record);
    EXPECT_EQ(PlayerPrefs::GetInt("signNumString"), 3);
    EXPECT_EQ(g.date.maxLv, 0);
    EXPECT_EQ(g.heroManager.heroArray.size(), 25u);
}

// First start wipes what it can read, and spares rows it could not read and records kept aside.
TEST_F(RecordFault, FirstStartSparesWhatItCouldNotReadAndKeptRecords) {
    PlayerPrefs::SetInt("signNumString", 3);
    PlayerPrefs::SetString("playGameDatekeepStr.unreadable.2025-01-01 00:00:00", "{\"goldNum\":99999}");
    Shell("INSERT INTO prefs VALUES ('heroInforString', 'string', 17);");
    GameDate::Instance();
    EXPECT_FALSE(PlayerPrefs::HasKey("signNumString"));
    EXPECT_EQ(PlayerPrefs::GetString("playGameDatekeepStr.unreadable.2025-01-01 00:00:00"), "{\"goldNum\":99999}");
    EXPECT_TRUE(PlayerPrefs::Store().IsUnreadable("heroInforString"));
}

// Saves that fail (a trigger refuses them, as a full disk or a lock would): the tables load all
// the same, the record in memory outlives reloads, and saving recovers once the store takes it.
TEST_F(RecordFault, TheFirstSaveFailingStillLoadsTheTablesAndKeepsWhatWasEarned) {
    Shell("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    GameDate& g = GameDate::Instance();
    EXPECT_TRUE(g.saveFailing());
    EXPECT_FALSE(PlayerPrefs::HasKey(kKey));
    EXPECT_EQ(g.heroManager.heroArray.size(), 25u);
    EXPECT_EQ(g.stages.stageArray.size(), 3u);
    EXPECT_GE(PlayerPrefs::Store().Health().failed, 1u);

    g.DateNumChange(0, 0, 500);
    g.LoadInfor();   // what entering a battle does
    EXPECT_EQ(g.date.goldNum, 600.0);
    EXPECT_EQ(g.heroManager.heroArray.size(), 25u);

    Shell("DROP TRIGGER refuse;");
    g.LoadInfor();
    EXPECT_FALSE(g.saveFailing());
    EXPECT_EQ(g.date.goldNum, 600.0);
    EXPECT_FALSE(PlayerPrefs::Store().Health().failing);
    EXPECT_THAT(PlayerPrefs::GetString(kKey), HasSubstr("\"goldNum\":600"));
}

TEST_F(RecordFault, GoldStaysFiniteWhenAddedTo) {
    GameDate& g = GameDate::Instance();
    g.DateNumChange(0, 0, 1e308);
    g.DateNumChange(0, 0, 1e308);
    EXPECT_EQ(g.date.goldNum, kMaxGold);
    g.LoadInfor();
    EXPECT_EQ(g.date.goldNum, kMaxGold);
}

}  // namespace
}  // namespace rh::test

namespace rh::test {
namespace {

// Where the JSON reader stopped, as the member path that data errors name.
TEST(JsonProblems, NameWhereTheReaderStopped) {
    struct Case { const char* text; const char* problem; };
    const Case cases[] = {
        {R"({"stageArray":[{"id":1,"enemyHp":2},{"id":2,"enemyHp":1e400}]})", "stageArray[1].enemyHp: the number 1e400 is too large"},
        {R"({"a":[[1,2],[3,-1e999]]})", "a[1][1]: the number -1e999 is too large"},
        {R"([1e400])", "[0]: the number 1e400 is too large"},
        {R"(1e400)", "the number 1e400 is too large"},
        {R"({"a":[1,{"b":2,"c":[3]},{"d":tru}]})", "(in a[2].d)"},
        {"{\"a\":\"\xff\"}", "not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        EXPECT_FALSE(ParseJson(c.text, problem));
        EXPECT_THAT(problem, HasSubstr(c.problem));
    }
}

}  // namespace
}  // namespace rh::test
