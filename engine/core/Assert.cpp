#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace rh {

void AssertFailed(std::string_view condition, std::string_view message, std::source_location where) {
    std::string file = where.file_name();
    while (file.starts_with("./") || file.starts_with("../")) file.erase(0, file.find('/') + 1);
    const std::string line = fmt::format("{} (failed: {}, at {}:{})", message, condition, file, where.line());
    // Straight to stderr as well: the log may print nothing at this level.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    Log::SetPrintLevel(LogLevel::Off);   // printed once, above
    Log::Write(LogLevel::Error, line);
    std::abort();
}

}  // namespace rh
