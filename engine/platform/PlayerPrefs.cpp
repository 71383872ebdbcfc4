#include "engine/platform/PlayerPrefs.h"

#include <cstdlib>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/GameClock.h"

namespace rh {
namespace {
struct PrefService {
    std::unique_ptr<PrefStore> store;
};
}  // namespace

PrefStore::Report PlayerPrefs::LogReport() {
    return [](const std::string& line) { Log::Error("preferences: {}", line); };
}

std::string PlayerPrefs::JournalHash(std::string_view value) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : value) h = (h ^ c) * 1099511628211ull;
    return fmt::format("{:016x}", h);
}

void PlayerPrefs::Use(std::unique_ptr<PrefStore> store) {
    // Rows kept aside are named with the game's date-time, as the game names the records it keeps.
    if (store) store->SetClock([] { return GameClock::Now(); });
    if (const char* fd = std::getenv("RINGHOLD_PREFS_JOURNAL_FD"); store && fd && *fd) {
        const int out = std::atoi(fd);
        store->SetWriteObserver([out](std::string_view key, const std::string& value, bool done) {
            // One write(2) per line: a line is whole even when the process is killed right after.
            const std::string line = fmt::format("{}\t{}\t{}\n", done ? 'A' : 'B', key, JournalHash(value));
            [[maybe_unused]] ssize_t n = ::write(out, line.data(), line.size());
        });
    }
    Engine::Get().Service<PrefService>().store = std::move(store);
}

std::unique_ptr<PrefStore> PlayerPrefs::Release() { return std::move(Engine::Get().Service<PrefService>().store); }

PrefStore& PlayerPrefs::Store() {
    auto& s = Engine::Get().Service<PrefService>();
    if (!s.store) Use(PrefStore::InMemory(LogReport()));
    return *s.store;
}

}  // namespace rh
