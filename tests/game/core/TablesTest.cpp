/*
 * Exercises the parsing, checking and lookup of the JSON config tables against a known good
 * fixture set. Rule tests load that set, change one table as JSON, parse it back from text and
 * compare the reported problems with exact messages. File tests point `Resources` at a temporary
 * folder instead, so that missing, cut-off or rewritten files can be tried without touching the
 * fixtures. The last tests go through the `GameDate` and `Sys` singletons, which must have loaded
 * the tables before a row is looked up. Problems gather in a vector that the caller owns and the
 * parsers append to.
 */
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "game/core/ConfigTables.h"
#include "game/core/GameDate.h"
#include "game/core/Sys.h"
#include "game/core/TableChecks.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

using nlohmann::json;

// A file that can't be opened gives an empty string rather than an error here; `json::parse` in
// `ProblemsAfter` then throws on it, so a mistyped table name still fails the test.
std::string ReadFixture(const std::string& table) {
    std::ifstream in(FixtureData() / "Configs" / (table + ".json"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parses `text` as `table` into its place in `t`; problems are appended.
void Reparse(const std::string& table, const std::string& text, ConfigTables& t, std::vector<std::string>& problems) {
    // Generic, because `ParseTable` returns an optional of a different type for every table. When
    // parsing fails, the target keeps the table it had, and only `problems` tells that the new
    // text was refused.
    auto put = [&](auto loaded, auto& into) {
        if (loaded) into = std::move(*loaded);
    };
    // The name picks the type at run time, so a table missing from this chain can't be edited by
    // the cases below: it ends in the failure at the bottom instead of passing unnoticed.
    if (table == "Hero") put(ParseTable<HeroManager>(text, problems), t.heroManager);
    else if (table == "TranslationTable") put(ParseTable<TranslationManager>(text, problems), t.translationManager);
    else if (table == "Partners") put(ParseTable<Partners>(text, problems), t.partners);
    else if (table == "Stages") put(ParseTable<Stages>(text, problems), t.stages);
    else if (table == "Enemys") put(ParseTable<Enemys>(text, problems), t.enemys);
    else if (table == "Shops") put(ParseTable<Shops>(text, problems), t.shops);
    else if (table == "Skills") put(ParseTable<Skills>(text, problems), t.skills);
    else if (table == "Equips") put(ParseTable<Equips>(text, problems), t.equips);
    else if (table == "Weapons") put(ParseTable<Weapons>(text, problems), t.weapons);
    else if (table == "Numstrs") put(ParseTable<Numstrs>(text, problems), t.numstrs);
    else ADD_FAILURE() << "no table " << table;
}

class Tables : public CoreTest {
protected:
    // The problems of the fixture tables after `edit` changed one of them.
    std::vector<std::string> ProblemsAfter(const std::string& table, const std::function<void(json&)>& edit) {
        std::vector<std::string> problems;
        // Only the first call in a test reads the files. `problems` is fresh on every call, so on
        // later calls it is empty at this point and the check below tests just that the set is
        // there.
        if (!fixture_) fixture_ = LoadAllTables(problems);
        // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which doesn't compile in
        // a function that returns a vector. The explicit return below takes its place.
        EXPECT_TRUE(fixture_ && problems.empty()) << JoinProblems(problems);
        if (!fixture_) return problems;
        // A copy, so that one case's edit is gone when the next case starts from `fixture_`.
        std::optional<ConfigTables> tables = fixture_;
        json doc = json::parse(ReadFixture(table));
        edit(doc);
        // The edited document is turned back into text, so the edit passes through the same parser
        // as a file's contents would.
        Reparse(table, doc.dump(), *tables, problems);
        // The rules run only on a table that parsed. After a parse error `tables` still holds the
        // unedited rows, and checking those would say nothing about the edit.
        if (problems.empty()) problems = CheckTableRules(*tables);
        return problems;
    }

private:
    std::optional<ConfigTables> fixture_;   // the fixture tables, read once per test
};

TEST_F(Tables, TheFixtureSetPassesEveryCheck) {
    EXPECT_EQ(JoinProblems(CheckConfigTables()), "");
}

TEST_F(Tables, EachBrokenRuleIsNamedByFileRowAndField) {
    struct Case {
        const char* table;
        std::function<void(json&)> edit;
        const char* expected;   // one of the problems, exactly
    };
    // Gives the path of one row: `row("skillArray", 17)` is `/skillArray/17`, and `d[...]` with it
    // is a reference to that row, which the edits change in place.
    auto row = [](const char* array, size_t i) { return json::json_pointer("/" + std::string(array) + "/" + std::to_string(i)); };
    // Row numbers follow the fixture's layout. Skills have 21 rows each, so index 21 is skill 1 at
    // level 0. Weapon 1 starts at index 51, so index 60 is its level 9 and 51 + 70 its level 70.
    // Partner 0 fills indices 0 to 99, index equal to level. Number suffix row n covers 3n + 1 to
    // 3n + 3 digits, so row 5 covers 16 to 18. Changing the fixture's rows or values means
    // changing the indices and messages here too.
    const Case cases[] = {
        // malformed rows
        {"Skills", [&](json& d) { d[row("skillArray", 17)]["rage"] = "fast"; },
         "Configs/Skills: skillArray[17].rage: expected a number, found \"fast\""},
        {"Skills", [&](json& d) { d[row("skillArray", 3)].erase("cost"); }, "Configs/Skills: skillArray[3].cost: missing, expected an integer"},
        {"Hero", [&](json& d) { d[row("heroArray", 4)]["attack"] = 10.5; }, "Configs/Hero: heroArray[4].attack: expected an integer, found 10.5"},
        {"Stages", [&](json& d) { d[row("stageArray", 2)]["specialId"] = json::array({101, "x"}); },
         "Configs/Stages: stageArray[2].specialId[1]: expected an integer, found \"x\""},
        {"Shops", [&](json& d) { d["shopArray"][1] = 7; }, "Configs/Shops: shopArray[1]: expected a row object, found 7"},
        {"Numstrs", [](json& d) { d = json::object({{"rows", json::array()}}); }, "Configs/Numstrs: numStrArray: missing, expected a list of rows"},
        {"Equips", [](json& d) { d["euipArray"] = "none"; }, "Configs/Equips: euipArray: expected a list of rows, found \"none\""},
        // rules the code relies on
        {"Skills", [](json& d) { d["skillArray"].erase(30); },
         "Configs/Skills: skillArray: expected 105 rows (21 levels for each of the skills 0 to 4), found 104"},
        {"Skills", [](json& d) { std::swap(d["skillArray"][21], d["skillArray"][22]); },
         "Configs/Skills: skillArray[21].level: expected 0 (row 21 is skill 1 at level 0), found 1"},
        {"Skills", [&](json& d) { d[row("skillArray", 0)]["unLock"] = "three"; },
         "Configs/Skills: skillArray[0].unLock: expected an integer as text, found \"three\""},
        {"Stages", [&](json& d) { d[row("stageArray", 1)]["specialHp"] = json::array(); },
         "Configs/Stages: stageArray[1].specialHp: expected 1 entries (one per specialId), found 0"},
        {"Stages", [&](json& d) { d[row("stageArray", 0)]["enemyNum"] = 5; },
         "Configs/Stages: stageArray[0].enemyNum: expected at least 2 per wave (2 x enemyWave = 6), found 5"},
        {"Stages", [&](json& d) { d[row("stageArray", 0)]["enemyWave"] = 0; }, "Configs/Stages: stageArray[0].enemyWave: expected at least 1, found 0"},
        {"Stages", [&](json& d) { d[row("stageArray", 0)]["minHp"] = 54; },   // 270 hp over 10 enemies: draws below 54
         "Configs/Stages: stageArray[0].minHp: expected below 2 x the average hit points (2 x (enemyHp / enemyNum) = 54), found 54"},
        {"Stages", [&](json& d) { d[row("stageArray", 2)]["bossId"] = 7; },
         "Configs/Stages: stageArray[2].bossId: expected 0 (no boss) or a boss kind (one of 1001, 1002, 1003), found 7"},
        {"Stages", [&](json& d) { d[row("stageArray", 0)]["stageMap"] = ""; },
         "Configs/Stages: stageArray[0].stageMap: expected the name of the stage's battle scene, found \"\""},
        {"Shops", [](json& d) { d["shopArray"].erase(1); },
         "Configs/Shops: shopArray: expected rows 0 (free gold) and 1 (free grenades), found 1 row(s)"},
        {"Enemys", [&](json& d) { d[row("enemyArray", 6)]["skillPara"] = json::array({3}); },
         "Configs/Enemys: enemyArray[6].skillPara: expected two entries (spiders per call, share of the boss's hit points), found 1"},
        {"Enemys", [&](json& d) { d[row("enemyArray", 5)]["skillId"] = 0; },
         "Configs/Enemys: enemyArray: expected a row with id 1003 and a non-zero skillId"},
        {"Enemys", [&](json& d) { d[row("enemyArray", 3)]["triggerSkill"] = json::array({30}); },
         "Configs/Enemys: enemyArray[3].triggerSkill: expected two percentages, found 1 entry"},
        {"Enemys", [&](json& d) { d[row("enemyArray", 4)]["triggerSkill"] = json::array({30, 60, 90}); },
         "Configs/Enemys: enemyArray[4].triggerSkill: expected two percentages, found 3 entries"},
        {"Enemys", [&](json& d) { d[row("enemyArray", 6)]["skillId"] = 1; },   // little spiders would call little spiders
         "Configs/Enemys: enemyArray[6].skillId: expected another skill than 1 (calling little spiders) for the summoned kind 1004"},
        {"Enemys", [&](json& d) { d[row("enemyArray", 6)]["skillPara"] = json::array({-1, 6}); },
         "Configs/Enemys: enemyArray[6].skillPara[0]: expected 0 or more little spiders per call, found -1"},
        {"Enemys", [&](json& d) { d[row("enemyArray", 6)]["skillPara"] = json::array({3, 0}); },
         "Configs/Enemys: enemyArray[6].skillPara[1]: expected a little spider's share of the boss's hit points above 0 %, found 0"},
        {"Partners", [](json& d) { d["partnerArray"].erase(57); },
         "Configs/Partners: partnerArray: expected 100 rows per partner, found 99 rows"},
        {"Partners", [&](json& d) { d[row("partnerArray", 57)]["level"] = 56; },
         "Configs/Partners: partnerArray: expected a row for partner 0 at level 57"},
        {"Partners", [&](json& d) { d[row("partnerArray", 10)]["partnerNameEng"] = "Rifle"; },
         "Configs/Partners: partnerArray[10].partnerNameEng: expected \"Rifleman\" as on partner 0's other rows (it is the key of the partner's "
         "stored level), found \"Rifle\""},
        {"Partners", [&](json& d) { d[row("partnerArray", 12)]["attackType"] = 6; },
         "Configs/Partners: partnerArray[12].attackType: expected a weapon kind 1 to 5, found 6"},
        {"Partners", [&](json& d) { d[row("partnerArray", 13)]["range"] = 0; },
         "Configs/Partners: partnerArray[13].range: expected a range above 0, found 0"},
        {"Partners", [](json& d) {   // a second partner under the first one's name
             // Copied first, because the loop appends to `partnerArray`; iterating over the array
             // itself while it grows would leave the iterators dangling.
             json rows = d["partnerArray"];
             for (json r : rows) {
                 // Only the id changes, so the 100 new rows form a complete partner 1 and the
                 // shared name is what is left to complain about. Its first row lands at index
                 // 100, the one the message names.
                 r["id"] = 1;
                 d["partnerArray"].push_back(r);
             }
         },
         "Configs/Partners: partnerArray[100].partnerNameEng: expected a name of its own (the key of partner 1's stored level), found "
         "\"Rifleman\" as for partner 0"},
        {"Partners", [](json& d) { for (json& r : d["partnerArray"]) r["partnerNameEng"] = "Rifleman2"; },
         "Configs/Partners: partnerArray[0].partnerNameEng: expected a name without digits (the name followed by a level keys the partner's "
         "reward grants), found \"Rifleman2\""},
        {"Partners", [&](json& d) { d[row("partnerArray", 40)]["currencyType"] = 3; },
         "Configs/Partners: partnerArray[40].currencyType: expected 1 (gold) or 2 (reward grants), found 3 (diamonds are never taken)"},
        {"Weapons", [&](json& d) { d[row("weapArray", 60)]["color"] = 4; },   // weapon 1, level 9
         "Configs/Weapons: weapArray[60].color: expected a quality 0 to 3 (B, A, S, SS), found 4"},
        {"Weapons", [](json& d) { d["weapArray"].erase(51 + 70); },   // weapon 1, level 70
         "Configs/Weapons: weapArray: expected a row for weapon 1 at level 70 (its levels run 0 to 70)"},
        {"Weapons", [&](json& d) { d[row("weapArray", 52)]["unlockNum"] = 5; },   // weapon 1, level 1
         "Configs/Weapons: weapArray[52].unlockNum: expected 20000 as on weapon 1's level-0 row (the slot and the unlock button must agree), found 5"},
        {"Weapons", [&](json& d) { d[row("weapArray", 3)]["attackInter"] = 0; },
         "Configs/Weapons: weapArray[3].attackInter: expected more than 0 s between shots, found 0"},
        {"Hero", [&](json& d) { d[row("heroArray", 2)]["coolDown"] = 0; },
         "Configs/Hero: heroArray[2].coolDown: expected more than 0 ms (the shooting animation runs at 180 / coolDown), found 0"},
        {"Hero", [](json& d) { d["heroArray"] = json::array(); }, "Configs/Hero: heroArray: expected at least one hero level"},
        {"Numstrs", [](json& d) { d["numStrArray"].erase(102); },
         "Configs/Numstrs: numStrArray: expected 103 rows (one per group of three digits a 64-bit real can have), found 102"},
        {"Numstrs", [&](json& d) { d[row("numStrArray", 5)]["numString"] = ""; },
         "Configs/Numstrs: numStrArray[5].numString: expected the suffix of numbers with 16 to 18 digits, found \"\""},
    };
    for (const Case& c : cases) {
        // Puts the expected message into any failure inside this pass, which is the only sign of
        // which case failed.
        SCOPED_TRACE(c.expected);
        std::vector<std::string> problems = ProblemsAfter(c.table, c.edit);
        // Looks for the whole message, not a part of it, but anywhere in the list: one edit may
        // break several rules, and the others are no concern of the case.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.expected), problems.end()) << JoinProblems(problems);
    }
}

TEST_F(Tables, AMissingOrUnreadableFileStopsTheStartAndTouchesNothing) {
    TempFolder folder;
    const std::filesystem::path& dir = folder.path;
    std::filesystem::create_directories(dir / "Configs");
    // The test removes and overwrites files, so it works on a copy of the fixture folder.
    for (const auto& entry : std::filesystem::directory_iterator(FixtureData() / "Configs"))
        std::filesystem::copy_file(entry.path(), dir / "Configs" / entry.path().filename());
    std::filesystem::remove(dir / "Configs" / "Hero.json");
    // Cut off in the middle of a row. The stream is a temporary, so the file is flushed and closed
    // at the end of this statement, before anything reads it.
    std::ofstream(dir / "Configs" / "Shops.json") << "{\"shopArray\": [ {\"id\": 1,";
    Resources::SetDataFolder(dir);
    // One known key, so that the check of the store's keys further down would show any key added
    // or removed by the failed start.
    PlayerPrefs::SetString("sign", "kept");

    std::vector<std::string> problems = CheckConfigTables();
    // ASSERT, because the next lines index into the vector. Two entries also show that the missing
    // Hero file doesn't stop the Shops file from being reported.
    ASSERT_EQ(problems.size(), 2u) << JoinProblems(problems);
    EXPECT_EQ(problems[0], "Configs/Hero: cannot read " + (dir / "Configs" / "Hero.json").string() + ": No such file or directory");
    // Only the beginning is compared; what follows is the JSON library's own wording.
    EXPECT_TRUE(problems[1].starts_with("Configs/Shops: not valid JSON: parse error at line 1")) << problems[1];
    try {
        RequireConfigTables();
        // Reached only when `RequireConfigTables` returns normally, which would otherwise let the
        // test pass without looking at the exception.
        ADD_FAILURE() << "no TableError";
    } catch (const TableError& e) {
        EXPECT_EQ(std::string(e.what()), JoinProblems(problems));
    }
    EXPECT_EQ(PlayerPrefs::Store().Keys(), (std::vector<std::string>{"sign"}));
    EXPECT_EQ(engine.FindService<GameDate>(), nullptr);   // the record was never loaded
}

// A problem quotes a table's text; control characters in it must not cut or recolour the message.
TEST(TableProblems, ControlCharactersReadAsJsonEscapes) {
    using namespace std::string_literals;
    // The `s` suffix matters: it takes the literal's full length, while a plain C string would end
    // at the `\0` after "city" and the rest would never be tested. The line break between the two
    // problems is the separator and stays a real one.
    EXPECT_EQ(JoinProblems({"Configs/Stages: stageArray[0].stageMap: no battle scene \"city\0Battle\x1b[31m\""s, "second"}),
              "Configs/Stages: stageArray[0].stageMap: no battle scene \"city\\u0000Battle\\u001b[31m\"\nsecond");
    // A line break inside a problem is escaped, unlike the separator, and the multi-byte
    // characters pass through unchanged.
    EXPECT_EQ(JoinProblems({"废弃街区 \"1-1\"\n"}), "废弃街区 \"1-1\"\\u000a");
}

// Each scene's controller reads the tables again; a file that changed between two reads gives
// its new rows (or its problem), one that did not its old ones.
TEST_F(Tables, ATableReadAgainFollowsItsFile) {
    TempFolder folder;
    const std::filesystem::path shops = folder.path / "Configs" / "Shops.json";
    std::filesystem::create_directories(shops.parent_path());
    Resources::SetDataFolder(folder.path);
    auto write = [&](const std::string& id) {
        // `id` goes in as raw JSON, so a caller can pass a number or a quoted string. The
        // temporary stream closes at the end of the statement, so the next read sees the complete
        // file.
        std::ofstream(shops, std::ios::trunc) << R"({"shopArray": [{"id": )" << id << R"(, "num": 1, "purchaseLimit": 5}]})";
    };
    // -1 stands for no table or no rows; none of the ids written here equals it, so a failed read
    // can't pass for a good one.
    auto firstId = [](const std::optional<Shops>& t) { return t && !t->shopArray.empty() ? t->shopArray[0].id : -1; };
    std::vector<std::string> problems;

    write("7");
    EXPECT_EQ(firstId(LoadTable<Shops>(problems)), 7);
    EXPECT_EQ(firstId(LoadTable<Shops>(problems)), 7);
    // The new file is exactly as long as the old one, so a reload that compared only file sizes
    // would miss the change.
    write("8");
    EXPECT_EQ(firstId(LoadTable<Shops>(problems)), 8);
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
    // The inner quotes are part of the value: the id becomes the text "eight" where an integer is
    // needed. The JSON itself stays valid, so it is the row that is refused.
    write(R"("eight")");
    EXPECT_EQ(LoadTable<Shops>(problems), std::nullopt);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(LoadTable<Shops>(problems), std::nullopt);   // reported again on every read
    EXPECT_EQ(problems.size(), 2u);
    // The file is good again after two refused reads, so an earlier failure must not stick.
    write("7");
    EXPECT_EQ(firstId(LoadTable<Shops>(problems)), 7);
}

TEST_F(Tables, LookupsAndTheirFallbackRows) {
    GameDate& g = GameDate::Instance();
    g.LoadInfor();   // the first call made the record; this one loads the tables
    Sys& sys = Sys::Instance();
    ASSERT_EQ(g.skills.skillArray.size(), 105u);

    ASSERT_NE(g.skills.GetSkill(2, 5), nullptr);
    // Compares addresses, not contents: the lookup must hand out the row inside the table, here
    // index 2 * 21 + 5 = 47.
    EXPECT_EQ(g.skills.GetSkill(2, 5), &g.skills.skillArray[2 * 21 + 5]);
    // An unknown skill gives null here, and `GetMaxLevel` gives 0 for it, whereas the `Sys`
    // lookups below fall back to an existing row.
    EXPECT_EQ(g.skills.GetSkill(9, 0), nullptr);
    EXPECT_EQ(g.skills.GetMaxLevel(0), 20);
    EXPECT_EQ(g.skills.GetMaxLevel(9), 0);

    EXPECT_EQ(&sys.GetSkillInfor(3), &g.skills.skillArray[3 * 21]);   // no stored level: level 0
    g.date.skillLevels[3] = 4;
    EXPECT_EQ(&sys.GetSkillInfor(3), &g.skills.skillArray[3 * 21 + 4]);
    // Plain index arithmetic would give 3 * 21 + 40 = 103, which is inside the table but belongs
    // to skill 4 at level 19. The lookup has to notice that instead of returning another skill's
    // row.
    g.date.skillLevels[3] = 40;                                          // no such row: the skill's first row
    EXPECT_EQ(&sys.GetSkillInfor(3), &g.skills.skillArray[3 * 21]);

    EXPECT_EQ(sys.ReturnWeaponInfor(2, 5).level, 5);
    EXPECT_EQ(sys.ReturnWeaponInfor(2, 5).weaponID, 2);
    // A level the weapon doesn't have gives the first row of the whole table. Equips and partners
    // below do the same for an unknown pair, so a caller gets a valid row that may belong to
    // something else.
    EXPECT_EQ(&sys.ReturnWeaponInfor(0, 999), &g.weapons.weapArray[0]);
    EXPECT_EQ(&sys.GetEquipInfor(0, 2), &g.equips.euipArray[1]);
    EXPECT_EQ(&sys.GetEquipInfor(4, 1), &g.equips.euipArray[0]);

    EXPECT_EQ(&g.partners.PartnerReturn(0, 99), &g.partners.partnerArray[99]);
    EXPECT_EQ(&g.partners.PartnerReturn(5, 1), &g.partners.partnerArray[0]);
    EXPECT_EQ(g.partners.partnerCount(), 1);
}

TEST_F(Tables, TheCurrentStageIsClampedToTheTable) {
    GameDate& g = GameDate::Instance();
    struct Case {
        int nowLv;
        int stageId;
    };
    // `nowLv` counts from 0 and stage ids from 1, so 2 means stage 3. The fixture ends at stage 3,
    // which is where 99 lands; -3 lands on stage 1.
    for (Case c : {Case{0, 1}, Case{2, 3}, Case{99, 3}, Case{-3, 1}}) {
        SCOPED_TRACE(c.nowLv);
        g.date.nowLv = c.nowLv;
        // The level makes the round trip through the stored record, so the clamping is tested on
        // what a load finds there, out-of-range values included.
        g.SaveInfor();
        g.LoadInfor();
        EXPECT_EQ(g.stage.id, c.stageId);
    }
}

}  // namespace
}  // namespace rh::test
