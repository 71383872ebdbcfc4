/*
 * Holds the engine's preference store and creates an in-memory one on the first access that finds
 * none; installing another store later drops whatever was kept only in memory.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rh {
namespace {
struct PrefService {
    std::unique_ptr<PrefStore> store;
};
}  // namespace

PrefStore::Report PlayerPrefs::LogReport() {
    return [](const std::string& line) { Log::Error("preferences: {}", line); };
}

void PlayerPrefs::Use(std::unique_ptr<PrefStore> store) { Engine::Get().Service<PrefService>().store = std::move(store); }

PrefStore& PlayerPrefs::Store() {
    auto& s = Engine::Get().Service<PrefService>();
    if (!s.store) s.store = PrefStore::InMemory(LogReport());
    return *s.store;
}

}  // namespace rh
