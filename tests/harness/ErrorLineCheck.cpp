/*
 * Collects error lines from construction on and judges them only in the destructor, so a fragment
 * may be announced before or after its line is logged.
 */
#include "tests/harness/ErrorLineCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rh {

ErrorLineCheck::ErrorLineCheck() { Log::AddSink(this); }

ErrorLineCheck::~ErrorLineCheck() {
    // Leaves the log first, so that nothing logged during the verdict can grow lines_ while the
    // loop walks it.
    Log::RemoveSink(this);
    for (const std::string& line : lines_)
        if (!Expected(line)) ADD_FAILURE() << "error logged while the game ran: " << line;
    for (const std::string& f : expected_)
        if (std::none_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(f) != std::string::npos; }))
            ADD_FAILURE() << "expected an error line containing \"" << f << "\"; none came";
}

void ErrorLineCheck::ExpectErrorLine(std::string fragment) { expected_.push_back(std::move(fragment)); }

void ErrorLineCheck::Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) lines_.emplace_back(line);
}

// One matching fragment is enough, and it may cover several lines.
bool ErrorLineCheck::Expected(std::string_view line) const {
    return std::any_of(expected_.begin(), expected_.end(), [&](const std::string& f) { return line.find(f) != std::string_view::npos; });
}

}  // namespace rh
