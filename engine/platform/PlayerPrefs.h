#pragma once
// The game's key-value preferences, over the engine's PrefStore (a SQLite file in the player's
// data folder, or memory). Without an installed store the engine keeps one in memory.
// Problems the store reports (a corrupt file moved aside, a failed write) go to the log.
//
// Crash tests: with RINGHOLD_PREFS_JOURNAL_FD=N in the environment, every write is told on file
// descriptor N as one line "B<TAB>key<TAB>hash" before it is made and "A<TAB>key<TAB>hash" once it
// is durable, hash being JournalHash of the store's rendering of the value (PrefStore::WriteObserver).
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/PrefStore.h"

namespace rh {

class PlayerPrefs {
public:
    static void Use(std::unique_ptr<PrefStore> store);
    // Takes the store back from the engine (a later use makes a new one in memory), so that a
    // store in memory can outlive its engine: the simulator's sessions close the game between them.
    static std::unique_ptr<PrefStore> Release();
    static PrefStore& Store();

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static std::string GetString(std::string_view key, std::string_view fallback = "") { return Store().GetString(key, fallback); }
    static int GetInt(std::string_view key, int fallback = 0) { return Store().GetInt(key, fallback); }
    static float GetFloat(std::string_view key, float fallback = 0.0f) { return Store().GetFloat(key, fallback); }
    static bool SetString(std::string_view key, std::string_view value, PrefStore::Sync sync = PrefStore::Sync::Synced) {
        return Store().SetString(key, value, sync);
    }
    static bool SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() {}   // every set is already on disk when it returns

    // The report callback that sends the store's problems to the log.
    static PrefStore::Report LogReport();
    // FNV-1a, 64 bits, of a rendered value, as hex: what the journal lines carry.
    static std::string JournalHash(std::string_view value);
};

}  // namespace rh
