// Ten minutes of automatic merging on a full board, headless: the period is granted through the
// board's own buttons, and a player who keeps the board full buys a hero whenever a cell is free
// (once a simulated second), so the routine always has pairs to drag. The counter sim_x is
// simulated seconds per wall second; merges counts the merges of one period. Making the session
// and opening the board are not timed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/roster/BoardSetup.h"
#include "content/roster/RosterContent.h"
#include "engine/ui/UiQuery.h"

namespace {
using namespace rh;

constexpr long kPeriodFrames = 60L * 600;   // the ten minutes of one grant

void Press(GameSession& session, const std::string& path) {
    PressWidget(path, [&session] { session.Frame(bench::kBoardFrame); });
}

void BM_AutoMergeTenMinutes(benchmark::State& state) {
    double simSeconds = 0.0, wallSeconds = 0.0;
    long merges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SessionOptions options;
        options.clockStart = ParseDateTime("2026-01-01 09:00:00");
        auto session = std::make_unique<GameSession>(options);
        UpLvPanel* panel = bench::OpenFullBoard(*session);
        if (!panel) {
            state.SkipWithError("the menu never opened");
            return;
        }
        const std::string root = WidgetPath(panel->gameObject()) + "/";
        Press(*session, root + content::kBoardAutoButton);
        for (int i = 0; i < 30; ++i) session->Frame(bench::kBoardFrame);   // the offer pops in
        Press(*session, root + content::kAutoAccept);
        for (int i = 0; i < 3; ++i) session->Frame(bench::kBoardFrame);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        long bought = 0;
        for (long f = 0; f < kPeriodFrames; ++f) {
            if (f % 60 == 0 && panel->gridInfors.gridList.size() < 12) {
                panel->HeroBorn();
                ++bought;
            }
            session->Frame(bench::kBoardFrame);
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simSeconds += static_cast<double>(kPeriodFrames) * bench::kBoardFrame;
        merges = 12 + bought - static_cast<long>(panel->gridInfors.gridList.size());

        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["sim_x"] = simSeconds / wallSeconds;
    state.counters["merges"] = static_cast<double>(merges);
}

BENCHMARK(BM_AutoMergeTenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
