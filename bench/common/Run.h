#pragma once
// How every benchmark program runs and prints: its figures and nothing else. The game's log lines
// stay quiet below warnings (RINGHOLD_LOG=info shows them), and the machine description that
// Google Benchmark prints first (CPU, caches, load) is left out unless RINGHOLD_BENCH_CONTEXT=1.
// Other output formats (--benchmark_format=json|csv) are printed as the library makes them.
#include <functional>

namespace rh::bench {

// The program's main: the registered benchmarks that the command line selects, then `tearDown`
// (for state the benchmarks kept between repetitions, such as a window). Answers the exit status.
int RunBenchmarks(int argc, char** argv, const std::function<void()>& tearDown = {});

}  // namespace rh::bench
