// The analytics in the whole game: the boot starts them and the player's folder gets every event
// as a JSON line; a won battle reports the stage just won.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/sim/bots/BattleWatch.h"
#include "game/services/Analytics.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/harness/Harness.h"
#include "tests/integration/PlayedBattle.h"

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
    // What the battle reported: everything but the services' own start-up events.
    std::vector<AnalyticsEvent> reported;
    const nlohmann::json report = PlayBattle("fighter", 1, 2, {}, [&](const sim::BattleWatch&) {
        for (const AnalyticsEvent& e : Analytics::Get().events())
            if (e.name != "activate_app" && e.name != "app_activated" && e.name != "app_open") reported.push_back(e);
    });
    ASSERT_EQ(report["battles"][0]["result"], "won");
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : reported) names.push_back(std::to_string(e.service) + ":" + e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"3:GameWin", "2:Level Achieved", "1:Level Achieved"}));
    for (const AnalyticsEvent& e : reported) {
        if (e.name == "GameWin") {
            EXPECT_EQ(e.parameters["ChapterId"], "2");
        } else {
            EXPECT_EQ(e.parameters["level ID"], 2);
        }
    }
}

}  // namespace
}  // namespace rh
