// The simulator on a player's folder that a hostile user (or a failing machine) prepared: records
// the store cannot read, members of the wrong type, numbers beyond a double, a huge record, a
// folder where the file should be, read-only files and folders, tables of another shape, a lock
// held by another process, triggers that refuse writes, a full disk. For each: the exit status,
// what the player is told, and that the progress of the earlier run is still in the store or in a
// file beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/store/SimProcess.h"

namespace rh::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr int kSavesFailed = 6;   // the simulator's exit status when a save failed
const std::vector<std::string> kBattle = {"--stage", "0", "--bot", "fighter", "--until", "battle-end", "--report", "json"};

// SQL on a store file, as the sqlite3 shell runs it.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << "\n" << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of the first row, read without writing anything; nullopt when there is none.
std::optional<std::string> Query(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::optional<std::string> result;
    const std::string uri = "file:" + file.string() + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = text ? text : "NULL";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The gold of the record stored under `key` (or of a row whose value holds a record), if any.
std::optional<double> GoldIn(const fs::path& file, const std::string& where) {
    const std::optional<std::string> text = Query(file, "SELECT CAST(value AS TEXT) FROM prefs WHERE " + where);
    if (!text) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("goldNum") || !j["goldNum"].is_number()) return std::nullopt;
    return j["goldNum"].get<double>();
}

const std::string kRecord = "key = 'playGameDatekeepStr'";
const std::string kKept = "key LIKE 'playGameDatekeepStr.unreadable.%'";

bool IsRoot() { return ::geteuid() == 0; }

class HostileStore : public ::testing::Test {
public:
    HostileStore() {
        root = fs::temp_directory_path() / ("ringhold-hostile-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~HostileStore() override {
        for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(root, ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // A folder whose record holds the progress of one won battle (700 gold, stage 2 unlocked).
    fs::path PlayedFolder(const std::string& name) {
        const fs::path dir = root / name;
        std::vector<std::string> args = {"--data-dir", dir.string()};
        args.insert(args.end(), kBattle.begin(), kBattle.end());
        const SimOutcome r = RunSim(args);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(GoldIn(dir / "prefs.sqlite3", kRecord), 700.0);
        return dir;
    }
    // A tmpfs of `bytes` at `dir` (root only).
    bool Tmpfs(const fs::path& dir, size_t bytes) {
        fs::create_directories(dir);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
        mounts.push_back(dir);
        return true;
    }
    bool RemountReadOnly(const fs::path& path, bool bind) {
        if (bind) {
            if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
            mounts.push_back(path);
        }
        return ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | (bind ? MS_BIND : 0), nullptr) == 0;
    }
    SimOutcome Battle(const fs::path& dir, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--data-dir", dir.string()};
        args.insert(args.end(), kBattle.begin(), kBattle.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSim(args);
    }

    fs::path root;
    std::vector<fs::path> mounts;
};

// Records the store cannot read, or reads only in part: the game starts, plays, and the old
// record is kept aside byte for byte (or read in full, for UTF-8 in a BLOB).
TEST_F(HostileStore, UnreadableRecords) {
    const std::string pad(10 << 20, 'x');
    struct Case {
        const char* name;
        std::string sql;        // run on the played folder's store
        const char* says;       // in the output
        std::function<void(const fs::path&)> check;
    };
    auto keptAs = [](const char* typeAndValue) {
        return [typeAndValue](const fs::path& file) {
            EXPECT_EQ(Query(file, "SELECT type || '|' || quote(value) FROM prefs WHERE " + kKept), typeAndValue);
        };
    };
    auto keptRecordWithGold = [](double gold) {
        return [gold](const fs::path& file) { EXPECT_EQ(GoldIn(file, kKept), gold); };
    };
    auto playedOn = [](double gold) {   // the record was read and the battle's 600 gold added
        return [gold](const fs::path& file) { EXPECT_EQ(GoldIn(file, kRecord), gold); };
    };
    const Case cases[] = {
        {"UTF-8 in a BLOB", "UPDATE prefs SET value = CAST(value AS BLOB) WHERE " + kRecord, "holds its text as a BLOB", playedOn(1300)},
        {"an INTEGER", "UPDATE prefs SET value = 3124 WHERE " + kRecord, "is kept under", keptAs("string|3124")},
        {"NULL", "UPDATE prefs SET value = NULL WHERE " + kRecord, "is kept under", keptAs("string|NULL")},
        {"a binary BLOB", "UPDATE prefs SET value = x'00ff' WHERE " + kRecord, "is kept under", keptAs("string|X'00FF'")},
        {"type int", "UPDATE prefs SET type = 'int' WHERE " + kRecord, "is kept under", keptRecordWithGold(700)},
        {"gold as a text", "UPDATE prefs SET value = '{\"goldNum\":\"3124\",\"maxLv\":1}' WHERE " + kRecord,
         "Date.goldNum: expected a number, found \"3124\"",
         [](const fs::path& file) {
             EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE " + kKept), "{\"goldNum\":\"3124\",\"maxLv\":1}");
         }},
        {"gold of 1e999", "UPDATE prefs SET value = '{\"goldNum\":1e999,\"maxLv\":1}' WHERE " + kRecord,
         "goldNum: the number 1e999 is too large",
         [](const fs::path& file) { EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE " + kKept), "{\"goldNum\":1e999,\"maxLv\":1}"); }},
        {"a weapon of 3e9", "UPDATE prefs SET value = '{\"goldNum\":700,\"weaponAttack\":3e9,\"maxLv\":1}' WHERE " + kRecord,
         "Date.weaponAttack: 3000000000 is out of the range", keptRecordWithGold(700)},
        {"a 10 MB record", "UPDATE prefs SET value = '{\"goldNum\":700,\"maxLv\":1,\"pad\":\"" + pad + "\"}' WHERE " + kRecord,
         "\"result\":\"won\"", playedOn(1300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = PlayedFolder(std::string("record-") + c.name);
        const fs::path file = dir / "prefs.sqlite3";
        Sql(file, c.sql + "; INSERT INTO prefs VALUES ('signNumString', 'int', 3);");
        const SimOutcome r = Battle(dir);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.says));
        EXPECT_THAT(r.output, HasSubstr("\"result\":\"won\""));   // the tables loaded and the battle was played
        EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key = 'signNumString'"), "3");   // nothing wiped
        c.check(file);
    }
}

// Files and folders the store cannot use as they are: a clear message, and the progress stays.
TEST_F(HostileStore, FilesAndFoldersInTheWay) {
    struct Case {
        const char* name;
        std::function<bool(HostileStore&, const fs::path& dir)> prepare;   // false: skipped here
        int status;
        const char* says;
        bool keptAside;   // the old file went to prefs.sqlite3.corrupt-*, with its rows carried over
    };
    const Case cases[] = {
        {"a folder where the file should be",
         [](HostileStore&, const fs::path& dir) {
             fs::rename(dir / "prefs.sqlite3", dir / "saved");
             fs::create_directory(dir / "prefs.sqlite3");
             return true;
         },
         1, "is a folder, where the game keeps its save file", false},
        {"a prefs table without a primary key",
         [](HostileStore&, const fs::path& dir) {
             Sql(dir / "prefs.sqlite3", "CREATE TABLE t AS SELECT * FROM prefs; DROP TABLE prefs; ALTER TABLE t RENAME TO prefs;");
             return true;
         },
         0, "has another shape than the game's", true},
        {"a view named prefs",
         [](HostileStore&, const fs::path& dir) {
             Sql(dir / "prefs.sqlite3", "ALTER TABLE prefs RENAME TO t; CREATE VIEW prefs AS SELECT * FROM t;");
             return true;
         },
         0, "'prefs' is a view", true},
        {"a read-only file",
         [](HostileStore& t, const fs::path& dir) {
             if (IsRoot()) return t.RemountReadOnly(dir / "prefs.sqlite3", /*bind=*/true);
             fs::permissions(dir / "prefs.sqlite3", fs::perms::owner_read);
             return true;
         },
         1, "read-only", false},
        {"a read-only folder",
         [](HostileStore& t, const fs::path& dir) {
             if (!IsRoot()) {
                 fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
                 return true;
             }
             const fs::path copy = dir.string() + "-copy";
             fs::rename(dir, copy);
             if (!t.Tmpfs(dir, 1 << 20)) return false;
             fs::copy(copy, dir, fs::copy_options::recursive);
             return t.RemountReadOnly(dir, /*bind=*/false);
         },
         1, "cannot be written", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = PlayedFolder(std::string("files-") + c.name);
        if (!c.prepare(*this, dir)) {
            std::cout << "skipped (needs mounting): " << c.name << "\n";
            continue;
        }
        const SimOutcome r = Battle(dir);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.says));
        if (c.keptAside) {
            EXPECT_THAT(r.output, HasSubstr("as a corrupt file is"));
            EXPECT_THAT(r.output, HasSubstr("carried"));
            EXPECT_EQ(GoldIn(dir / "prefs.sqlite3", kRecord), 1300.0);   // carried over, then played on
            size_t aside = 0;
            for (const auto& e : fs::directory_iterator(dir)) aside += e.path().filename().string().starts_with("prefs.sqlite3.corrupt-");
            EXPECT_GE(aside, 1u);
        } else {
            const fs::path file = fs::is_directory(dir / "prefs.sqlite3") ? dir / "saved" : dir / "prefs.sqlite3";
            EXPECT_EQ(GoldIn(file, kRecord), 700.0);
        }
    }
}

// Saves that fail while the game runs: the game plays on, says so, reports the count and exits
// with a status of its own; what was saved before stays.
TEST_F(HostileStore, SavesThatFail) {
    // A trigger that refuses every change.
    {
        const fs::path dir = PlayedFolder("trigger");
        Sql(dir / "prefs.sqlite3", "CREATE TRIGGER refuse BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused by a trigger'); END;");
        const SimOutcome r = Battle(dir);
        EXPECT_EQ(r.status, kSavesFailed) << r.output;
        EXPECT_THAT(r.output, HasSubstr("refused by a trigger"));
        EXPECT_THAT(r.output, HasSubstr("\"failed_saves\":"));
        EXPECT_THAT(r.output, HasSubstr("\"result\":\"won\""));
        EXPECT_EQ(GoldIn(dir / "prefs.sqlite3", kRecord), 700.0);
    }
    // Another process holds the write lock for the whole run.
    {
        const fs::path dir = PlayedFolder("lock");
        int ready[2], release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t holder = ::fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            sqlite3_open((dir / "prefs.sqlite3").c_str(), &db);
            sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('holder', 'int', 1);", nullptr, nullptr, nullptr);
            char c = 1;
            if (::write(ready[1], &c, 1) != 1) ::_exit(2);
            if (::read(release[0], &c, 1) < 0) ::_exit(3);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        const auto start = std::chrono::steady_clock::now();
        const SimOutcome r = Battle(dir);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::close(release[1]);
        ::waitpid(holder, nullptr, 0);
        EXPECT_EQ(r.status, kSavesFailed) << r.output;
        EXPECT_THAT(r.output, HasSubstr("another program is using the save file"));
        EXPECT_LT(seconds, 30.0);   // a locked save waits briefly, not the whole busy timeout each time
        EXPECT_EQ(GoldIn(dir / "prefs.sqlite3", kRecord), 700.0);
        EXPECT_EQ(Query(dir / "prefs.sqlite3", "PRAGMA quick_check"), "ok");
    }
}

// A full disk (a small tmpfs, so only as root): a new folder whose first save fails still plays;
// a store that cannot even be opened says so plainly and stays as it was.
TEST_F(HostileStore, AFullDisk) {
    if (!IsRoot()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    {
        const fs::path dir = root / "full-new";
        ASSERT_TRUE(Tmpfs(dir, 64 << 10));
        std::ofstream(dir / "filler", std::ios::binary) << std::string(8 << 10, 'f');   // about 56 KiB left
        const SimOutcome r = Battle(dir / "ringhold");
        EXPECT_EQ(r.status, kSavesFailed) << r.output;
        EXPECT_THAT(r.output, HasSubstr("no space left"));
        EXPECT_THAT(r.output, HasSubstr("\"result\":\"won\""));
    }
    {
        const fs::path played = PlayedFolder("full-played");
        const fs::path dir = root / "full-old";
        ASSERT_TRUE(Tmpfs(dir, 256 << 10));
        fs::copy(played / "prefs.sqlite3", dir / "prefs.sqlite3");
        {
            std::ofstream filler(dir / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
        }
        const SimOutcome r = Battle(dir);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr("no space left on the disk"));
        fs::remove(dir / "filler");
        EXPECT_EQ(GoldIn(dir / "prefs.sqlite3", kRecord), 700.0);
    }
}

// A number too large for a double in a table is a data error naming the file, the row and the
// field, before the store is touched.
TEST_F(HostileStore, ANumberBeyondADoubleInATableIsADataError) {
    const char* shipped = std::getenv("RINGHOLD_DATA_DIR");
    ASSERT_NE(shipped, nullptr);
    const fs::path assets = root / "assets";
    fs::copy(shipped, assets, fs::copy_options::recursive);
    std::ifstream in(assets / "Configs" / "Stages.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const size_t at = text.find("\"enemyHp\": ", text.find("\"enemyHp\": ") + 1);   // the second row's
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find(',', at);
    text.replace(at, end - at, "\"enemyHp\": 1e400");
    std::ofstream(assets / "Configs" / "Stages.json") << text;
    const fs::path dir = PlayedFolder("data");
    const SimOutcome r = Battle(dir, {"--assets", assets.string()});
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_THAT(r.output, HasSubstr("Configs/Stages: stageArray[1].enemyHp: the number 1e400 is too large"));
    EXPECT_EQ(GoldIn(dir / "prefs.sqlite3", kRecord), 700.0);
}

// Names from outside (tables, records, scripts) with "../", quotes and NUL bytes only ever look up
// the game's own registries, and the store binds them as values: no path, SQL or command changes.
TEST_F(HostileStore, OutsideNamesOnlyLookUpTheRegistry) {
    const std::string evil = std::string("../../../../etc/passwd'\"; DROP TABLE prefs; --") + '\0' + "x";
    // A table row naming a template.
    {
        const char* shipped = std::getenv("RINGHOLD_DATA_DIR");
        ASSERT_NE(shipped, nullptr);
        const fs::path assets = root / "evil-assets";
        fs::copy(shipped, assets, fs::copy_options::recursive);
        nlohmann::json hero = nlohmann::json::parse(std::ifstream(assets / "Configs" / "Hero.json"));
        hero["heroArray"][0]["model"] = evil;
        std::ofstream(assets / "Configs" / "Hero.json") << hero.dump();
        const SimOutcome r = Battle(root / "evil-table", {"--assets", assets.string()});
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_THAT(r.output, HasSubstr("Configs/Hero: heroArray[0].model: no template \"HeroModel/../../../../etc/passwd"));
    }
    // A script pressing such a path.
    {
        const fs::path script = root / "evil.txt";
        std::ofstream(script) << "at 1 press ../../etc/passwd';DROP\"TABLE\n";   // a path is one word
        const SimOutcome r = RunSim({"--script", script.string(), "--seconds", "3"});
        EXPECT_EQ(r.status, 5) << r.output;
        EXPECT_THAT(r.output, HasSubstr("nothing there"));
    }
    // A record whose texts hold it: stored and read back byte for byte.
    {
        const fs::path dir = PlayedFolder("evil-record");
        nlohmann::json record = nlohmann::json::parse(*Query(dir / "prefs.sqlite3", "SELECT value FROM prefs WHERE " + kRecord));
        record["name"] = evil;
        record["hangUpGetAwardTime"] = evil;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?1 WHERE key = 'playGameDatekeepStr'", -1, &stmt, nullptr), SQLITE_OK);
        const std::string text = record.dump();
        sqlite3_bind_text(stmt, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        const SimOutcome r = Battle(dir);
        EXPECT_EQ(r.status, 0) << r.output;
        const nlohmann::json after = nlohmann::json::parse(*Query(dir / "prefs.sqlite3", "SELECT value FROM prefs WHERE " + kRecord));
        EXPECT_EQ(after["name"], evil);
        EXPECT_EQ(after["goldNum"], 1300.0);
        EXPECT_EQ(Query(dir / "prefs.sqlite3", "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), "1");
    }
}

}  // namespace
}  // namespace rh::test
