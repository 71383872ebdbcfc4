// The player bot through the real game, as the simulator runs it: its first minutes from a fresh
// store (the tutorial's battle and the menu lessons, the sign-in, the shop, the merge board,
// battles), a panel it cannot
// leave (it stops and says where it is), and short days of sessions: the store goes from one
// session to the next with the game closed between them, and a seed plays the same days again.
#include <gtest/gtest.h>

#include <string>

#include "app/sim/bots/Campaign.h"
#include "app/sim/bots/Eyes.h"
#include "app/sim/bots/PlayerBot.h"
#include "content/menu/MenuContent.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "tests/harness/ErrorLineCheck.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

using sim::PlayerBot;
using sim::PlayerMind;

// Plays `seconds` with the bot's hands before each frame; false when the bot stopped stuck.
bool Play(Harness& h, PlayerBot& bot, double seconds) {
    for (long f = 0; f < static_cast<long>(seconds * 60); ++f) {
        bot.Frame();
        if (bot.stuck()) return false;
        h.Step();
    }
    return true;
}

// Plays until the whole tutorial is over (its battle and the menu lessons) and the home view is
// back, at most `seconds`; false when the bot stopped stuck or the time ran out.
bool PlayTheTutorial(Harness& h, PlayerBot& bot, double seconds) {
    for (long f = 0; f < static_cast<long>(seconds * 60); ++f) {
        bot.Frame();
        if (bot.stuck()) return false;
        h.Step();
        if (GameDate::Instance().date.newHandTeacherNum == 0.0f && h.ActiveScene() == "beingUI" && h.Find(content::kMenuStartButton) &&
            sim::OpenPanels().empty())
            return true;
    }
    return false;
}

TEST(PlayerBot, FirstMinutesFromAFreshStore) {
    Harness h;
    h.Boot();
    PlayerMind mind(1);
    PlayerBot bot(mind);
    ASSERT_TRUE(PlayTheTutorial(h, bot, 600)) << (bot.stuck() ? sim::Describe(*bot.stuck()) : "the tutorial is not over");
    ASSERT_TRUE(Play(h, bot, 120)) << sim::Describe(*bot.stuck());   // a battle or two: the sign-in opens as the menu does
    const Date& d = GameDate::Instance().date;
    EXPECT_EQ(PlayerPrefs::GetInt(KeepString::signNumStr), 1);   // the day's sign-in claimed
    EXPECT_GE(PlayerPrefs::GetInt(GameClock::TodayText() + std::string(KeepString::shopStr) + "1"), 1);   // the free gold
    EXPECT_GE(d.maxLv, 3);                  // battles won, the furthest stage played each time
    EXPECT_GE(d.maxHeroLv, 1);              // heroes bought and merged
}

TEST(PlayerBot, StopsOnAPanelItCannotLeave) {
    Harness h;
    h.Boot();
    PlayerMind mind(1);
    PlayerBot bot(mind);
    // The tutorial over and back on the home view, then the settings opened under the bot's
    // hands: a panel it has no errand for, which covers the home tab.
    ASSERT_TRUE(PlayTheTutorial(h, bot, 600));
    ASSERT_TRUE(h.Press(content::kMenuSettingsButton).ok);
    EXPECT_FALSE(Play(h, bot, 90));
    ASSERT_NE(bot.stuck(), nullptr);
    const sim::StuckReport& r = *bot.stuck();
    EXPECT_EQ(r.scene, "beingUI");
    EXPECT_NE(std::find(r.panels.begin(), r.panels.end(), content::kSetPanel), r.panels.end()) << sim::Describe(r);
    EXPECT_NE(r.why.find("home"), std::string::npos) << r.why;
    EXPECT_EQ(r.lastPressedNow, std::string("covered by \"") + content::kSetPanel + "\"") << sim::Describe(r);
}

sim::CampaignOptions ShortDays(double minutes) {
    sim::CampaignOptions o;
    o.days = 1;
    o.sessionsPerDay = 2;
    o.sessionMinutes = minutes;
    o.start = *ParseDateTime("2026-01-01 09:00:00");
    return o;
}

TEST(Campaign, SessionsHandTheStoreOn) {
    ErrorLineCheck errors;
    const sim::CampaignResult r = sim::RunCampaign(ShortDays(8));   // the tutorial takes the first two minutes
    ASSERT_FALSE(r.stuck) << sim::Describe(*r.stuck);
    ASSERT_EQ(r.sessions.size(), 2u);
    const sim::SessionLog &first = r.sessions[0], &second = r.sessions[1];
    EXPECT_EQ(second.clock, "2026-01-01 13:00:00");
    EXPECT_GT(first.stage, 1);
    EXPECT_GT(second.stage, first.stage);         // the second session goes on from the first
    EXPECT_GE(second.bestHero, first.bestHero);
    EXPECT_GT(first.earned.count("sign-in"), 0u);  // once a day: not again in the second
    EXPECT_EQ(second.earned.count("sign-in"), 0u);
    EXPECT_GT(second.earned.count("shop"), 0u);    // four hours later the free offers are back
    EXPECT_GT(first.spent.at("heroes"), 0);
    EXPECT_GE(second.playMinutes, 16);
}

TEST(Campaign, ASeedPlaysTheSameDaysAgain) {
    ErrorLineCheck errors;
    const nlohmann::json once = sim::ToJson(sim::RunCampaign(ShortDays(2)));
    const nlohmann::json again = sim::ToJson(sim::RunCampaign(ShortDays(2)));
    EXPECT_EQ(once.dump(), again.dump());
}

}  // namespace
}  // namespace rh
