// The main menu headless: building the menu scene "beingUI" (every object of its layout, the
// hero and weapon models, its start sequence) from a running scene, opening the stage map (80
// stage nodes on 8 pages) for the first time, and one frame of the menu at rest (the player of
// MenuPlayer.h). The scene's build starts with the record and the nine tables loaded again, as
// the menu must when it is made: BM_LoadInfor times that step alone. Making the session (engine,
// content, tables) is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/common/Session.h"
#include "bench/menu/MenuPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/GameDate.h"
#include "game/core/Sys.h"
#include "game/menus/BeginUI.h"

namespace {
using namespace rh;

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<GameSession> MenuSession() {
    SessionOptions options;
    options.clockStart = ParseDateTime("2026-01-01 09:00:00");
    auto session = std::make_unique<GameSession>(options);
    bench::StoreMenuPlayer();
    return session;
}

// Loading the scene, its first frame (the layout built) and its second (Start run).
void BM_MenuSceneBuild(benchmark::State& state) {
    auto session = MenuSession();
    SceneManager::LoadScene("beingUI");
    session->Frame(kFrame);
    session->Frame(kFrame);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SceneManager::LoadScene("beingUI");
        session->Frame(kFrame);
        session->Frame(kFrame);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene().GetRootGameObjects().size());
}

// The stage map made afresh (the panel cache emptied first, as a new menu scene does).
void BM_StageMapFirstOpen(benchmark::State& state) {
    auto session = MenuSession();
    SceneManager::LoadScene("beingUI");
    session->Frame(kFrame);
    session->Frame(kFrame);
    Transform* node = GameObject::Find("Canvas/BeginUI")->transform();
    for (auto _ : state) {
        state.PauseTiming();
        if (Transform* old = node->Find("StageChoosePanel(Clone)")) Destroy(old->gameObject());
        session->Frame(kFrame);
        Sys::Instance().PoolClear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Sys::Instance().CreatePanel("StageChoosePanel", node);
        session->Frame(kFrame);   // its Start: pictures, markers, locks
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// One frame of the menu at rest, the bonus counting down.
void BM_MenuFrame(benchmark::State& state) {
    auto session = MenuSession();
    SceneManager::LoadScene("beingUI");
    for (int i = 0; i < 60; ++i) session->Frame(kFrame);
    for (auto _ : state) session->Frame(kFrame);
}

// What the menu's first step costs on its own: the record and the nine tables loaded again.
void BM_LoadInfor(benchmark::State& state) {
    auto session = MenuSession();
    for (auto _ : state) GameDate::Instance().LoadInfor();
}

BENCHMARK(BM_MenuSceneBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadInfor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageMapFirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
