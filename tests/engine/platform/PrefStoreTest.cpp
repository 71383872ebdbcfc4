#include "engine/platform/PrefStore.h"

#include <cmath>
#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/engine/platform/TempFolder.h"

namespace rh {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The overloads let std::visit pick the setter from the type held in a variant, so one table can
// mix strings, ints and floats.
bool Set(PrefStore& store, const char* key, const std::string& v) { return store.SetString(key, v); }
bool Set(PrefStore& store, const char* key, int v) { return store.SetInt(key, v); }
bool Set(PrefStore& store, const char* key, float v) { return store.SetFloat(key, v); }
// Reads the key with the getter of v's type, and a fallback unlike any stored value.
std::string Get(const PrefStore& store, const char* key, const std::string&) { return store.GetString(key, "?"); }
int Get(const PrefStore& store, const char* key, int) { return store.GetInt(key, 42); }
float Get(const PrefStore& store, const char* key, float) { return store.GetFloat(key, 4.2f); }

// GoogleTest builds a new fixture for each test, so folder and reports start fresh. Stores from
// Open() hold a callback into this object and must not outlive it.
class PrefStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<PrefStore> Open() {
        // Lines from all the stores a test opens go into the same list. A test that counts the
        // reports of a later open has to clear it first.
        return PrefStore::OpenFolder(folder.path, [this](const std::string& line) { reports.push_back(line); });
    }
    std::filesystem::path File() const { return folder.path / "prefs.sqlite3"; }

    // Runs SQL on the file as a person with the sqlite3 shell would (the store must be closed).
    void Shell(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // SQLite sets the error text only on failure. On success it stays null, which must not be
        // streamed as a string, while sqlite3_free accepts it.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    std::string ShellText(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The column text is null for an SQL NULL, and its memory belongs to the statement, so it
        // is copied before sqlite3_finalize.
        std::string result = text ? text : "";
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }
    // The value is read as text and then converted. std::stoll throws if the row does not begin
    // with a number, so such a result cannot pass as a count of 0.
    int64_t ShellCount(const std::string& sql) { return std::stoll(ShellText(sql)); }

    TempFolder folder;
    std::vector<std::string> reports;
};

// Each typed value comes back exactly, from memory and after reopening the file.
TEST_F(PrefStoreTest, ValuesRoundTripThroughMemoryAndDisk) {
    struct Case { const char* key; std::variant<std::string, int, float> value; };
    const std::string big(8000, 'x');  // a saved record is a few KB of JSON
    const Case cases[] = {
        {"plain", std::string("hello")},
        {"empty", std::string("")},                                 // present, holding ""
        {"chinese", std::string("菜鸟")},
        {"quote", std::string("it's'); DROP TABLE prefs; --")},   // bound, never spliced into SQL
        {"nul", std::string("a\0b", 3)},
        {"big", big},
        {"zero", 0},
        {"negative", -1},
        {"int min", std::numeric_limits<int>::min()},
        {"int max", std::numeric_limits<int>::max()},
        {"tenth", 0.2f},
        {"tiny", 1e-38f},
        {"float max", std::numeric_limits<float>::max()},
        {"infinite", -std::numeric_limits<float>::infinity()},
        {"中文键", 7},
    };
    auto check = [&](const PrefStore& store) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_TRUE(store.HasKey(c.key));
            // Equality is exact for floats too, so a store that rounded 0.2f on its way through
            // would fail. The "nul" row carries its length of 3, so cutting at the zero byte would
            // return just "a".
            std::visit([&](const auto& v) { EXPECT_EQ(Get(store, c.key, v), v); }, c.value);
        }
    };
    for (bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "on disk" : "in memory");
        auto store = onDisk ? Open() : PrefStore::InMemory();
        for (const Case& c : cases) {
            std::visit([&](const auto& v) { EXPECT_TRUE(Set(*store, c.key, v)); }, c.value);
        }
        check(*store);
        EXPECT_EQ(store->Keys().size(), std::size(cases));
        if (onDisk) {
            // Closes the first store before the file is opened again, so the second check cannot
            // be answered from the first store's memory.
            store.reset();
            check(*Open());
        }
    }
    EXPECT_THAT(reports, IsEmpty());
}

// A getter of another type than the stored one answers its fallback; there is no conversion.
TEST_F(PrefStoreTest, WrongTypeAnswersTheFallback) {
    // The same number is stored as text, int and float, so any silent conversion would yield a
    // believable 12 instead of the fallback.
    auto store = PrefStore::InMemory();
    store->SetString("s", "12");
    store->SetInt("i", 12);
    store->SetFloat("f", 12.0f);
    struct Case { const char* key; std::string asString; int asInt; float asFloat; };
    const Case cases[] = {
        //  key        GetString(k, "fb")  GetInt(k, -7)  GetFloat(k, -0.5f)
        {"s",       "12",             -7,            -0.5f},
        {"i",       "fb",             12,            -0.5f},
        {"f",       "fb",             -7,            12.0f},
        {"missing", "fb",             -7,            -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetString(c.key, "fb"), c.asString);
        EXPECT_EQ(store->GetInt(c.key, -7), c.asInt);
        EXPECT_EQ(store->GetFloat(c.key, -0.5f), c.asFloat);
    }
    EXPECT_TRUE(store->HasKey("i"));
    EXPECT_FALSE(store->HasKey("missing"));
    // Without an explicit fallback, a missing key gives an empty text or zero.
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
}

// An empty view may carry a null pointer; it must still store an empty text, not SQL NULL.
TEST_F(PrefStoreTest, EmptyViewsStoreEmptyTexts) {
    // The temporary store closes at the end of this statement, so the next Open() reads the file.
    // Both the key and the value are null views here.
    EXPECT_TRUE(Open()->SetString(std::string_view(), std::string_view()));
    auto store = Open();
    EXPECT_THAT(store->Keys(), ElementsAre(""));
    EXPECT_EQ(store->GetString("", "fb"), "");
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(PrefStoreTest, ASetReplacesTypeAndValue) {
    {
        auto store = Open();
        EXPECT_TRUE(store->SetString("k", "text"));
        EXPECT_TRUE(store->SetInt("k", 3));
        // The key has one slot, not one for each type: after SetInt the earlier text is gone and
        // the string getter falls back.
        EXPECT_EQ(store->GetString("k", "fb"), "fb");
        EXPECT_EQ(store->GetInt("k"), 3);
        EXPECT_THAT(store->Keys(), ElementsAre("k"));
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("k"), 3);
    EXPECT_EQ(store->GetString("k", "fb"), "fb");
}

TEST_F(PrefStoreTest, DeletesLastAcrossReopen) {
    {
        auto store = Open();
        store->SetInt("b", 1);
        store->SetInt("a", 2);
        store->SetString("c", "3");
        store->DeleteKey("b");
        // Deleting an unknown key is no error. The empty report list at the end of the test covers
        // this call as well.
        store->DeleteKey("never there");
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_THAT(store->Keys(), ElementsAre("a", "c"));
    }
    {
        auto store = Open();
        EXPECT_THAT(store->Keys(), ElementsAre("a", "c"));
        store->DeleteAll();
        EXPECT_THAT(store->Keys(), IsEmpty());
        EXPECT_TRUE(store->SetInt("after", 5));  // the store goes on working after a wipe
    }
    // Neither "a" nor "c" may return from the file, and the key set after the wipe must be there.
    EXPECT_THAT(Open()->Keys(), ElementsAre("after"));

    auto memory = PrefStore::InMemory();
    memory->SetInt("x", 1);
    memory->SetInt("y", 1);
    memory->DeleteKey("x");
    EXPECT_THAT(memory->Keys(), ElementsAre("y"));
    memory->DeleteAll();
    EXPECT_THAT(memory->Keys(), IsEmpty());
    EXPECT_THAT(reports, IsEmpty());
}

// A relaxed set is in the file at once (another reader sees it while the store is open, so the
// game's own crash cannot lose it), and synced and relaxed sets mix in any order.
TEST_F(PrefStoreTest, RelaxedSetsAreInTheFileAtOnce) {
    {
        auto store = Open();
        EXPECT_TRUE(store->SetString("time", "5", PrefStore::Sync::Relaxed));
        EXPECT_EQ(ShellText("SELECT value FROM prefs WHERE key = 'time'"), "5");
        EXPECT_TRUE(store->SetInt("gold", 100));
        EXPECT_TRUE(store->SetString("time", "10", PrefStore::Sync::Relaxed));
        store->DeleteKey("gone");
        EXPECT_TRUE(store->SetString("name", "a", PrefStore::Sync::Synced));
        EXPECT_EQ(ShellText("SELECT value FROM prefs WHERE key = 'time'"), "10");
    }
    auto store = Open();
    EXPECT_EQ(store->GetString("time"), "10");
    EXPECT_EQ(store->GetInt("gold"), 100);
    EXPECT_EQ(store->GetString("name"), "a");
    EXPECT_TRUE(PrefStore::InMemory()->SetString("time", "5", PrefStore::Sync::Relaxed));
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(PrefStoreTest, NaNIsRefusedAndReported) {
    for (bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "on disk" : "in memory");
        // The in-memory pass leaves one line behind. Without this the on-disk pass would count
        // two.
        reports.clear();
        auto store = onDisk ? Open() : PrefStore::InMemory([this](const std::string& l) { reports.push_back(l); });
        ASSERT_TRUE(store->SetFloat("volume", 0.5f));
        EXPECT_FALSE(store->SetFloat("volume", std::nanf("")));
        EXPECT_EQ(store->GetFloat("volume"), 0.5f);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_THAT(reports[0], AllOf(HasSubstr("volume"), HasSubstr("NaN")));
    }
    // The on-disk store was closed when its pass ended, so this shows that the refused NaN did not
    // reach the file either.
    EXPECT_EQ(Open()->GetFloat("volume"), 0.5f);
}

// Garbage where the store should be: the file is kept under a new name, and a fresh store works.
TEST_F(PrefStoreTest, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string garbage = "this is not a database, just bytes that were here \x01\x02\xff";
    {
        // Each temporary stream flushes and closes at the end of its statement, so the bytes are
        // in place before Open() looks at them.
        std::ofstream(File(), std::ios::binary) << garbage;
        // SQLite pairs a log with its database by file name. A log left behind would sit next to
        // the fresh store as if it belonged to it.
        std::ofstream(File().string() + "-wal", std::ios::binary) << "stale log";
    }
    auto store = Open();
    EXPECT_THAT(store->Keys(), IsEmpty());
    EXPECT_TRUE(store->SetString("playGameDatekeepStr", "{}"));

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        // The prefix picks out the files moved aside and passes over the fresh prefs.sqlite3 and
        // its own side files.
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 3u);  // the file, its log and the log's index go together
    // The bare name is a prefix of the other two and so sorts first, followed by "-shm" and
    // "-wal". The indexes below rely on this order and on the count just asserted.
    std::sort(aside.begin(), aside.end());
    const std::string name = aside[0].filename().string();
    // The time stamp differs from run to run, so only the length of the name is compared with a
    // sample.
    EXPECT_EQ(name.size(), std::string("prefs.sqlite3.corrupt-20240229-070500").size()) << name;
    EXPECT_EQ(aside[1].filename().string(), name + "-shm");
    EXPECT_EQ(aside[2].filename().string(), name + "-wal");
    auto contents = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(contents(aside[0]), garbage);  // kept byte for byte
    EXPECT_EQ(contents(aside[2]), "stale log");

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], AllOf(HasSubstr(File().string()), HasSubstr(aside[0].string())));

    // The fresh store is a real one: it persists, and a second corruption gets its own name.
    store.reset();
    EXPECT_EQ(Open()->GetString("playGameDatekeepStr"), "{}");
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << garbage;
    reports.clear();
    // The result is dropped on purpose: moving the bad file aside and reporting it both happen
    // while opening.
    Open();
    ASSERT_EQ(reports.size(), 1u);
    size_t corruptFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        // Adds 1 for each matching name. A second bad file that took over the first one's name
        // would leave 3 here instead of 4.
        corruptFiles += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    EXPECT_EQ(corruptFiles, 3u + 1u);  // the second bad file had no log of its own
}

// A damaged index is found by the check on open; the rows that still read are carried over.
TEST_F(PrefStoreTest, DamagedFileKeepsWhatStillReads) {
    {
        auto store = Open();
        for (int i = 0; i < 50; ++i) store->SetInt("key" + std::to_string(i), i);
    }
    const int64_t pageSize = ShellCount("PRAGMA page_size");
    // SQLite names the index it makes for a table's key constraint this way. Overwriting its root
    // page spoils the index and leaves the table's rows alone.
    const int64_t indexPage = ShellCount("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
    // Page 1 holds the file header and the schema. Junk there would make the file unreadable as a
    // database, which is a different case from this one.
    ASSERT_GT(indexPage, 1);
    {
        // Opening for both reading and writing keeps the existing contents, where a plain output
        // stream would empty the file.
        std::fstream f(File(), std::ios::binary | std::ios::in | std::ios::out);
        // SQLite numbers pages from 1, so page 3 of a file with 4096-byte pages starts at byte
        // 8192.
        f.seekp((indexPage - 1) * pageSize);
        const std::string junk(static_cast<size_t>(pageSize), '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    auto store = Open();
    EXPECT_EQ(store->Keys().size(), 50u);
    EXPECT_EQ(store->GetInt("key49"), 49);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_THAT(reports[0], AllOf(HasSubstr("damaged"), HasSubstr(".corrupt-")));
    EXPECT_THAT(reports[1], HasSubstr("carried 50 readable entries over"));
    // Closes the store so that the next two lines inspect the file itself: it must pass SQLite's
    // check and hold all 50 rows, not just serve them from memory.
    store.reset();
    EXPECT_EQ(ShellText("PRAGMA quick_check"), "ok");
    EXPECT_EQ(ShellCount("SELECT count(*) FROM prefs"), 50);
}

// Rows a person broke with the sqlite3 shell are reported and left out; the rest loads. Nothing of
// them is lost: they stay in the file, and a set of such a key first copies its row aside.
TEST_F(PrefStoreTest, HandEditedBadRowsAreReportedAndNeverLost) {
    {
        auto store = Open();
        store->SetInt("gold", 100);
        store->SetString("name", "菜鸟");
        store->SetFloat("volume", 0.75f);
    }
    Shell("INSERT INTO prefs VALUES ('textInt', 'int', '5');"
          "INSERT INTO prefs VALUES ('hugeInt', 'int', 3000000000);"
          "INSERT INTO prefs VALUES ('boolean', 'bool', 1);"
          "INSERT INTO prefs VALUES ('wordFloat', 'float', 'fast');"
          "INSERT INTO prefs VALUES ('hugeFloat', 'float', 1e300);"
          "INSERT INTO prefs VALUES ('numberString', 'string', 5);"
          "INSERT INTO prefs VALUES ('nullString', 'string', NULL);"
          "INSERT INTO prefs VALUES ('binaryString', 'string', x'ff00fe');"
          "INSERT INTO prefs VALUES (NULL, 'string', 'orphan');"
          "INSERT INTO prefs VALUES (x'6b6579', 'string', 'blob key');"
          "INSERT INTO prefs VALUES ('intFloat', 'float', 2);"             // an integer is a fine float
          "INSERT INTO prefs VALUES ('blobText', 'string', CAST('{\"goldNum\":3124}' AS BLOB));");
    auto store = Open();
    EXPECT_THAT(store->Keys(), ElementsAre("blobText", "gold", "intFloat", "name", "volume"));
    EXPECT_EQ(store->GetInt("gold"), 100);
    EXPECT_EQ(store->GetString("name"), "菜鸟");
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
    EXPECT_EQ(store->GetFloat("intFloat"), 2.0f);
    EXPECT_EQ(store->GetString("blobText"), "{\"goldNum\":3124}");   // UTF-8 in a BLOB is its text
    EXPECT_FALSE(store->HasKey("textInt"));

    struct Expected { const char* key; const char* detail; bool unreadable; };
    const Expected expected[] = {
        {"'textInt'", "TEXT '5'", true},
        {"'hugeInt'", "INTEGER 3000000000", true},
        {"'boolean'", "unknown type TEXT 'bool'", true},
        {"'wordFloat'", "TEXT 'fast'", true},
        {"'hugeFloat'", "32-bit float", true},
        {"'numberString'", "INTEGER 5", true},
        {"'nullString'", "found NULL", true},
        {"'binaryString'", "a BLOB of 3 bytes", true},
        {"key is NULL", "orphan", false},
        {"key is a BLOB", "blob key", false},
        {"'blobText'", "read as the text it holds", false},
    };
    ASSERT_EQ(reports.size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        const auto line = std::find_if(reports.begin(), reports.end(),
                                       [&](const std::string& r) { return r.find(e.key) != std::string::npos; });
        ASSERT_NE(line, reports.end());
        EXPECT_THAT(*line, AllOf(HasSubstr("prefs.sqlite3"), HasSubstr(e.detail)));
        const std::string key = std::string(e.key).substr(1, std::string(e.key).size() - 2);
        if (e.unreadable) {
            EXPECT_TRUE(store->IsUnreadable(key));
        }
    }

    // A wipe spares what it could not read; a set first keeps the broken row under a second key.
    store->SetClock([] { return DateTime{2026, 3, 14, 10, 0, 0}; });
    store->DeleteAll();
    EXPECT_THAT(store->Keys(), IsEmpty());
    EXPECT_EQ(ShellCount("SELECT count(*) FROM prefs"), 10);
    reports.clear();
    EXPECT_TRUE(store->SetInt("textInt", 5));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], AllOf(HasSubstr("'textInt'"), HasSubstr("TEXT '5'"), HasSubstr("textInt.unreadable.2026-03-14 10:00:00")));
    store->DeleteKey("hugeInt");
    store.reset();
    EXPECT_EQ(ShellText("SELECT type || ':' || typeof(value) || ':' || value FROM prefs WHERE key = 'textInt.unreadable.2026-03-14 10:00:00'"),
              "int:text:5");
    EXPECT_EQ(ShellText("SELECT value FROM prefs WHERE key = 'hugeInt.unreadable.2026-03-14 10:00:00'"), "3000000000");
    EXPECT_EQ(ShellCount("SELECT count(*) FROM prefs"), 11);
    reports.clear();
    EXPECT_EQ(Open()->GetInt("textInt"), 5);
    EXPECT_EQ(reports.size(), 10u);   // 11, less the two replaced and blobText wiped, plus the two copies
}

// What KeepAside does with readable, unreadable and missing rows, and with a name already taken.
TEST_F(PrefStoreTest, KeepAsideCopiesTheRowAsItIs) {
    { Open()->SetString("record", "v1"); }
    Shell("INSERT INTO prefs VALUES ('broken', 'int', 'x');");
    auto store = Open();
    reports.clear();
    EXPECT_EQ(store->KeepAside("record", "record.old"), "record.old");
    EXPECT_EQ(store->KeepAside("record", "record.old"), "record.old");      // the same row: reused
    ASSERT_TRUE(store->SetString("record", "v2"));
    EXPECT_EQ(store->KeepAside("record", "record.old"), "record.old.2");    // taken by another value
    EXPECT_EQ(store->KeepAside("broken", "broken.old"), "broken.old");
    EXPECT_EQ(store->KeepAside("missing", "missing.old"), std::nullopt);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("'missing'"));
    EXPECT_TRUE(store->IsUnreadable("broken.old"));
    ASSERT_TRUE(store->SetInt("broken", 1));   // kept already: no second copy
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(store->GetString("record.old"), "v1");
    EXPECT_EQ(store->GetString("record.old.2"), "v2");
    store.reset();
    EXPECT_EQ(ShellText("SELECT group_concat(key, ',') FROM (SELECT key FROM prefs ORDER BY key)"),
              "broken,broken.old,record,record.old,record.old.2");

    auto memory = PrefStore::InMemory();
    memory->SetString("a", "1");
    EXPECT_EQ(memory->KeepAside("a", "b"), "b");
    EXPECT_EQ(memory->GetString("b"), "1");
}

TEST_F(PrefStoreTest, DeleteAllSparesWhatTheCallerKeeps) {
    auto store = Open();
    for (const char* key : {"a", "keep.1", "b", "keep.2"}) store->SetInt(key, 1);
    store->DeleteAll([](std::string_view key) { return key.starts_with("keep."); });
    EXPECT_THAT(store->Keys(), ElementsAre("keep.1", "keep.2"));
    store.reset();
    EXPECT_THAT(Open()->Keys(), ElementsAre("keep.1", "keep.2"));
}

// Files that are databases but not a store of this shape are kept aside as a corrupt file is, and
// whatever rows they give are carried over.
TEST_F(PrefStoreTest, AForeignShapeIsKeptAsideWithItsRowsCarriedOver) {
    struct Case { const char* name; const char* sql; const char* says; size_t carried; };
    const Case cases[] = {
        {"no primary key", "CREATE TABLE prefs(key TEXT, type TEXT, value); INSERT INTO prefs VALUES ('gold', 'int', 7);",
         "another shape", 1},
        {"extra column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value, note NOT NULL);"
                         "INSERT INTO prefs VALUES ('gold', 'int', 7, 'n');", "another shape", 1},
        {"missing column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('gold', 7);",
         "another shape", 0},
        {"a view", "CREATE TABLE t(key, type, value); INSERT INTO t VALUES ('gold', 'int', 7);"
                   "CREATE VIEW prefs AS SELECT * FROM t;", "is a view", 1},
        {"an index", "CREATE TABLE t(a); CREATE INDEX prefs ON t(a);", "is a index", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path);
        std::filesystem::create_directories(folder.path);
        reports.clear();
        Shell(c.sql);
        auto store = Open();
        ASSERT_GE(reports.size(), 1u);
        EXPECT_THAT(reports[0], AllOf(HasSubstr(c.says), HasSubstr(".corrupt-"), HasSubstr("as a corrupt file is")));
        EXPECT_EQ(store->GetInt("gold"), c.carried ? 7 : 0);
        EXPECT_TRUE(store->SetInt("after", 1));   // a store of the right shape now
        store.reset();
        EXPECT_EQ(Open()->GetInt("after"), 1);
    }
}

TEST_F(PrefStoreTest, AFolderWhereTheFileShouldBeIsSaidPlainly) {
    std::filesystem::create_directories(File());
    try {
        Open();
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr(File().string()), HasSubstr("is a folder, where the game keeps its save file")));
    }
}

// A trigger that refuses writes: every set fails, is counted, and the health recovers with the
// first write that goes through again.
TEST_F(PrefStoreTest, HealthCountsFailedWritesAndRecovers) {
    { Open()->SetInt("gold", 1); }
    Shell("CREATE TRIGGER refuse BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    auto store = Open();
    EXPECT_FALSE(store->Health().failing);
    EXPECT_FALSE(store->SetInt("gold", 2));
    EXPECT_FALSE(store->SetInt("gold", 3));
    EXPECT_EQ(store->GetInt("gold"), 1);
    EXPECT_EQ(store->Health().failed, 2u);
    EXPECT_TRUE(store->Health().failing);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_THAT(reports[0], AllOf(HasSubstr("could not save preference 'gold'"), HasSubstr("refused")));
    EXPECT_TRUE(store->SetInt("silver", 1));   // an insert, which the trigger lets through
    EXPECT_FALSE(store->Health().failing);
    EXPECT_EQ(store->Health().failed, 2u);
}

TEST_F(PrefStoreTest, AFolderThatCannotBeMadeThrowsNamingIt) {
    std::ofstream(folder.path / "a file") << "in the way";
    // The parent is a regular file, so the folder cannot be created whatever rights the test runs
    // with.
    const auto dir = folder.path / "a file" / "prefs";
    try {
        PrefStore::OpenFolder(dir, {});
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr(dir.string()), HasSubstr("cannot be created")));
    }
}

TEST_F(PrefStoreTest, CreatesMissingFolders) {
    const auto dir = folder.path / "xdg" / "ringhold";
    // Two folder levels are missing here. The temporary store closes at the end of the line, and
    // the next one reads the value back from disk.
    PrefStore::OpenFolder(dir, {})->SetInt("a", 1);
    EXPECT_EQ(PrefStore::OpenFolder(dir, {})->GetInt("a"), 1);
}

// Two stores on one folder (e.g. the game started twice) must not damage the file.
TEST_F(PrefStoreTest, TwoStoresOnOneFolderKeepTheFileSound) {
    // Both stores are open before either writes, and their sets then alternate on the same file.
    auto first = Open();
    auto second = Open();
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(first->SetInt("first" + std::to_string(i), i));
        EXPECT_TRUE(second->SetInt("second" + std::to_string(i), i));
    }
    first.reset();
    second.reset();
    auto store = Open();
    // The key names do not overlap, so 20 from each store must all be there. A store that wrote
    // back only its own view of the file would lose the other's.
    EXPECT_EQ(store->Keys().size(), 40u);
    EXPECT_THAT(reports, IsEmpty());
}

}  // namespace
}  // namespace rh
