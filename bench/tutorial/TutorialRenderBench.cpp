// Drawing the tutorial's heaviest moment at 540 x 960 with SDL's software renderer (and its
// default one): from a first launch the fighter bot plays the lessons until the skill lesson's
// press brings the two support soldiers, who fire into both crowds (28 runners) walking in on
// the hero. Each repetition is one frame: the game moves on 1/60 s with the bot's hands on it
// (untimed), then the frame is turned into draw lists, painted and presented (timed). The
// soldiers stay about 6.5 s; the timed frames are the first 6 s of it.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_tutorial_render
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "app/sim/bots/BattleBots.h"
#include "bench/common/FrameFigures.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiQuery.h"
#include "game/battle/EnemyMove.h"
#include "game/core/GameParentManager.h"

namespace rh {
namespace {

constexpr int kFrames = 360;
constexpr long kMaxFrames = 60L * 60 * 10;   // ten simulated minutes to the soldiers

struct Tutorial {
    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<sim::Bot> bot;
    std::string renderer;
    size_t peakRunners = 0;
    ~Tutorial() {
        bot.reset();   // lifts its finger while the game still runs
        if (desktop) desktop->Detach();
        session.reset();
        desktop.reset();
    }
    void Step() {
        bot->Frame();
        session->Frame(1.0f / 60.0f);
    }
};

std::unique_ptr<Tutorial> g_tutorial;

bool SoldiersIn() { return FindWidget("EffectParent/skillFriend(Clone)") != nullptr; }

size_t Runners() {
    size_t n = 0;
    if (Transform* enemies = GameParentManager::enemyParent.get())
        for (EnemyMove* e : enemies->gameObject()->GetComponentsInChildren<EnemyMove>()) n += e->gameObject()->activeInHierarchy();
    return n;
}

Tutorial* TutorialFor(const std::string& renderer, std::string& error) {
    if (g_tutorial && g_tutorial->renderer == renderer) return g_tutorial.get();
    g_tutorial.reset();
    auto t = std::make_unique<Tutorial>();
    t->renderer = renderer;
    t->desktop = desktop::Desktop::Create(bench::BenchWindow(renderer), error);
    if (!t->desktop) return nullptr;
    SessionOptions so;
    so.seed = 1;
    so.clockStart = DateTime{2026, 1, 1, 9, 0, 0};
    so.language = "zh";
    t->session = std::make_unique<GameSession>(so);   // memory store: a first launch
    t->desktop->Attach(t->session->engine());
    t->bot = sim::MakeFighterBot();
    t->session->Boot();
    for (long i = 0; i < kMaxFrames && !SoldiersIn(); ++i) t->Step();
    if (!SoldiersIn()) {
        error = "the soldiers never came";
        return nullptr;
    }
    // Warm up: the first frames make every picture once.
    for (int i = 0; i < 20; ++i) {
        t->Step();
        t->desktop->view().Render();
        t->desktop->Present();
    }
    g_tutorial = std::move(t);
    return g_tutorial.get();
}

void BM_TutorialCrowdsFrame(benchmark::State& state, const char* renderer) {
    std::string error;
    Tutorial* t = TutorialFor(renderer, error);
    if (!t) {
        state.SkipWithError(error.c_str());
        return;
    }
    desktop::Desktop& d = *t->desktop;
    for (auto _ : state) {
        t->Step();
        const auto t0 = std::chrono::steady_clock::now();
        d.view().Render();
        d.Present();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        t->peakRunners = std::max(t->peakRunners, Runners());
    }
    state.counters["runners_peak"] = static_cast<double>(t->peakRunners);
    state.counters["soldiers"] = SoldiersIn() ? 1 : 0;
    bench::ReportPainter(state, d);
}

BENCHMARK_CAPTURE(BM_TutorialCrowdsFrame, software_renderer, "software")->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_TutorialCrowdsFrame, default_renderer, "")->Apply([](auto* b) { bench::FramesOf(b, kFrames); });

}  // namespace
}  // namespace rh

int main(int argc, char** argv) {
    return rh::bench::RunFrameBenchmarks(argc, argv, [] { rh::g_tutorial.reset(); });
}
