// Drawing the merge board at 540 x 960 with sixteen live portraits: the twelve tiles, the battle
// hero's model and three more portraits beside the board (as the idle panel's squad shows them),
// every model breathing in its idle pose. Each repetition is one whole desktop frame, timed: the
// game's frame (in which the portraits are drawn into their textures), then the draw lists,
// painting and presenting. Aggregates give the median and the 99th percentile; portraits_drawn is
// how many portraits the last frame drew again. The cases without portraits draw the same frames
// with the portrait camera taken away, so the difference is what the portraits cost.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_board_render
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/desktop/Desktop.h"
#include "bench/common/FrameFigures.h"
#include "bench/roster/BoardSetup.h"
#include "engine/core/Camera.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/roster/AllModelRenderControl.h"
#include "game/roster/HeroGrid.h"

namespace rh {
namespace {

constexpr int kFrames = 600;
constexpr int kExtraPortraits = 3;

struct Board {
    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<GameSession> session;
    std::string renderer;
    ~Board() {
        if (desktop) desktop->Detach();
        session.reset();
        desktop.reset();
    }
};

std::unique_ptr<Board> g_board;

Board* BoardFor(const std::string& renderer, std::string& error) {
    if (g_board && g_board->renderer == renderer) return g_board.get();
    g_board.reset();
    auto b = std::make_unique<Board>();
    b->renderer = renderer;
    b->desktop = desktop::Desktop::Create(bench::BenchWindow(renderer), error);
    if (!b->desktop) return nullptr;
    SessionOptions so;
    so.seed = 3;
    so.clockStart = DateTime{2026, 3, 14, 10, 0, 0};
    so.language = "zh";
    b->session = std::make_unique<GameSession>(so);   // memory store
    b->desktop->Attach(b->session->engine());
    UpLvPanel* panel = bench::OpenFullBoard(*b->session);
    if (!panel) {
        error = "the menu never opened";
        return nullptr;
    }
    // Three portraits more, of other levels, along the top of the board.
    for (int i = 0; i < kExtraPortraits; ++i) {
        GameObject* go = GameObject::CreateUI("squad" + std::to_string(i), panel->transform());
        auto* r = static_cast<RectTransform*>(go->transform());
        r->SetSizeDelta({180, 180});
        r->SetAnchoredPosition({-300.0f + 300.0f * static_cast<float>(i), 200});
        RawImage* image = go->AddComponent<RawImage>();
        AllModelRenderControl::Instance->RequestRender(image, HeroGrid::ModelPath(30 + i));
    }
    // Warm up: the first frames make every picture once, and new tiles settle.
    for (int i = 0; i < 240; ++i) b->desktop->Frame(b->session->engine(), bench::kBoardFrame);
    g_board = std::move(b);
    return g_board.get();
}

void BM_BoardFrame(benchmark::State& state, const char* renderer, bool drawPortraits) {
    std::string error;
    Board* b = BoardFor(renderer, error);
    if (!b) {
        state.SkipWithError(error.c_str());
        return;
    }
    AllModelRenderControl* portraits = AllModelRenderControl::Instance;
    static Ref<Camera> camera = portraits->m_camera;
    portraits->m_camera = drawPortraits ? camera : nullptr;
    int drawn = 0;
    for (auto _ : state) {
        const int before = portraits->renderCount();
        auto t0 = std::chrono::steady_clock::now();
        b->desktop->Frame(b->session->engine(), bench::kBoardFrame);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        drawn = portraits->renderCount() - before;
    }
    state.counters["portraits"] = static_cast<double>(portraits->rendRawImage.size());
    state.counters["portraits_drawn"] = static_cast<double>(drawn);
    bench::ReportPainter(state, *b->desktop);
}

BENCHMARK_CAPTURE(BM_BoardFrame, default_renderer, "", true)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_BoardFrame, default_renderer_without_portraits, "", false)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_BoardFrame, software_renderer, "software", true)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_BoardFrame, software_renderer_without_portraits, "software", false)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });

}  // namespace
}  // namespace rh

int main(int argc, char** argv) {
    return rh::bench::RunBenchmarks(argc, argv, [] { rh::g_board.reset(); });
}
