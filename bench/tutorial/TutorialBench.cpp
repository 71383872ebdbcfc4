// The tutorial's battle played headless by the fighter bot from a first launch (the boot and
// loading screens, the three lessons, the hand-over) until the main menu opens: sim_x is simulated
// seconds per wall second, sim_s the simulated seconds of one play, frames its frames.
// BM_TutorialCrowdsWithSoldiers times the heaviest frames of it alone: from the skill lesson's
// press on, both crowds (28 runners) walk in while the two support soldiers fire, until the
// soldiers leave; us/frame is the wall time of one such frame, enemies the runners standing when
// the soldiers came. Making the session (engine, content, the table check) is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/common/Session.h"
#include "app/sim/bots/BattleBots.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiQuery.h"
#include "game/battle/EnemyMove.h"
#include "game/core/GameParentManager.h"
#include "game/tutorial/FightTeacher.h"

namespace {
using namespace rh;

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kMaxFrames = 60L * 60 * 10;   // ten simulated minutes

struct Play {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<sim::Bot> bot;   // goes first, lifting its finger while the game still runs
    long frames = 0;

    Play() {
        SessionOptions options;
        options.clockStart = ParseDateTime("2026-01-01 09:00:00");
        session = std::make_unique<GameSession>(options);
        bot = sim::MakeFighterBot();
        session->Boot();
    }
    // Frames with the bot's hands until `done`; false at the limit.
    template <class F>
    bool Until(F&& done) {
        for (; frames < kMaxFrames; ++frames) {
            if (done()) return true;
            bot->Frame();
            session->Frame(kFrame);
        }
        return false;
    }
};

bool InMenu() { return SceneManager::GetActiveScene().name() == "beingUI"; }
bool SoldiersIn() { return FindWidget("EffectParent/skillFriend(Clone)") != nullptr; }

int Runners() {
    int n = 0;
    if (Transform* enemies = GameParentManager::enemyParent.get())
        for (EnemyMove* e : enemies->gameObject()->GetComponentsInChildren<EnemyMove>()) n += e->gameObject()->activeInHierarchy();
    return n;
}

void BM_Tutorial(benchmark::State& state) {
    double wall = 0, sim = 0;
    long frames = 0;
    bool finished = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto play = std::make_unique<Play>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        finished = play->Until(InMenu);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sim += static_cast<double>(play->frames) * kFrame;
        frames = play->frames;
        state.PauseTiming();
        play.reset();
        state.ResumeTiming();
    }
    state.counters["sim_x"] = sim / wall;
    state.counters["sim_s"] = static_cast<double>(frames) * kFrame;
    state.counters["frames"] = static_cast<double>(frames);
    state.SetLabel(finished ? "to the menu" : "unfinished");
}

void BM_TutorialCrowdsWithSoldiers(benchmark::State& state) {
    double wall = 0;
    long frames = 0;
    int runners = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto play = std::make_unique<Play>();
        if (!play->Until(SoldiersIn)) {
            state.SkipWithError("the soldiers never came");
            return;
        }
        runners = Runners();
        state.ResumeTiming();
        const long from = play->frames;
        const auto start = std::chrono::steady_clock::now();
        play->Until([] { return !SoldiersIn(); });
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += play->frames - from;
        state.PauseTiming();
        play.reset();
        state.ResumeTiming();
    }
    state.counters["us/frame"] = frames > 0 ? wall / static_cast<double>(frames) * 1e6 : 0.0;
    state.counters["enemies"] = runners;
}

BENCHMARK(BM_Tutorial)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TutorialCrowdsWithSoldiers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
