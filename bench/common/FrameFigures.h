#pragma once
// What the frame benchmarks of the desktop front end share: each repetition times one frame, and
// the aggregates report its median, its 99th percentile and the painter's figures of the last one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/Desktop.h"
#include "bench/common/Run.h"

namespace rh::bench {

// The window every frame benchmark draws in: the game's 540x960 portrait on `renderer`, silent.
inline desktop::DesktopOptions BenchWindow(const std::string& renderer) {
    desktop::DesktopOptions o;
    o.window.width = 540;
    o.window.height = 960;
    o.window.renderer = renderer;
    o.sound = false;
    return o;
}

inline double Percentile99(const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0.0 : s[std::min(s.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(s.size()))) - 1)];
}

// `frames` repetitions of one timed frame each, reported as median, p99 and maximum in ms.
inline void FramesOf(benchmark::internal::Benchmark* b, int frames) {
    b->Iterations(1)
        ->Repetitions(frames)
        ->UseManualTime()
        ->ComputeStatistics("p99", Percentile99)
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

// The painter's and the scene view's figures of the last frame, and the renderer's name.
inline void ReportPainter(benchmark::State& state, desktop::Desktop& d) {
    const desktop::PainterStats& p = d.painter().stats();
    state.counters["batches"] = static_cast<double>(p.batches);
    state.counters["triangles"] = static_cast<double>(p.triangles);
    state.counters["pixels_drawn"] = p.area;
    state.counters["pictures_made"] = static_cast<double>(p.rasterised + p.textsRendered);
    state.counters["raster_ms"] = p.rasterMs;
    state.counters["build_ms"] = d.view().stats().buildMs;
    state.counters["paint_ms"] = d.view().stats().paintMs;
    state.SetLabel(d.window().rendererName());
}

// The program's main: the registered benchmarks, then `tearDown` (which drops the window and
// engine the benchmarks kept between repetitions).
inline int RunFrameBenchmarks(int argc, char** argv, const std::function<void()>& tearDown) {
    return RunBenchmarks(argc, argv, tearDown);
}

}  // namespace rh::bench
