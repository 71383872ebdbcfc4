#pragma once
// The one logging facility. Lines go to stderr at or above the chosen level and are also kept in
// a short history, so that tests can check that a failure was reported without printing it.
// Sinks see every line with its level, whatever is printed: the test harness counts the
// error-level ones, so that a flow that logs an error fails its test.
#include <deque>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace rh {

enum class LogLevel { Debug, Info, Warning, Error, Off };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    static void Write(LogLevel level, std::string line);

    // Lines below `level` are not printed (they are still kept in the history).
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();
    // The game may switch its own log output off (the boot scene does); errors still print.
    static void SetEnabled(bool on);

    // Sinks are not owned; one must be removed before it goes.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

    static const std::deque<std::string>& History();   // newest last, at most kHistory lines
    static bool HistoryContains(std::string_view text);
    static void ClearHistory();
    static constexpr size_t kHistory = 512;
};

}  // namespace rh
