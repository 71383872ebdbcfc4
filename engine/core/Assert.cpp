#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace rh {

void AssertFailed(std::string_view condition, std::string_view message, SourcePlace where) {
    const std::string line = fmt::format("{} (failed: {}, at {})", message, condition, where.Text());
    // Straight to stderr as well: the log may print nothing at this level.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    Log::SetPrintLevel(LogLevel::Off);   // printed once, above
    Log::Write(LogLevel::Error, line);
    std::abort();
}

}  // namespace rh
