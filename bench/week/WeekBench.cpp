// A simulated week of the whole game: the player bot from a fresh store, seven days of four
// sessions of 15 minutes, four hours apart, with the game closed between them (the store kept in
// memory). One play is one week, so each figure is one week's: its wall time, sim_x (simulated
// seconds per wall second), the battles it fought and the stage it reached. peak_MB is the
// process's peak resident memory so far. A slower battle, menu or bot shows here first.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#include "app/sim/bots/Campaign.h"

namespace {
using namespace rh;

void BM_Week(benchmark::State& state) {
    sim::CampaignOptions options;
    options.days = 7;
    options.start = *ParseDateTime("2026-01-01 09:00:00");
    double simSeconds = 0, wallSeconds = 0;
    size_t battles = 0;
    int stage = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const sim::CampaignResult r = sim::RunCampaign(options);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.stuck) {
            state.SkipWithError(sim::Describe(*r.stuck).c_str());
            return;
        }
        simSeconds += r.simSeconds;
        battles = r.battles.size();
        stage = r.sessions.empty() ? 0 : r.sessions.back().stage;
    }
    state.counters["sim_x"] = simSeconds / wallSeconds;
    state.counters["battles"] = static_cast<double>(battles);
    state.counters["stage"] = stage;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_Week)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
