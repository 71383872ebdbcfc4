// The simulator's bots on stage 1, as `ringhold-sim --stage 0 --bot ... --until battle-end`
// plays it: the fighter wins with every counted enemy killed; the idle bot, who never fires,
// loses, takes the revive and loses again. The same seed plays the same battle twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/shop/ShopContent.h"
#include "engine/ui/UiQuery.h"
#include "game/core/GameDate.h"
#include "game/core/Sys.h"
#include "tests/integration/PlayedBattle.h"

namespace rh {
namespace {

nlohmann::json Play(const std::string& botName, uint32_t seed, int stage = 0, const std::function<void()>& seen = {}) {
    return PlayBattle(botName, seed, stage, seen);
}

TEST(BattleSim, TheBotsPlayStageOne) {
    struct Case {
        const char* bot;
        const char* result;
        bool allKilled;
        int revives;
    };
    const Case cases[] = {{"fighter", "won", true, 0}, {"idle", "lost", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bot);
        const nlohmann::json report = Play(c.bot, 1);
        ASSERT_EQ(report["battles"].size(), 1u);
        const nlohmann::json& b = report["battles"][0];
        EXPECT_EQ(b["stage"], 0);
        EXPECT_EQ(b["result"], c.result);
        EXPECT_EQ(b["killed"] == b["total"], c.allKilled);
        EXPECT_EQ(b["revives"], c.revives);
        EXPECT_GE(b["goldPaid"].get<double>(), 1.0);
        EXPECT_EQ(report, Play(c.bot, 1));   // the same seed, the same battle
    }
}

// Out of grenades, the fighter's bomb press opens the top-up panel, which pauses the battle; the
// bot declines it and the battle goes on to its end.
TEST(BattleSim, TheFighterDeclinesTheGrenadeTopUpAndFightsOn) {
    int shownFrames = 0, grenades = -1;
    bool emptied = false;
    const nlohmann::json report = Play("fighter", 3, 9, [&] {
        GameDate& g = GameDate::Instance();
        if (!emptied && Sys::Instance().fightIsRun) {
            g.DateNumChange(3, -g.date.handboomNum, 0.0);
            emptied = true;
        }
        if (FindWidget(std::string("Canvas/uiParent/") + content::kTopUpPanel)) ++shownFrames;
        grenades = g.date.handboomNum;
    });
    ASSERT_EQ(report["battles"].size(), 1u) << "the battle came to an end";
    EXPECT_GT(shownFrames, 0) << "the bot pressed the bomb with no grenade left";
    EXPECT_LT(shownFrames, 60) << "and closed the offer soon";
    EXPECT_EQ(grenades, 0) << "declined";
}

TEST(BattleSim, AStageIndexPastTheTablePlaysTheLastStage) {
    SessionOptions options;
    options.clockStart = ParseDateTime("2026-01-01 09:00:00");
    GameSession session(options);
    const int played = session.StartStage(1000);
    const int last = static_cast<int>(GameDate::Instance().stages.stageArray.size()) - 1;
    EXPECT_EQ(played, last);
    EXPECT_EQ(GameDate::Instance().date.nowLv, last);
    EXPECT_EQ(Sys::Instance().sceneName, GameDate::Instance().stages.stageArray.back().stageMap);
}

}  // namespace
}  // namespace rh
