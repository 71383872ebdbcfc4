// ringhold-sim killed with SIGKILL at random moments while it plays and saves, again and again on
// the same folder: after every restart each key of the store reads back to the value whose write
// was last acknowledged, or to the one whose write was under way when the kill came; never to
// anything older, and the furthest stage never goes back. Kill moments count from a run's first
// write; the first kills of each folder fall in its first 30 ms, while the first start makes and
// saves the record.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefStore.h"
#include "tests/store/SimProcess.h"

namespace rh::test {
namespace {

constexpr int kFolders = 4;              // run side by side, each killed in turn
constexpr int kKillsPerFolder = 55;
constexpr int kEarlyKills = 5;           // of each folder's, within its first 30 ms
const std::string kAbsent = "<absent>";

// What each key may read back as after the next kill.
struct KeyModel {
    std::string acked = kAbsent;        // hash of the last acknowledged value (kAbsent: none, or deleted)
    std::set<std::string> inFlight;     // hashes of writes begun and not acknowledged
};

std::string HashOf(const PrefStore& store, const std::string& key) {
    const std::optional<std::string> v = store.Rendering(key);
    return v ? PlayerPrefs::JournalHash(*v) : kAbsent;
}

struct FolderResult {
    int kills = 0;
    int writesSeen = 0;
    std::vector<std::string> failures;
};

FolderResult KillAgainAndAgain(const std::filesystem::path& dir, uint32_t seed) {
    FolderResult result;
    std::mt19937 random(seed);
    std::map<std::string, KeyModel> model;
    int furthestStage = 0;
    for (int k = 0; k < kKillsPerFolder && result.failures.empty(); ++k) {
        const int limitUs = k < kEarlyKills ? 30'000 : 250'000;
        const auto killAt = std::chrono::microseconds(std::uniform_int_distribution<int>(0, limitUs)(random));

        // 1. Play from launch (menu, battles, payouts) until the kill.
        SimChild sim({"--data-dir", dir.string(), "--bot", "fighter", "--seconds", "3600", "--seed", std::to_string(seed + k)});
        // The moment counts from the first write, so that a loaded machine's slow start-up does
        // not push every kill before it.
        bool stillRunning = true;
        while (stillRunning && sim.journal.empty()) stillRunning = sim.ReadJournal(std::chrono::milliseconds(1));
        if (stillRunning) stillRunning = sim.ReadJournal(killAt);
        sim.Kill();
        if (!stillRunning) {
            result.failures.push_back("the simulator ended before it was killed");
            break;
        }
        ++result.kills;
        for (const std::string& line : sim.journal) {
            std::istringstream in(line);
            std::string phase, key, hash;
            std::getline(in, phase, '\t');
            std::getline(in, key, '\t');
            std::getline(in, hash);
            KeyModel& m = model[key];
            if (phase == "B") {
                m.inFlight.insert(hash);
            } else {
                ++result.writesSeen;
                m.acked = hash == PlayerPrefs::JournalHash("-") ? kAbsent : hash;
                m.inFlight.clear();
            }
        }

        // 2. Reopen: the file is sound, and every key holds what it may hold.
        std::vector<std::string> reports;
        auto store = PrefStore::OpenFolder(dir, [&](const std::string& l) { reports.push_back(l); });
        for (const std::string& r : reports) result.failures.push_back("kill " + std::to_string(k) + ": the store reported: " + r);
        for (const std::string& key : store->Keys()) model[key];
        for (auto& [key, m] : model) {
            const std::string actual = HashOf(*store, key);
            const bool deletedInFlight = m.inFlight.count(PlayerPrefs::JournalHash("-")) && actual == kAbsent;
            if (actual != m.acked && !m.inFlight.count(actual) && !deletedInFlight) {
                result.failures.push_back("kill " + std::to_string(k) + " after " + std::to_string(killAt.count()) +
                                          " us: key '" + key + "' reads " + actual + ", acknowledged " + m.acked);
            }
            m.acked = actual;   // what the next run starts from
            m.inFlight.clear();
        }
        const std::string record = store->GetString("playGameDatekeepStr");
        if (!record.empty()) {
            const nlohmann::json parsed = nlohmann::json::parse(record, nullptr, /*allow_exceptions=*/false);
            if (!parsed.is_object()) result.failures.push_back("kill " + std::to_string(k) + ": the record is torn: " + record);
            const int maxLv = parsed.is_object() ? parsed.value("maxLv", 0) : furthestStage;
            if (maxLv < furthestStage)
                result.failures.push_back("kill " + std::to_string(k) + ": the furthest stage went back from " +
                                          std::to_string(furthestStage) + " to " + std::to_string(maxLv));
            furthestStage = std::max(furthestStage, maxLv);
        }
    }
    return result;
}

TEST(CrashDuringSaves, EveryAcknowledgedValueSurvivesAKill) {
    // What it checks is the store's transactions on this machine's file system; under an emulator
    // the simulator starts so slowly that the kills would all fall before its first save.
    if (const char* e = std::getenv("RINGHOLD_EMULATOR"); e && *e) GTEST_SKIP() << "not under an emulator";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "not with sanitizers (the simulator is some 30 times slower there)";   // the same reason
#endif
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("ringhold-kills-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::vector<FolderResult> results(kFolders);
    std::vector<std::thread> threads;
    for (int f = 0; f < kFolders; ++f) {
        std::filesystem::create_directories(root / std::to_string(f));
        threads.emplace_back([&, f] {
            try {
                results[f] = KillAgainAndAgain(root / std::to_string(f), 1000u * static_cast<uint32_t>(f + 1));
            } catch (const std::exception& e) {   // a store that cannot be opened, say: a failure, not an abort
                results[f].failures.push_back(std::string("folder ") + std::to_string(f) + ": " + e.what());
            }
        });
    }
    for (std::thread& t : threads) t.join();
    int kills = 0, writes = 0;
    for (const FolderResult& r : results) {
        kills += r.kills;
        writes += r.writesSeen;
        for (const std::string& failure : r.failures) ADD_FAILURE() << failure;
    }
    EXPECT_GE(kills, 200);
    EXPECT_GT(writes, kills);   // the kills fell among saves, not before the first one
    std::cout << "kills survived: " << kills << ", acknowledged writes: " << writes << "\n";
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace rh::test
