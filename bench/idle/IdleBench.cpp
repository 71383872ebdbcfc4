// The main menu with the idle tab open, headless: the squad's endless fight behind the panel at
// the stage with the most enemies (the fight takes the stage being played, here that one), with
// one hero and with four (the best heroes, who fire the storm cannon). The counter sim_x is
// simulated seconds per wall second. BM_IdleHour runs one simulated hour once and then counts
// what the field and the pool hold: live_enemies, pooled_objects (waiting in the pool's queues)
// and shared_objects (everything under the shared parents), which stay bounded however long the
// tab stays open. Making the session and opening the tab is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/common/Session.h"
#include "content/menu/MenuContent.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiQuery.h"
#include "game/core/ConfigTables.h"
#include "game/core/GameDate.h"
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/idle/HangUpFightControl.h"

namespace {
using namespace rh;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTopHero = 39;

// The stage row with the most ordinary enemies, the only kind the idle fight brings.
int HeaviestStage() {
    std::vector<std::string> problems;
    std::optional<Stages> stages = LoadTable<Stages>(problems);
    if (!stages) return 0;
    const auto& rows = stages->stageArray;
    return static_cast<int>(std::max_element(rows.begin(), rows.end(), [](const Stage& a, const Stage& b) { return a.enemyNum < b.enemyNum; }) -
                            rows.begin());
}

// A session at the menu with the idle tab open and a squad of `heroes` of the best levels.
std::unique_ptr<GameSession> IdleTabOpen(int heroes) {
    SessionOptions options;
    options.clockStart = ParseDateTime("2026-01-01 09:00:00");
    auto session = std::make_unique<GameSession>(options);
    GameDate& game = GameDate::Instance();
    game.LoadInfor();
    Date& d = game.date;
    d.newHandTeacherNum = 0;
    d.maxLv = static_cast<int>(game.stages.stageArray.size()) - 1;
    d.nowLv = HeaviestStage();
    d.maxHeroLv = kTopHero;
    d.hangUpHeroList.clear();
    GridInfors board;
    for (int i = 0; i < heroes; ++i) {
        d.hangUpHeroList.push_back(kTopHero - i);
        board.gridList.push_back({i, std::to_string(kTopHero - i), kTopHero - i});
    }
    game.SaveInfor();
    PlayerPrefs::SetString(KeepString::gridInforStr, GridInforsToJson(board));
    PlayerPrefs::SetInt(KeepString::signNumStr, 1);
    PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
    SceneManager::LoadScene("beingUI");
    for (int i = 0; i < 3; ++i) session->Frame(kFrame);
    PressWidget(content::kMenuTabs[4], [&] { session->Frame(kFrame); });
    for (int i = 0; i < 600; ++i) session->Frame(kFrame);   // the first waves are on the field
    return session;
}

// Ten simulated seconds of the open tab per iteration.
void BM_IdleTab(benchmark::State& state) {
    auto session = IdleTabOpen(static_cast<int>(state.range(0)));
    double wall = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 600; ++i) session->Frame(kFrame);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += 600;
    }
    state.counters["sim_x"] = static_cast<double>(frames) * kFrame / wall;
}

// One simulated hour of the open tab, then what is left on the field and in the pool.
void BM_IdleHour(benchmark::State& state) {
    auto session = IdleTabOpen(static_cast<int>(state.range(0)));
    double wall = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < 60L * 3600; ++i) session->Frame(kFrame);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const HangUpFightControl::Field field = HangUpFightControl::CountField();
    state.counters["sim_x"] = 3600.0 / wall;
    state.counters["live_enemies"] = field.liveEnemies;
    state.counters["pooled_objects"] = static_cast<double>(field.pooledObjects);
    state.counters["shared_objects"] = field.sharedObjects;
}

BENCHMARK(BM_IdleTab)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_IdleHour)->Arg(1)->Arg(4)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
