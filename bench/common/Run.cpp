/*
 * Picks a reporter from the environment and the command line, runs the selected benchmarks through
 * it, then tears down and turns the outcome into an exit status. The flags are searched by prefix,
 * and a custom console reporter is passed only when neither a format flag nor the context variable
 * asks otherwise.
 */
#include "bench/common/Run.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"

namespace rh::bench {
namespace {

// The console table without the machine description above it.
class FiguresOnly : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    // Sets the state that the inherited table printing relies on: column width, header still due,
    // no earlier counters. Returning false would stop the run.
    bool ReportContext(const Context& context) override {
        name_field_width_ = context.name_field_width;
        printed_header_ = false;
        prev_counters_.clear();
        return true;
    }
};

bool AskedFor(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

}  // namespace

int RunBenchmarks(int argc, char** argv, const std::function<void()>& tearDown) {
    if (!std::getenv("RINGHOLD_LOG")) Log::SetPrintLevel(LogLevel::Warning);
    const char* context = std::getenv("RINGHOLD_BENCH_CONTEXT");
    // Looked up before Initialize, which removes the flags it recognises from argv.
    const bool plain = !(context && std::strcmp(context, "1") == 0) && !AskedFor(argc, argv, "--benchmark_format=");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::unique_ptr<benchmark::BenchmarkReporter> reporter;
    if (plain) {
        const bool color = isatty(STDOUT_FILENO) && !AskedFor(argc, argv, "--benchmark_color=false");
        const bool tabular = AskedFor(argc, argv, "--benchmark_counters_tabular=true");
        reporter = std::make_unique<FiguresOnly>(static_cast<benchmark::ConsoleReporter::OutputOptions>(
            (color ? benchmark::ConsoleReporter::OO_Color : 0) | (tabular ? benchmark::ConsoleReporter::OO_Tabular : 0)));
    }
    // Without a reporter of ours, the library picks one from its flags.
    const size_t ran = reporter ? benchmark::RunSpecifiedBenchmarks(reporter.get()) : benchmark::RunSpecifiedBenchmarks();
    if (tearDown) tearDown();
    benchmark::Shutdown();
    // A filter that matches nothing gives status 1.
    return ran > 0 ? 0 : 1;
}

}  // namespace rh::bench
