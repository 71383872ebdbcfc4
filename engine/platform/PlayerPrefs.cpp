#include "engine/platform/PlayerPrefs.h"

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

void PlayerPrefs::Use(std::unique_ptr<PrefStore> store) {
    // Rows kept aside are named with the game's date-time, as the game names the records it keeps.
    if (store) store->SetClock([] { return GameClock::Now(); });
    Engine::Get().Service<PrefService>().store = std::move(store);
}

PrefStore& PlayerPrefs::Store() {
    auto& s = Engine::Get().Service<PrefService>();
    if (!s.store) Use(PrefStore::InMemory(LogReport()));
    return *s.store;
}

}  // namespace rh
