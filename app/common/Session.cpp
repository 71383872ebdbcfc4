#include "app/common/Session.h"

#include <cstdlib>
#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "app/common/Keys.h"
#include "content/Content.h"
#include "content/battle/Scenes.h"
#include "content/cards/CardsContent.h"
#include "content/menu/MenuContent.h"
#include "content/roster/RosterContent.h"
#include "content/tutorial/TutorialContent.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ConfigTables.h"
#include "game/core/GameDate.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SceneFlow.h"
#include "game/core/TableChecks.h"
#include "game/services/AnalyseSDK.h"
#include "game/services/Analytics.h"

namespace rh {

// Appends every analytics event the services accept to `file`, one JSON object a line, written
// out as it happens (a crash loses none). A file that cannot be written is reported once and the
// game plays on: analytics never hold up the game.
static void AppendAnalyticsTo(const std::filesystem::path& file) {
    auto out = std::make_shared<std::ofstream>(file, std::ios::app);
    auto reported = std::make_shared<bool>(false);
    Analytics::Get().SetListener([out, reported, file](const AnalyticsEvent& e) {
        *out << e.ToJson().dump() << '\n';
        out->flush();
        if (!*out && !*reported) {
            *reported = true;
            Log::Warning("analytics: {} cannot be written; events are kept in memory only", file.string());
        }
    });
}

// Only the exact overrides count; other values fall through to the locale variables, in POSIX
// order of priority. An empty variable is passed over like an unset one.
static std::string DeviceLanguage(const std::string& override) {
    if (override == "zh") return "ChineseSimplified";
    if (override == "en") return "English";
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return SystemLanguageFromLocale(v);
    return "English";
}

GameSession::GameSession(const SessionOptions& options) : GameSession(options, nullptr) {}

GameSession::GameSession(const SessionOptions& options, std::unique_ptr<PrefStore> store) {
    engine_ = std::make_unique<Engine>(EngineOptions{options.seed});
    if (!options.assets.empty()) {
        // One message for a folder that is not there, rather than one per table it should hold.
        std::error_code ec;
        if (!std::filesystem::is_directory(options.assets, ec))
            throw DataError(fmt::format("the data folder \"{}\" does not exist or is not a folder", options.assets.string()));
        if (!std::filesystem::is_directory(options.assets / "Configs", ec))
            throw DataError(fmt::format("the data folder \"{}\" holds no Configs folder (the game's tables)", options.assets.string()));
        Resources::SetDataFolder(options.assets);
    }
    // The tables are checked before the player's store is opened, so bad data touches nothing.
    try {
        RequireConfigTables();
    } catch (const TableError& e) {
        throw DataError(e.what());
    }

    if (store) PlayerPrefs::Use(std::move(store));
    else if (options.dataDir.empty()) PlayerPrefs::Use(PrefStore::InMemory(PlayerPrefs::LogReport()));
    else PlayerPrefs::Use(PrefStore::OpenFolder(options.dataDir, PlayerPrefs::LogReport()));
    if (!options.dataDir.empty()) AppendAnalyticsTo(options.dataDir / kAnalyticsFile);

    if (options.clockStart) GameClock::UseSimulated(*options.clockStart);

    Application::systemLanguage = DeviceLanguage(options.language);
    Application::persistentDataPath = options.dataDir.string();
    Application::streamingAssetsPath = (Resources::DataFolder() / "StreamingAssets").string();

    content::ShowDeveloperField(options.developerField);
    content::RegisterAll();
    PlayerSettings::Get().Apply();   // the player's palette, text size and volumes, before anything shows
    InstallKeys(DefaultKeys());      // a front end may read the player's own over them

    // What the tables name must exist in the content (battle scenes, templates, pictures).
    std::vector<std::string> problems;
    if (std::optional<ConfigTables> tables = LoadAllTables(problems)) {
        problems = content::CheckBattleContent(*tables);
        for (std::string& p : content::CheckRosterContent(*tables)) problems.push_back(std::move(p));
        for (std::string& p : content::CheckCardContent(*tables)) problems.push_back(std::move(p));
        for (std::string& p : content::CheckTutorialContent(*tables)) problems.push_back(std::move(p));
    }
    if (!problems.empty()) throw DataError(JoinProblems(problems));
}

GameSession::~GameSession() = default;

std::unique_ptr<PrefStore> GameSession::Close() {
    std::unique_ptr<PrefStore> store = PlayerPrefs::Release();
    engine_.reset();
    return store;
}

void GameSession::Boot() { SceneManager::LoadScene("beginLogo"); }

int GameSession::StartStage(int index) {
    GameDate& game = GameDate::Instance();
    // A first run only makes the record on that first access; reading it back loads the tables.
    if (game.stages.stageArray.empty()) game.LoadInfor();
    if (game.stages.stageArray.empty()) throw DataError("Configs/Stages: stageArray: no stage to play");
    Date& date = game.date;
    if (date.newHandTeacherNum > 0.0f && date.newHandTeacherNum < 6.0f) date.newHandTeacherNum = 0.0f;
    AnalyseSDK::Instance();   // the analytics the skipped boot scene would have started
    const int last = static_cast<int>(game.stages.stageArray.size()) - 1;
    if (index > last)
        Log::Warning("stage index {} is past the last stage (index {}, shown as stage {}): the last stage is played", index, last, last + 1);
    return flow::OpenStage(index);
}

std::filesystem::path GameSession::DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "ringhold";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/ringhold";
    // A relative path, so without either variable the folder depends on the working directory.
    return "ringhold-data";
}

}  // namespace rh
