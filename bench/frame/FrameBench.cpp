// Cost of one engine frame in a busy scene: 10,000 live components with an Update that does a
// little work, 1,000 timed sequences that wake every 0.1 s, and 1,000 running tweens. The
// counter ns/component is the whole frame's time divided by the 10,000 components; the
// smaller cases show which part costs what.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {
extern long long g_benchAllocations;   // counted in Allocations.cpp
}

namespace {
using namespace rh;

constexpr int kComponents = 10000;
constexpr int kCoroutines = 1000;
constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

class Drifter : public Component {
public:
    float x = 0.0f;
    float speed = 1.0f;
    void Update() override { x += speed * Time::deltaTime; }

    Co Blink() {
        for (;;) {
            ++blinks;
            co_await WaitForSeconds(0.1f);
        }
    }
    int blinks = 0;
};

void Frame(benchmark::State& state, bool coroutines, bool tweens) {
    Engine engine;
    std::vector<Drifter*> drifters;
    drifters.reserve(kComponents);
    for (int i = 0; i < kComponents; ++i) {
        auto* d = GameObject::Create("drifter")->AddComponent<Drifter>();
        d->speed = 1.0f + static_cast<float>(i % 7);
        drifters.push_back(d);
    }
    for (int i = 0; coroutines && i < kCoroutines; ++i) {
        Drifter* d = drifters[static_cast<size_t>(i) * 10];
        d->StartCoroutine(d->Blink());
    }
    for (int i = 0; tweens && i < kTweens; ++i)
        Tween::Move(drifters[static_cast<size_t>(i) * 10 + 5]->transform(), {100.0f, 0, static_cast<float>(i)}, 1.0e6f)
            .SetEase(Ease::InOutCubic);
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);   // Start has run, every list is settled

    const long long allocationsBefore = g_benchAllocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Frame(kFrame);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns/component"] =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / frames / kComponents;
    state.counters["allocs/frame"] = static_cast<double>(g_benchAllocations - allocationsBefore) / frames;
    benchmark::DoNotOptimize(drifters.front()->x);
}

void BM_FrameComponentsOnly(benchmark::State& s) { Frame(s, false, false); }
void BM_FrameWithCoroutines(benchmark::State& s) { Frame(s, true, false); }
void BM_FrameWithTweens(benchmark::State& s) { Frame(s, false, true); }
void BM_FrameFull(benchmark::State& s) { Frame(s, true, true); }

}  // namespace

BENCHMARK(BM_FrameComponentsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithCoroutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFull)->Unit(benchmark::kMicrosecond);
