// Drawing the real battle of a heavy stage at 540 x 960 with SDL's software renderer (and its
// default one): stage 79 (57 zombies in ten waves, a ring of fourteen runners and a pack of
// nine) against a level-40 hero whose gun fires its widest spread, so that bullets, hits,
// damage numbers, health bars, deaths and energy orbs fill the screen at once. The fire pad is
// held by a finger the whole time; the timed frames start when the ring of runners comes in
// over the waves still standing. Each repetition is one frame: the game moves on 1/60 s
// (untimed), then the frame is turned into draw lists, painted and presented (timed).
// Aggregates give the median and the 99th percentile; counters say how busy the field was. The
// last run plays the same battle in the deuteranopia palette: the colour swaps of every pass.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_battle_render
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "bench/common/FrameFigures.h"
#include "content/battle/BattleUi.h"
#include "engine/core/GameObject.h"
#include "engine/render/Visual.h"
#include "engine/ui/UiQuery.h"
#include "game/battle/EnemyMove.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/PlayerSettings.h"
#include "game/core/Sys.h"

namespace rh {
namespace {

constexpr int kStage = 78;        // stage 79, the heaviest of the table
constexpr int kHeroLevel = 39;    // the best hero: the most bullets per shot
constexpr int kThumb = 3;         // the finger on the fire pad (not the window's mouse)
constexpr int kFrames = 900;      // 15 s of the battle, from the ring of runners on

struct Battle {
    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<GameSession> session;
    std::string renderer;
    ColourVision vision = ColourVision::Off;
    size_t peakEnemies = 0, peakVisuals = 0;
    ~Battle() {
        if (desktop) desktop->Detach();
        session.reset();
        desktop.reset();
    }
    void Step() { session->Frame(1.0f / 60.0f); }
};

std::unique_ptr<Battle> g_battle;

size_t EnemiesOnField() {
    Transform* parent = GameParentManager::enemyParent;
    return parent ? parent->gameObject()->GetComponentsInChildren<EnemyMove>().size() : 0;
}

bool RingOut() {
    if (Transform* parent = GameParentManager::enemyParent)
        for (Transform* t : parent->children())
            if (t->gameObject()->activeInHierarchy() && t->gameObject()->name.rfind("enemy102", 0) == 0) return true;
    return false;
}

Battle* BattleFor(const std::string& renderer, ColourVision vision, std::string& error) {
    if (g_battle && g_battle->renderer == renderer && g_battle->vision == vision) return g_battle.get();
    g_battle.reset();
    auto b = std::make_unique<Battle>();
    b->renderer = renderer;
    b->vision = vision;
    b->desktop = desktop::Desktop::Create(bench::BenchWindow(renderer), error);
    if (!b->desktop) return nullptr;
    SessionOptions so;
    so.seed = 3;
    so.clockStart = DateTime{2026, 3, 14, 10, 0, 0};
    so.language = "zh";
    b->session = std::make_unique<GameSession>(so);   // memory store
    b->desktop->Attach(b->session->engine());
    PlayerSettings::Get().SetColourVision(vision);

    GameDate& game = GameDate::Instance();
    game.LoadInfor();
    game.date.maxHeroLv = kHeroLevel;
    game.SaveInfor();
    b->session->StartStage(kStage);

    // The hero lands; the pad takes a finger once its start-up lock is over.
    for (int i = 0; i < 60 * 20; ++i) {
        b->Step();
        YaoGanControl* stick = YaoGanControl::Instance();
        if (Sys::Instance().fightIsRun && stick && !stick->isturn && i % 20 == 0) {
            ReleasePointer(kThumb);
            HoldWidget(content::kJoystick, kThumb);
        }
        if (stick && stick->isturn && EnemiesOnField() > 0) break;
    }
    // The heavy part: the ring of fourteen runners closes in on the waves still standing.
    for (int i = 0; i < 60 * 120 && !RingOut(); ++i) b->Step();
    // Warm up: the first frames make every picture once.
    for (int i = 0; i < 120; ++i) b->desktop->Frame(b->session->engine(), 1.0f / 60.0f);
    g_battle = std::move(b);
    return g_battle.get();
}

// `vision`: the palette drawn (a deficiency's swaps the colours of what must stand apart).
void BM_RealBattleFrame(benchmark::State& state, const char* renderer, ColourVision vision) {
    std::string error;
    Battle* b = BattleFor(renderer, vision, error);
    if (!b) {
        state.SkipWithError(error.c_str());
        return;
    }
    desktop::Desktop& d = *b->desktop;
    for (auto _ : state) {
        b->Step();
        auto t0 = std::chrono::steady_clock::now();
        d.view().Render();
        d.Present();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        b->peakEnemies = std::max(b->peakEnemies, EnemiesOnField());
        b->peakVisuals = std::max(b->peakVisuals, VisualRegistry::Get().visuals().size());
    }
    state.counters["enemies_peak"] = static_cast<double>(b->peakEnemies);
    state.counters["visuals_peak"] = static_cast<double>(b->peakVisuals);
    state.counters["world_drawn"] = static_cast<double>(d.view().stats().worldDrawn);
    state.counters["killed"] = static_cast<double>(Sys::Instance().deadEnemyNum);
    bench::ReportPainter(state, d);
}

BENCHMARK_CAPTURE(BM_RealBattleFrame, software_renderer, "software", ColourVision::Off)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_RealBattleFrame, default_renderer, "", ColourVision::Off)->Apply([](auto* b) { bench::FramesOf(b, kFrames); });
BENCHMARK_CAPTURE(BM_RealBattleFrame, default_renderer_deuteranopia_palette, "", ColourVision::Deuteranopia)
    ->Apply([](auto* b) { bench::FramesOf(b, kFrames); });

}  // namespace
}  // namespace rh

int main(int argc, char** argv) {
    return rh::bench::RunFrameBenchmarks(argc, argv, [] { rh::g_battle.reset(); });
}
