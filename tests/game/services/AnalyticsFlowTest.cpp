// The analytics in the whole game: the boot starts them and the player's folder gets every event
// as a JSON line; a won battle reports the stage just won.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/sim/bots/BattleBots.h"
#include "app/sim/bots/BattleWatch.h"
#include "game/core/GameDate.h"
#include "game/core/SceneFlow.h"
#include "game/core/Sys.h"
#include "game/services/Analytics.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<std::string> Names(size_t from = 0) {
    std::vector<std::string> out;
    const auto& events = Analytics::Get().events();
    for (size_t i = from; i < events.size(); ++i) out.push_back(std::to_string(events[i].service) + ":" + events[i].name);
    return out;
}

TEST(AnalyticsFlow, TheBootStartsTheServicesAndThePlayersFolderKeepsEveryEvent) {
    TempFolder folder;
    {
        HarnessOptions options;
        options.dataDir = folder.path;
        Harness h(options);
        h.Boot();
        h.RunSeconds(1.0);
        EXPECT_EQ(Names(), (std::vector<std::string>{"2:activate_app", "2:app_activated", "1:app_open"}));
        const std::vector<nlohmann::json> lines = Lines(folder.path / GameSession::kAnalyticsFile);
        ASSERT_EQ(lines.size(), Analytics::Get().events().size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], Analytics::Get().events()[i].ToJson());
    }
    // The next run of the game adds to the file.
    HarnessOptions options;
    options.dataDir = folder.path;
    Harness h(options);
    h.Boot();
    h.RunSeconds(1.0);
    EXPECT_EQ(Lines(folder.path / GameSession::kAnalyticsFile).size(), 6u);
}

TEST(AnalyticsFlow, AWinOfStageIndexTwoReportsThatStage) {
    Harness h;
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.ActiveScene() == "teacher" || h.ActiveScene() == "beingUI"; }, 10));
    // The start button of the menu, for stage index 2, with the tutorial done.
    GameDate& game = GameDate::Instance();
    if (game.stages.stageArray.empty()) game.LoadInfor();   // a first run made the record only
    game.date.newHandTeacherNum = 0;
    ASSERT_EQ(flow::OpenStage(2), 2);
    ASSERT_TRUE(h.RunUntilScene(Sys::Instance().sceneName, 5));
    auto bot = sim::MakeFighterBot();
    sim::BattleWatch watch;
    const size_t from = Analytics::Get().events().size();
    for (int f = 0; f < 60 * 120 && !watch.battleEnded(); ++f) {
        bot->Frame();
        h.Step();
        watch.Frame();
    }
    ASSERT_TRUE(watch.battleEnded());
    ASSERT_EQ(watch.battles().front().result, "won");
    EXPECT_EQ(GameDate::Instance().date.nowLv, 3);
    const std::vector<std::string> names = Names(from);
    EXPECT_EQ(names, (std::vector<std::string>{"3:GameWin", "2:Level Achieved", "1:Level Achieved"}));
    const auto& events = Analytics::Get().events();
    for (size_t i = from; i < events.size(); ++i) {
        if (events[i].name == "GameWin") {
            EXPECT_EQ(events[i].parameters["ChapterId"], "2");
        }
        if (events[i].service == 1 || events[i].service == 2) {
            EXPECT_EQ(events[i].parameters["level ID"], 2);
        }
    }
}

}  // namespace
}  // namespace rh
