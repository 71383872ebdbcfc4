// Drawing the main menu at 540 x 960 through the desktop front end, with SDL's software renderer
// and its default one: the home view (the 3D backdrop, the hero of level 21 and his weapon on
// their stands with their outlines, the chapter card, the tabs and the top bar, the double
// attack counting down), and the stage map open over it (8 pages of 10 stage nodes). Each
// repetition is one frame: the menu moves on 1/60 s (untimed), then the frame is turned into
// draw lists, painted and presented (timed). Aggregates give the median and the 99th percentile.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_menu_render
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "bench/common/FrameFigures.h"
#include "bench/common/Run.h"
#include "bench/menu/MenuPlayer.h"
#include "content/menu/MenuContent.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiQuery.h"

namespace rh {
namespace {

constexpr int kFrames = 900;   // 15 s of the menu

struct Menu {
    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<GameSession> session;
    std::string renderer;
    bool stageMap = false;
    ~Menu() {
        if (desktop) desktop->Detach();
        session.reset();
        desktop.reset();
    }
    void Step() { session->Frame(1.0f / 60.0f); }
};

std::unique_ptr<Menu> g_menu;

Menu* MenuFor(const std::string& renderer, bool stageMap, std::string& error) {
    if (g_menu && g_menu->renderer == renderer && g_menu->stageMap == stageMap) return g_menu.get();
    g_menu.reset();
    auto m = std::make_unique<Menu>();
    m->renderer = renderer;
    m->stageMap = stageMap;
    m->desktop = desktop::Desktop::Create(bench::BenchWindow(renderer), error);
    if (!m->desktop) return nullptr;
    SessionOptions so;
    so.clockStart = DateTime{2026, 1, 1, 9, 0, 0};
    so.language = "zh";
    m->session = std::make_unique<GameSession>(so);   // memory store
    m->desktop->Attach(m->session->engine());

    bench::StoreMenuPlayer();
    SceneManager::LoadScene("beingUI");
    for (int i = 0; i < 10; ++i) m->Step();
    if (stageMap) {
        PressWidget(content::kMenuStageButton);
        for (int i = 0; i < 3; ++i) m->Step();
    }
    // Warm up: the first frames make every picture once.
    for (int i = 0; i < 120; ++i) m->desktop->Frame(m->session->engine(), 1.0f / 60.0f);
    g_menu = std::move(m);
    return g_menu.get();
}

void BM_MenuFrame(benchmark::State& state, const char* renderer, bool stageMap) {
    std::string error;
    Menu* m = MenuFor(renderer, stageMap, error);
    if (!m) {
        state.SkipWithError(error.c_str());
        return;
    }
    desktop::Desktop& d = *m->desktop;
    for (auto _ : state) {
        m->Step();
        auto t0 = std::chrono::steady_clock::now();
        d.view().Render();
        d.Present();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["world_drawn"] = static_cast<double>(d.view().stats().worldDrawn);
    bench::ReportPainter(state, d);
}

BENCHMARK_CAPTURE(BM_MenuFrame, home_software, "software", false)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_MenuFrame, home_default, "", false)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_MenuFrame, stage_map_software, "software", true)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_MenuFrame, stage_map_default, "", true)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });

}  // namespace
}  // namespace rh

int main(int argc, char** argv) {
    return rh::bench::RunBenchmarks(argc, argv, [] { rh::g_menu.reset(); });
}
