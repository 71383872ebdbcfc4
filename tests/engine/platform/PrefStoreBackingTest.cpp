// A store over a backing (the browser's storage keeps rows of text): rows load with the file's
// checks, every change reaches the backing before it counts, and rows copy to a SQLite file and
// back unchanged (exporting and importing a player's record).
#include "engine/platform/PrefStore.h"

#include <cmath>
#include <limits>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/platform/TempFolder.h"

namespace rh {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Row = PrefStore::Row;

// Rows by key, as the browser's storage keeps them; refuses every change while `full`.
struct FakeBacking final : PrefStore::Backing {
    // Both pointers are borrowed from the fixture, so the rows outlive a store that is closed and
    // opened again, and a test can flip the flag while a store is open.
    std::map<std::string, Row>* rows;
    bool* full;
    FakeBacking(std::map<std::string, Row>* r, bool* f) : rows(r), full(f) {}
    // Returns an empty text when the row was taken, otherwise the reason, which the store quotes
    // in its report. A refusal comes before the map is touched, so the old row stays whole.
    std::string Put(const Row& row) override {
        if (*full) return "the storage is full";
        (*rows)[row.key] = row;
        return {};
    }
    std::string Erase(std::string_view key) override {
        if (*full) return "the storage is full";
        // The map compares std::string keys only, hence the conversion. Erasing a key that is
        // absent still counts as success.
        rows->erase(std::string(key));
        return {};
    }
};

class PrefStoreBackingTest : public ::testing::Test {
protected:
    // Hands the store a copy of the rows as they stand now, in key order because the map is
    // sorted. Later changes reach `rows` only through the backing. The store refers to members of
    // the fixture, so it must not outlive the test.
    std::unique_ptr<PrefStore> Open() {
        std::vector<Row> start;
        for (const auto& [key, row] : rows) start.push_back(row);
        return PrefStore::OverBacking(std::make_unique<FakeBacking>(&rows, &full), start, "the browser's storage",
                                      [this](const std::string& line) { reports.push_back(line); });
    }
    std::map<std::string, Row> rows;
    bool full = false;
    std::vector<std::string> reports;
};

TEST_F(PrefStoreBackingTest, ValuesRoundTripThroughTheBacking) {
    // Text must bring back the same bits, since the comparisons below have no tolerance. 0.1f
    // needs enough digits, while 1e-38f and denorm_min lie below the smallest normal float.
    const float floats[] = {0.1f, -3.25f, 1e-38f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    {
        // This store closes with the block, so the values read further down can come only from
        // `rows`.
        auto store = Open();
        EXPECT_TRUE(store->SetString("text", "金币 gold"));
        EXPECT_TRUE(store->SetInt("min", std::numeric_limits<int>::min()));
        for (size_t i = 0; i < std::size(floats); ++i) EXPECT_TRUE(store->SetFloat("f" + std::to_string(i), floats[i]));
    }
    EXPECT_EQ(rows.at("min"), (Row{"min", "int", "-2147483648"}));
    EXPECT_EQ(rows.at("text"), (Row{"text", "string", "金币 gold"}));
    auto store = Open();
    EXPECT_EQ(store->GetString("text"), "金币 gold");
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    for (size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(store->GetFloat("f" + std::to_string(i)), floats[i]) << i;
    EXPECT_TRUE(reports.empty());
}

TEST_F(PrefStoreBackingTest, BadRowsAreReportedSkippedAndLeftInTheBacking) {
    struct Case { Row row; const char* report; };
    // Keys run in alphabetical order because rows load in map order, which lets reports[i] match
    // cases[i]; keep that order when adding a case. 2147483648 is one above the largest int, and
    // 1e39 is beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {{"a", "int", "12x"}, "key 'a' has type int expects a whole number"},
        {{"b", "int", "2147483648"}, "key 'b' has type int expects a whole number"},
        {{"c", "int", ""}, "key 'c' has type int"},
        {{"d", "float", "1e39"}, "key 'd' has type float expects a number within the range"},
        {{"e", "float", "nan"}, "key 'e' has type float"},
        {{"f", "float", " 1"}, "key 'f' has type float"},
        {{"g", "bool", "true"}, "key 'g' has unknown type 'bool'"},
    };
    for (const Case& c : cases) rows[c.row.key] = c.row;
    rows["ok"] = {"ok", "float", "2.5"};
    auto store = Open();
    EXPECT_THAT(store->Keys(), ElementsAre("ok"));
    ASSERT_EQ(reports.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_THAT(reports[i], HasSubstr("the browser's storage: "));
        EXPECT_THAT(reports[i], HasSubstr(cases[i].report));
    }
    EXPECT_EQ(rows.size(), std::size(cases) + 1);   // untouched until set or deleted
    EXPECT_TRUE(store->IsUnreadable("a"));

    // Setting a key whose row does not read keeps that row aside first, as the file does.
    store->SetClock([] { return DateTime{2026, 5, 1, 8, 30, 0}; });
    // One set leaves two rows: the old one under the key plus ".unreadable." and the clock's time,
    // and the new value under "a". The fixed clock makes that name predictable.
    EXPECT_TRUE(store->SetInt("a", 3));
    EXPECT_EQ(rows.at("a"), (Row{"a", "int", "3"}));
    EXPECT_EQ(rows.at("a.unreadable.2026-05-01 08:30:00"), (Row{"a.unreadable.2026-05-01 08:30:00", "int", "12x"}));
    EXPECT_THAT(reports.back(), HasSubstr("that row is kept as 'a.unreadable.2026-05-01 08:30:00'"));
    // The copy does not read either, and stays as it is when the store opens again.
    reports.clear();
    auto again = Open();
    EXPECT_TRUE(again->IsUnreadable("a.unreadable.2026-05-01 08:30:00"));
    EXPECT_EQ(again->GetInt("a"), 3);
}

TEST_F(PrefStoreBackingTest, ARefusedChangeFailsAndKeepsTheOldValue) {
    auto store = Open();
    ASSERT_TRUE(store->SetInt("gold", 10));
    full = true;
    // Three refusals follow, one each for the set, the delete and the wipe of the single stored
    // key, giving three reports and a failed count of 3. The deletes' results are not looked at
    // here, so the reports and Health show their failure.
    EXPECT_FALSE(store->SetInt("gold", 20));
    store->DeleteKey("gold");
    store->DeleteAll();
    EXPECT_EQ(store->GetInt("gold"), 10);
    EXPECT_EQ(rows.at("gold").value, "10");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_THAT(reports[0], HasSubstr("could not save preference 'gold': the storage is full"));
    EXPECT_TRUE(store->Health().failing);
    EXPECT_EQ(store->Health().failed, 3u);
    full = false;
    // The key was still held after the refused deletes, so this one has something to remove from
    // both the store and the backing.
    store->DeleteKey("gold");
    EXPECT_FALSE(store->HasKey("gold"));
    EXPECT_TRUE(rows.empty());
}

TEST_F(PrefStoreBackingTest, RowsCopyToAFileAndBack) {
    TempFolder folder;
    auto store = Open();
    store->SetString("playGameDatekeepStr", R"({"goldNum":1200})");
    store->SetInt("stage", 7);
    store->SetFloat("volume", 0.7f);
    {
        // The block closes the file store before the next one opens, so the comparison below reads
        // what was really written to the file.
        auto file = PrefStore::OpenFolder(folder.path, {});
        for (const Row& row : store->Rows()) EXPECT_TRUE(file->SetRow(row));
    }
    auto file = PrefStore::OpenFolder(folder.path, {});
    EXPECT_EQ(file->Rows(), store->Rows());
    EXPECT_EQ(file->GetFloat("volume"), 0.7f);
    // SetRow checks the text against the named type: "many" is no whole number, so the row is
    // refused and its key never appears.
    EXPECT_FALSE(file->SetRow({"x", "int", "many"}));
    EXPECT_FALSE(file->HasKey("x"));
}

}  // namespace
}  // namespace rh
