/*
 * Sends each line three ways: to stderr if the level and the switch allow it, to every registered
 * sink, and into a bounded history. Only the printing is filtered, so sinks and history also get
 * the lines that are held back. The state is global to the process and has no locking.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Assert.h"

namespace rh {
namespace {

LogLevel InitialLevel() {
    // RINGHOLD_LOG=debug|info|warning|error|off overrides the default (info).
    const char* env = std::getenv("RINGHOLD_LOG");
    if (!env) return LogLevel::Info;
    std::string_view v(env);
    if (v == "debug") return LogLevel::Debug;
    if (v == "warning") return LogLevel::Warning;
    if (v == "error") return LogLevel::Error;
    if (v == "off") return LogLevel::Off;
    // Also the answer for unknown values; the comparison is case-sensitive, so "DEBUG" ends up
    // here.
    return LogLevel::Info;
}

LogLevel g_level = InitialLevel();
bool g_enabled = true;
std::deque<std::string> g_history;
std::vector<LogSink*> g_sinks;

const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string line) {
    // With output switched off and the level at Info, a Warning is held back and an Error still
    // printed. At level Off even errors are not printed.
    bool print = level >= g_level && level != LogLevel::Off && (g_enabled || level >= LogLevel::Error);
    if (print) std::fprintf(stderr, "[%s] %s\n", Prefix(level), line.c_str());
    for (LogSink* sink : g_sinks) sink->Write(level, line);
    // The line is moved from only now, after the sinks have read it.
    g_history.push_back(std::move(line));
    if (g_history.size() > kHistory) g_history.pop_front();
}

void Log::AddSink(LogSink* sink) {
    RH_ASSERT(sink, "Log::AddSink: pass a sink that outlives its registration");
    g_sinks.push_back(sink);
}
// Drops every registration of this sink; an unknown one is ignored.
void Log::RemoveSink(LogSink* sink) { std::erase(g_sinks, sink); }

void Log::SetPrintLevel(LogLevel level) { g_level = level; }
LogLevel Log::PrintLevel() { return g_level; }
void Log::SetEnabled(bool on) { g_enabled = on; }
const std::deque<std::string>& Log::History() { return g_history; }
void Log::ClearHistory() { g_history.clear(); }

bool Log::HistoryContains(std::string_view text) {
    for (const std::string& l : g_history)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace rh
