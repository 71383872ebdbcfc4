// Drawing one battle-like frame at 540 x 960: 300 zombies (body, head, shadow), 1,000 bullets,
// 50 particle bursts and 200 interface graphics (30 of them texts), through SDL's default
// renderer and through its software renderer. Each repetition is one frame: the scene moves on
// (untimed), then it is turned into draw lists, painted and presented (timed). Aggregates give
// the median and the 99th percentile.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_render
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/desktop/Desktop.h"
#include "bench/common/FrameFigures.h"
#include "engine/core/Engine.h"
#include "tests/desktop/DemoScene.h"

namespace rh {
namespace {

struct Stage {
    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<Engine> engine;
    std::string renderer;
    ~Stage() {
        if (desktop) desktop->Detach();
        engine.reset();
        desktop.reset();
    }
};

std::unique_ptr<Stage> g_stage;

Stage* StageFor(const std::string& renderer, std::string& error) {
    if (g_stage && g_stage->renderer == renderer) return g_stage.get();
    g_stage.reset();
    auto s = std::make_unique<Stage>();
    s->renderer = renderer;
    s->desktop = desktop::Desktop::Create(bench::BenchWindow(renderer), error);
    if (!s->desktop) return nullptr;
    s->engine = std::make_unique<Engine>();
    s->desktop->Attach(*s->engine);
    test::DemoCounts counts;
    counts.enemies = 300;
    counts.bullets = 1000;
    counts.effects = 50;
    counts.widgets = 200;
    counts.texts = 30;

    test::BuildDemoScene(counts);
    // Warm up: the first frames make every picture once.
    for (int i = 0; i < 120; ++i) s->desktop->Frame(*s->engine, 1.0f / 60.0f);
    g_stage = std::move(s);
    return g_stage.get();
}

void BM_BattleFrame(benchmark::State& state, const char* renderer) {
    std::string error;
    Stage* s = StageFor(renderer, error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    desktop::Desktop& d = *s->desktop;
    for (auto _ : state) {
        s->engine->Frame(1.0f / 60.0f);
        auto t0 = std::chrono::steady_clock::now();
        d.view().Render();
        auto t1 = std::chrono::steady_clock::now();
        d.Present();
        auto t2 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        state.counters["present_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    bench::ReportPainter(state, d);
}

constexpr int kFrames = 600;

BENCHMARK_CAPTURE(BM_BattleFrame, default_renderer, "")->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_BattleFrame, software_renderer, "software")->Apply([](auto* b) { bench::FramesOf(b, kFrames); });

}  // namespace
}  // namespace rh

int main(int argc, char** argv) {
    return rh::bench::RunFrameBenchmarks(argc, argv, [] { rh::g_stage.reset(); });
}
