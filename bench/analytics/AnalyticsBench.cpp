// What the analytics cost the game: recording one event (kept in memory, and also appended to
// analytics.jsonl in a player's folder), and the record's save that every 5 s of first-day play
// makes (a store in memory and one on disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/common/Session.h"
#include "engine/platform/Clock.h"
#include "game/core/GameDate.h"
#include "game/services/AnalyseSDK.h"
#include "game/services/Analytics.h"

namespace {
using namespace rh;

// A session of the game with the analytics started; `onDisk` gives it a player's folder.
struct Game {
    explicit Game(bool onDisk) {
        if (onDisk) {
            folder = std::filesystem::temp_directory_path() / ("ringhold-bench-analytics-" + std::to_string(::getpid()));
            std::filesystem::remove_all(folder);
            options.dataDir = folder;
        }
        options.clockStart = DateTime{2026, 1, 1, 9, 0, 0};
        session = std::make_unique<GameSession>(options);
        GameDate::Instance().LoadInfor();
        sdk = AnalyseSDK::Instance();
        for (int i = 0; i < 3; ++i) session->Frame(1.0f / 60.0f);   // both services answered
    }
    ~Game() {
        session.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    SessionOptions options;
    std::filesystem::path folder;
    std::unique_ptr<GameSession> session;
    AnalyseSDK* sdk = nullptr;
};

// One stage event to service 3 ("GameStart" with its three texts).
void BM_RecordOneEvent(benchmark::State& state) {
    Game game(state.range(0) != 0);
    int chapter = 0;
    for (auto _ : state) game.sdk->GameStart(chapter++ & 63);
    state.SetLabel(state.range(0) ? "appended to analytics.jsonl" : "in memory");
}

// A custom event: its dictionary, then services 2 and 1 (two events).
void BM_RecordCustomEvent(benchmark::State& state) {
    Game game(state.range(0) != 0);
    for (auto _ : state) game.sdk->SendCustomEvent("GameTime 5M");
    state.SetLabel(state.range(0) ? "appended to analytics.jsonl" : "in memory");
}

// One step of first-day play time: 5 s added to the record, which is saved whole.
void BM_PlayTimeSave(benchmark::State& state) {
    Game game(state.range(0) != 0);
    for (auto _ : state) GameDate::Instance().AddGamePlayTime(5);
    state.SetLabel(state.range(0) ? "store on disk" : "store in memory");
}

BENCHMARK(BM_RecordOneEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordCustomEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayTimeSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
