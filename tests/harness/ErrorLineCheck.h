#pragma once
// Fails the running test on error-level log lines. While one lives it collects every error line;
// when it goes it reports each line that no ExpectErrorLine fragment covers, and each expected
// fragment that never came, as a failure of the test. The harness keeps one for its whole life; a
// test that runs the game another way (a GameSession of its own) makes one beside it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace rh {

class ErrorLineCheck : public LogSink {
public:
    ErrorLineCheck();
    ~ErrorLineCheck() override;
    ErrorLineCheck(const ErrorLineCheck&) = delete;
    ErrorLineCheck& operator=(const ErrorLineCheck&) = delete;

    // Lines containing `fragment` are expected: they do not fail the test, and at least one must
    // come before the check goes.
    void ExpectErrorLine(std::string fragment);
    const std::vector<std::string>& lines() const { return lines_; }   // every error line so far

    void Write(LogLevel level, std::string_view line) override;

private:
    bool Expected(std::string_view line) const;

    std::vector<std::string> lines_;
    std::vector<std::string> expected_;
};

}  // namespace rh
