/*
 * Checks how the player's record is created, stored as a single JSON text in the preference store,
 * read back, and protected when that text is bad. Cases that need earlier data write it before
 * they call GameDate::Instance(), because creating the holder triggers the first load. After that,
 * LoadInfor() replaces the record in memory with the stored one, and SaveInfor() writes memory
 * out. Expectations therefore compare three places: g.date, the stored text and the log history.
 * The closing test covers the JSON forms of the merge board and the hero list, which have their
 * own readers and writers.
 */
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameDate.h"
#include "game/core/GridInfor.h"
#include "game/core/MyHero.h"
#include "game/core/KeepString.h"
#include "game/core/cmessage_center.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

const std::string kKey(KeepString::keepStr);

class Save : public CoreTest {
protected:
    // Reads the stored text instead of g.date, so a change that stayed in memory shows up as a
    // difference. json::parse throws on text that is not JSON, which fails the test.
    json Stored() { return json::parse(PlayerPrefs::GetString(kKey)); }
};

TEST_F(Save, FirstStartWipesTheStoreAndSavesANewRecord) {
    PlayerPrefs::SetString("gridInforString", "{\"gridList\":[]}");
    PlayerPrefs::SetInt("signNumString", 3);
    Log::ClearHistory();

    // The rows above must exist before this call: it finds no record, wipes them and saves a new
    // one. A second call would just return the same holder.
    GameDate& g = GameDate::Instance();

    EXPECT_EQ(PlayerPrefs::Store().Keys(), std::vector<std::string>{kKey});
    EXPECT_TRUE(Log::HistoryContains("清除所有数据 (no player record was found: the store's 2 other keys are deleted"));
    EXPECT_TRUE(Log::HistoryContains("注册" + g.date.UUID));
    // 22 characters is the base64 length of 16 bytes (24) less the two padding signs.
    EXPECT_EQ(g.date.UUID.size(), 22u);
    EXPECT_EQ(g.date.UUID.find_first_of("/+="), std::string::npos);
    EXPECT_EQ(g.date.timeSpan, (DateTime{2026, 3, 14, 10, 0, 0}.SecondsSinceEpoch()));
    EXPECT_TRUE(g.heroManager.heroArray.empty());   // the first load of a first run reads no tables

    json d = Stored();
    EXPECT_EQ(d["goldNum"], 100.0);
    EXPECT_EQ(d["diamondNum"], 10.0);
    EXPECT_EQ(d["handboomNum"], 1);
    EXPECT_EQ(d["music"], 1);
    EXPECT_EQ(d["se"], 1);
    EXPECT_EQ(d["newHandTeacherNum"], 1.0);
    // The comparison is with the double 0.2, so the float must be written as the short text 0.2;
    // widening 0.2f to a double first would store 0.20000000298 and fail here.
    EXPECT_EQ(d["weaponBorn"], 0.2);
    EXPECT_EQ(d["language"], 2);
    EXPECT_EQ(d["name"], "菜鸟");
    EXPECT_EQ(d["UUID"], g.date.UUID);

    // The next load in the same run reads the record back and loads the tables.
    g.date.goldNum = 5;
    // The 5 was never saved, so the load brings back the stored 100. This second load is also the
    // one that fills the hero and weapon tables.
    g.LoadInfor();
    EXPECT_EQ(g.date.goldNum, 100.0);
    EXPECT_EQ(g.heroManager.heroArray.size(), 25u);
    EXPECT_EQ(g.weapons.weapArray.size(), 51u + 71u + 91u + 111u);
}

// The language is chosen when the record is made, so each device needs its own engine and with it
// a new GameDate. Chinese in its three spellings gives 1; English gives 2, and so does Japanese,
// which has no number of its own.
TEST(SaveLanguage, TheFirstRecordFollowsTheDevice) {
    struct Case {
        const char* device;
        int language;
    };
    for (Case c : {Case{"ChineseSimplified", 1}, Case{"ChineseTraditional", 1}, Case{"Chinese", 1}, Case{"English", 2}, Case{"Japanese", 2}}) {
        SCOPED_TRACE(c.device);
        Log::ClearHistory();
        Engine engine;
        Resources::SetDataFolder(FixtureData());
        Application::systemLanguage = c.device;
        EXPECT_EQ(GameDate::Instance().date.language, c.language);
        EXPECT_TRUE(Log::HistoryContains("清除所有数据 (first start: a new player record is made; the store held nothing else, "
                                         "nothing was deleted)"));
    }
    // The setting is a static outside the engine, and the loop ends on Japanese; English is put
    // back so that later tests do not start from it.
    Application::systemLanguage = "English";
}

TEST_F(Save, TheRecordIsOneObjectWithTheFieldsInOrder) {
    GameDate::Instance();
    // ordered_json keeps members in the order of the text. Plain json sorts them by name and would
    // hide a moved member.
    ordered_json d = ordered_json::parse(PlayerPrefs::GetString(kKey));
    std::vector<std::string> names;
    for (auto it = d.begin(); it != d.end(); ++it) names.push_back(it.key());
    // Compares the whole list, so a member added, dropped, renamed or moved in DateToJson fails
    // here and the list must be changed with it.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "getRewardDay", "name", "chooseHeadImageNum", "goldNum", "diamondNum", "nowLv", "maxLv", "nowScore", "maxScore",
                         "nowGoldNum", "lifeNum", "chooseHeroLvNum", "maxHeroLv", "fightNum", "airSupNum", "language", "music", "se",
                         "handboomNum", "newHandTeacherNum", "UUID", "skillLevels", "hangUpHeroList", "hangUpGetAwardTime", "timeSpan",
                         "watchAdCount", "ADRevenue", "playerTime", "weaponLevels", "chooseWeaponID", "weaponAttack", "weaponCritRate",
                         "specialInjury", "weaponBorn", "insAdNum"}));
    EXPECT_TRUE(d["goldNum"].is_number());
    EXPECT_TRUE(d["UUID"].is_string());
    // Both containers are empty in a new record, so these lines also pin that an empty map is
    // written as {} and an empty list as [], not as null.
    EXPECT_TRUE(d["skillLevels"].is_object());
    EXPECT_TRUE(d["hangUpHeroList"].is_array());
    EXPECT_TRUE(d["timeSpan"].is_number_integer());
}

TEST_F(Save, EveryFieldSurvivesASaveAndALoad) {
    GameDate& g = GameDate::Instance();
    Date& d = g.date;
    d.getRewardDay = 3; d.name = "玩家"; d.chooseHeadImageNum = 2; d.goldNum = 123456789012.0; d.diamondNum = 7.5;
    d.nowLv = 2; d.maxLv = 4; d.nowScore = -5; d.maxScore = 9; d.lifeNum = 1; d.chooseHeroLvNum = 6; d.maxHeroLv = 7;
    d.fightNum = 1234; d.airSupNum = 2; d.language = 1; d.music = 0; d.se = 0; d.handboomNum = 12; d.newHandTeacherNum = 8.5f;
    d.skillLevels = {{0, 1}, {4, 20}}; d.hangUpHeroList = {3, 5, 5}; d.hangUpGetAwardTime = "2026-03-14 09:30:00";
    d.timeSpan = 1773482400; d.watchAdCount = 2; d.ADRevenue = 0.35f; d.playerTime = 600; d.weaponLevels = {1, 0, 3, 0, 0};
    d.chooseWeaponID = 2; d.weaponAttack = 3.0f; d.weaponCritRate = 0.07f; d.specialInjury = 1.5f; d.weaponBorn = 0.1995f; d.insAdNum = 1;
    const std::string before = DateToJson(d);
    ASSERT_TRUE(g.SaveInfor());
    // Blanks the record in memory, so what the comparison below finds can have come from the store
    // alone.
    g.date = Date{};
    g.LoadInfor();
    EXPECT_EQ(DateToJson(g.date), before);
    // The comma ends the number: a float widened to more digits, such as 0.1995000094, would not
    // match.
    EXPECT_NE(PlayerPrefs::GetString(kKey).find("\"weaponBorn\":0.1995,"), std::string::npos);   // floats as written
}

// JSON object names are texts, so the integer key 0 is stored as "0" and must turn back into the
// integer 0 on load.
TEST_F(Save, SkillLevelsAreKeyedByDecimalText) {
    GameDate& g = GameDate::Instance();
    g.date.skillLevels[0] = 1;
    g.SaveInfor();
    EXPECT_EQ(Stored()["skillLevels"], json::parse(R"({"0": 1})"));
    g.date.skillLevels.clear();
    g.LoadInfor();
    EXPECT_EQ(g.date.skillLevels, (std::map<int32_t, int32_t>{{0, 1}}));
}

// A load overwrites memory with the stored record when saves are working, so code that changes the
// record has to save it before anything reloads, or the change is gone.
TEST_F(Save, AnUnsavedChangeIsLostAtTheNextLoad) {
    GameDate& g = GameDate::Instance();
    g.date.maxLv = 9;
    g.LoadInfor();   // what entering a battle scene does
    EXPECT_EQ(g.date.maxLv, 0);
}

// The type picks the balance: 0 adds dnum to the gold, 1 adds num to the score, 2 to fightNum, 3
// to the grenades. Type 4 changes no balance but still saves and posts; 5 and -1 do nothing at
// all. The argument a type does not use is often non-zero here, to show that it is ignored: type 1
// gets dnum 99 and the gold stays 30.
TEST_F(Save, DateNumChangeChangesOneBalanceSavesAndPosts) {
    struct Case {
        int type, num;
        double dnum;
        double gold;
        int score, fight, grenades;
        const char* posted;   // "" none
    };
    const Case cases[] = {
        {0, 0, -50, -20, 0, 0, 1, "headInforRead"},   // spending past the balance is the caller's check
        {0, 9, 70.5, 100.5, 0, 0, 1, "headInforRead"},
        {1, 5, 99, 30, 5, 0, 1, "scoreChange"},
        {2, 7, 0, 30, 0, 7, 1, "headInforRead"},
        {3, -1, 0, 30, 0, 0, 0, "headInforRead"},
        {4, 8, 8, 30, 0, 0, 1, "headInforRead"},
        {5, 8, 8, 30, 0, 0, 1, ""},
        {-1, 8, 8, 30, 0, 0, 1, ""},
    };
    GameDate& g = GameDate::Instance();
    std::vector<std::string> log;
    auto* h = GameObject::Create("handler")->AddComponent<Recorder>();
    h->log = &log;
    cmessage_center::instance()->add_handle(h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g.date = Date{};
        g.date.goldNum = 30;
        // Saves the starting state so that a type that does nothing can be compared with the exact
        // text stored before the call.
        g.SaveInfor();
        const std::string stored = PlayerPrefs::GetString(kKey);
        log.clear();

        g.DateNumChange(c.type, c.num, c.dnum);
        // Posted messages reach the recorder during a step, so the log is read after this one.
        Step();

        EXPECT_EQ(g.date.goldNum, c.gold);
        EXPECT_EQ(g.date.nowScore, c.score);
        EXPECT_EQ(g.date.fightNum, c.fight);
        EXPECT_EQ(g.date.handboomNum, c.grenades);
        if (*c.posted) {
            EXPECT_EQ(log, std::vector<std::string>{std::string(":") + c.posted});
            EXPECT_EQ(PlayerPrefs::GetString(kKey), DateToJson(g.date));   // saved before the post
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(PlayerPrefs::GetString(kKey), stored);
        }
    }
}

// The first text is cut off; the other three are valid JSON but not objects. All four count as
// unreadable, not as a first run, so the sign-in and the board must survive.
TEST(SaveUnreadable, ARecordThatIsNotJsonIsKeptAsideAndNothingElseIsWiped) {
    for (const char* text : {"{\"goldNum\": 5000, \"maxLv\": ", "[1, 2, 3]", "null", "\"a text\""}) {
        SCOPED_TRACE(text);
        Engine engine;
        Resources::SetDataFolder(FixtureData());
        GameClock::UseSimulated({2026, 3, 14, 10, 0, 0});
        Application::systemLanguage = "English";
        PlayerPrefs::SetString(kKey, text);
        PlayerPrefs::SetInt("signNumString", 3);
        PlayerPrefs::SetString("gridInforString", "{\"gridList\":[]}");
        Log::ClearHistory();

        GameDate& g = GameDate::Instance();

        const std::string aside = "playGameDatekeepStr.unreadable.2026-03-14 10:00:00";
        EXPECT_EQ(PlayerPrefs::GetString(aside), text);
        EXPECT_EQ(PlayerPrefs::GetInt("signNumString"), 3);
        EXPECT_EQ(PlayerPrefs::GetString("gridInforString"), "{\"gridList\":[]}");
        EXPECT_TRUE(Log::HistoryContains(aside));
        EXPECT_FALSE(Log::HistoryContains("清除所有数据"));
        EXPECT_EQ(g.date.goldNum, 100.0);
        EXPECT_EQ(g.date.UUID.size(), 22u);
        EXPECT_EQ(PlayerPrefs::GetString(kKey), DateToJson(g.date));   // a readable record from now on
        // Unlike a first run, this start has the tables loaded straight away.
        EXPECT_EQ(g.heroManager.heroArray.size(), 25u);
        // The new record, the copy kept aside, the sign-in and the board.
        EXPECT_EQ(PlayerPrefs::Store().Keys().size(), 4u);
    }
}

// One bad element costs its whole list: [1, "x"] becomes empty and the good 1 goes too. A number
// with a fraction is refused for an integer member, so nowLv 2.5 falls back to 0. A member the
// record does not know is passed over.
TEST_F(Save, AMistypedMemberKeepsItsStartValueAndTheRestLoads) {
    PlayerPrefs::SetString(kKey, R"({"goldNum": "lots", "maxLv": 7, "nowLv": 2.5, "skillLevels": {"zero": 1},
        "hangUpHeroList": [1, "x"], "newHandTeacherNum": 0, "UUID": "abc", "language": 1, "weaponLevels": [1, 2],
        "somethingElse": true})");
    PlayerPrefs::SetInt("signNumString", 3);
    Log::ClearHistory();

    GameDate& g = GameDate::Instance();

    EXPECT_EQ(g.date.goldNum, 100.0);
    EXPECT_EQ(g.date.nowLv, 0);
    EXPECT_TRUE(g.date.skillLevels.empty());
    EXPECT_TRUE(g.date.hangUpHeroList.empty());
    EXPECT_EQ(g.date.maxLv, 7);
    // The start value is 1, so this shows that a stored 0 is kept and not mistaken for a missing
    // member.
    EXPECT_EQ(g.date.newHandTeacherNum, 0.0f);
    EXPECT_EQ(g.date.UUID, "abc");
    EXPECT_EQ(g.date.language, 1);
    // A short list is taken as it stands, without filling it up.
    EXPECT_EQ(g.date.weaponLevels, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(g.date.handboomNum, 1);   // missing: start value
    EXPECT_TRUE(Log::HistoryContains("Date.goldNum: expected a number, found \"lots\""));
    EXPECT_TRUE(Log::HistoryContains("Date.hangUpHeroList[1]: expected an integer, found \"x\""));
    EXPECT_TRUE(Log::HistoryContains("Date.skillLevels: expected integer keys, found the key \"zero\""));
    EXPECT_EQ(PlayerPrefs::GetInt("signNumString"), 3);
    // The record and the sign-in: loading a damaged record does not yet put a copy aside.
    EXPECT_EQ(PlayerPrefs::Store().Keys().size(), 2u);
    EXPECT_EQ(g.heroManager.heroArray.size(), 25u);
}

// An empty text has nothing worth keeping, so it is treated like a missing record: the rest of the
// store is wiped and no copy is made. The record's own key is not counted among the "other" keys
// in the log.
TEST_F(Save, AnEmptyRecordIsAFirstRun) {
    PlayerPrefs::SetString(kKey, "");
    PlayerPrefs::SetInt("signNumString", 3);
    GameDate::Instance();
    EXPECT_TRUE(Log::HistoryContains("the store's 1 other key is deleted"));
    EXPECT_FALSE(PlayerPrefs::HasKey("signNumString"));
    EXPECT_TRUE(PlayerPrefs::HasKey(kKey));
}

// The allowed set has - and _ in place of + and /, and no =. The 200 ids must all differ, as a
// repeated one would make the set smaller than the number of calls.
TEST(PlayerId, IsBase64WithoutPaddingOrSlashes) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = GameDate::NewPlayerId();
        ASSERT_EQ(id.size(), 22u);
        ASSERT_EQ(id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace rh::test

namespace rh::test {
namespace {

// The expected texts fix the member names, their order and their types: heroImage is a text even
// when it holds a number, and a whole heroPrice keeps its ".0". Existing saves depend on these
// forms.
TEST(MergeBoardRecords, StoredFormsRoundTrip) {
    GridInfors grid{{{3, "5", 5}, {11, "0", 0}}};
    const std::string gridText = GridInforsToJson(grid);
    EXPECT_EQ(gridText, R"({"gridList":[{"gridNum":3,"heroImage":"5","heroLv":5},{"gridNum":11,"heroImage":"0","heroLv":0}]})");
    MyHeros heros{{{0, 0, 100.0}, {1, 1, 450.5}}};
    const std::string herosText = MyHerosToJson(heros);
    EXPECT_EQ(herosText, R"({"myHeroList":[{"id":0,"heroImageId":0,"heroPrice":100.0},{"id":1,"heroImageId":1,"heroPrice":450.5}]})");

    std::vector<std::string> problems;
    std::optional<GridInfors> g = GridInforsFromJson(gridText, problems);
    ASSERT_TRUE(g);
    EXPECT_EQ(GridInforsToJson(*g), gridText);
    std::optional<MyHeros> h = MyHerosFromJson(herosText, problems);
    ASSERT_TRUE(h);
    EXPECT_EQ(MyHerosToJson(*h), herosText);
    // Has to come before the damaged list below, because the readers append to this same vector.
    EXPECT_TRUE(problems.empty());

    // A hand-edited list keeps its good entries; text that is not such an object is refused.
    g = GridInforsFromJson(R"({"gridList":[{"gridNum":"x","heroImage":"1","heroLv":1},{"gridNum":2,"heroImage":"1","heroLv":1}]})", problems);
    ASSERT_TRUE(g);
    // Here a bad entry is dropped alone and its neighbour stays, unlike the integer lists in the
    // player's record, which are lost as a whole.
    ASSERT_EQ(g->gridList.size(), 1u);
    EXPECT_EQ(g->gridList[0].gridNum, 2);
    EXPECT_EQ(problems, std::vector<std::string>{"gridList[0].gridNum: expected an integer, found \"x\""});
    EXPECT_FALSE(MyHerosFromJson("{oops", problems));
}

}  // namespace
}  // namespace rh::test
