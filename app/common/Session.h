#pragma once
// The start-up both front ends share: one engine with the game's content, the player's
// preference store, the clock and the device facts, booted into the first scene.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PrefStore.h"

namespace rh {

// The game's data cannot be used: the message names the file and the field. Front ends print it
// and exit with status 3; nothing in the player's store has been touched.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SessionOptions {
    uint32_t seed = 1;
    std::filesystem::path dataDir;          // the player's folder (prefs.sqlite3); empty: memory
    std::filesystem::path assets;           // folder with Configs/; empty: the built-in default
    std::optional<DateTime> clockStart;     // a simulated clock from here; none: the machine's
    std::string language;                   // "zh" or "en" to override the device language
    bool developerField = false;            // the main menu shows the hero-level field
};

class GameSession {
public:
    // In the player's folder: every analytics event, one JSON object a line (Analytics.h).
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";

    // Makes the engine and checks the data; throws DataError on bad tables or a data folder
    // (options.assets) that is missing, and std::runtime_error when the player's folder cannot be
    // used. With a player's folder, the analytics events are appended to kAnalyticsFile in it.
    explicit GameSession(const SessionOptions& options);
    // The same with the player's store of an earlier session (Close), instead of options.dataDir
    // or a new one in memory.
    GameSession(const SessionOptions& options, std::unique_ptr<PrefStore> store);
    ~GameSession();

    // Ends the game as a phone ends an app that is swiped away: what the store holds now is what
    // the next start finds (nothing the teardown would write), then the engine goes. Answers the
    // store, for the next GameSession of this process. The session is unusable afterwards.
    std::unique_ptr<PrefStore> Close();

    Engine& engine() { return *engine_; }
    // Loads the boot scene; it becomes active at the end of the next frame.
    void Boot();
    // Opens stage `index` (0-based) as the main menu's start button does (flow::OpenStage):
    // Date::nowLv and Sys::sceneName name the stage and its battle scene, the record is saved, and
    // the loading scene opens (at the end of the next frame) and loads the battle. An index past
    // the stage table plays the last stage and says so in a warning; a first-run record counts its
    // battle tutorial as done, since a player only reaches the stages after it. The analytics
    // start as at boot. Answers the stage index played.
    int StartStage(int index);
    void Frame(float seconds) { engine_->Frame(seconds); }

    // The default player folder of the desktop game: $XDG_DATA_HOME/ringhold or
    // ~/.local/share/ringhold.
    static std::filesystem::path DefaultDataDir();

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace rh
