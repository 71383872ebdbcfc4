// The idle panel in the menu scene with the game's content: the squad checked against the board
// at each showing and changed in the squad dialog, the rates, the time accrued with the chest
// and the collect dialog, collecting once and twice, and bad records.
#include "tests/game/idle/IdleFixture.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/core/StrUtil.h"

namespace rh::test {
namespace {

class IdlePanel : public IdleTest {
protected:
    // The names of the four portrait pictures (a level, or the free slot's name).
    std::vector<std::string> Portraits() const {
        std::vector<std::string> names;
        for (int i = 0; i < 4; ++i) names.push_back(h.Find(content::IdlePortraitSlot(i))->transform()->GetChild(2)->gameObject()->name);
        return names;
    }
    std::vector<bool> Markers(int tiles) const {
        std::vector<bool> on;
        for (int i = 0; i < tiles; ++i) on.push_back(Shown(content::IdleTileMarker(i)));
        return on;
    }
    void PressOk(const std::string& path) { ASSERT_TRUE(h.Press(path).ok) << path; }
    // The squad dialog opened, its card grown in.
    void OpenSquadDialog() {
        PressOk(content::kIdleSquadButton);
        h.RunSeconds(0.5);
    }
};

// Tiles sorted highest first, one squad place per tile, the best hero in the squad; what the
// panel shows is stored and handed to the fight.
TEST_F(IdlePanel, EachShowingChecksTheSquadAgainstTheBoard) {
    StoreBoard({2, 5, 0, 2});
    OpenIdle(Record([](Date& d) {
        d.maxHeroLv = 5;
        d.hangUpHeroList = {2, 7, 2};   // no tile of level 7
    }));
    EXPECT_EQ(panel()->chooseHeroIds, (std::vector<int32_t>{2, 2, 5}));
    EXPECT_EQ(TextAt(content::kIdleSquadText), "3/4");
    EXPECT_EQ(sys().upHeroNum, 3);
    EXPECT_EQ(Stored().hangUpHeroList, (std::vector<int32_t>{2, 2, 5}));
    EXPECT_EQ(Portraits(), (std::vector<std::string>{"2", "2", "5", HangUpPanel::kFreeSlot}));
    // The dialog's tiles: levels 6, 3, 3, 1 shown, the three squad heroes marked, the rest hidden.
    EXPECT_EQ(TextAt(content::IdleTile(0) + "/lvText"), "LV.6");
    EXPECT_EQ(TextAt(content::IdleTile(1) + "/lvText"), "LV.3");
    EXPECT_EQ(TextAt(content::IdleTile(3) + "/lvText"), "LV.1");
    EXPECT_FALSE(h.Find(content::IdleTile(4), true)->activeSelf());
    OpenSquadDialog();
    EXPECT_EQ(Markers(4), (std::vector<bool>{true, true, true, false}));
    // The dialog covers the whole menu, its tabs and top bar too.
    EXPECT_EQ(static_cast<RectTransform*>(h.Find(content::kIdleTeamPanel)->transform())->worldRect(), Rect(0, 0, 1080, 1920));
    // The fight takes the squad, then opens.
    EXPECT_EQ(HeardOf({msg::kIdleHeroesOpen, msg::kIdlePanelOpen}), (std::vector<std::string>{"挂机英雄打开", "挂机界面打开"}));
    EXPECT_TRUE(Last(msg::kIdleHeroesOpen).flag);
    EXPECT_EQ(Last(msg::kIdleHeroesOpen).list, (std::vector<int32_t>{2, 2, 5}));
    EXPECT_TRUE(Shown(content::kIdleFightView));
    EXPECT_EQ(fight()->chooseHeroObj.size(), 3u);
}

TEST_F(IdlePanel, TheBestHeroTakesTheHighestPlaceOfAFullSquad) {
    StoreBoard({1, 3, 4, 6, 8});
    OpenIdle(Record([](Date& d) {
        d.maxHeroLv = 8;
        d.hangUpHeroList = {6, 1, 4, 3};
    }));
    EXPECT_EQ(panel()->chooseHeroIds, (std::vector<int32_t>{1, 3, 4, 8}));
    EXPECT_EQ(Stored().hangUpHeroList, (std::vector<int32_t>{1, 3, 4, 8}));
}

// During the idle lesson the player picks the first hero himself: an empty squad shows no model
// and starts no fight.
TEST_F(IdlePanel, TheLessonLeavesAnEmptySquadEmpty) {
    StoreBoard({0, 2});
    OpenIdle(Record([](Date& d) { d.newHandTeacherNum = 9; }));
    EXPECT_TRUE(panel()->chooseHeroIds.empty());
    EXPECT_EQ(TextAt(content::kIdleSquadText), "0/4");
    EXPECT_EQ(sys().upHeroNum, 0);
    EXPECT_EQ(HeardCount(msg::kIdleHeroesOpen) + HeardCount(msg::kIdlePanelOpen), 0);
    EXPECT_FALSE(Shown(content::kIdleFightView));
    EXPECT_EQ(Portraits(), std::vector<std::string>(4, HangUpPanel::kFreeSlot));
}

// A board that cannot be read shows the best hero alone and leaves the stored squad as it was;
// one warning names the key.
TEST_F(IdlePanel, AnUnreadableBoardDoesNotOverwriteTheStoredSquad) {
    PlayerPrefs::SetString(KeepString::gridInforStr, "{\"gridList\": [{\"gridNum\": 0,");
    OpenIdle(Record([](Date& d) { d.hangUpHeroList = {1, 0}; }));
    EXPECT_EQ(panel()->chooseHeroIds, (std::vector<int32_t>{2}));
    EXPECT_EQ(Stored().hangUpHeroList, (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(Log::HistoryContains("preference \"gridInforString\" cannot be read"));
    EXPECT_FALSE(h.Find(content::IdleTile(0), true)->activeSelf());
}

// Pressing tiles takes heroes in and out: one picture and one entry per press, the best hero
// stays, a fifth finds no place; confirming tells the fight whether the squad changed.
TEST_F(IdlePanel, TheSquadDialogChangesTheSquad) {
    StoreBoard({2, 2, 1, 0, 0});   // shown as 3, 3, 2, 1, 1
    OpenIdle(Record([](Date& d) { d.hangUpHeroList = {2, 2}; }));
    ASSERT_EQ(panel()->chooseHeroIds, (std::vector<int32_t>{2, 2}));
    OpenSquadDialog();
    // The best hero (level 3, index 2) cannot leave while it is the best: both tiles of level 3
    // say so.
    PressOk(content::IdleTile(1));
    EXPECT_EQ(Notice(), StrUtil::GetText("最大等级无法切换！"));
    EXPECT_EQ(panel()->chooseHeroIds.size(), 2u);
    // Three more fill the squad; the fourth finds no free picture.
    for (int tile : {2, 3, 4}) PressOk(content::IdleTile(tile));
    EXPECT_EQ(panel()->chooseHeroIds, (std::vector<int32_t>{2, 2, 1, 0}));
    EXPECT_EQ(Markers(5), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(TextAt(content::kIdleSquadText), "4/4");
    EXPECT_EQ(Portraits(), (std::vector<std::string>{"2", "2", "1", "0"}));
    // Out goes the level-1 hero (index 0): one of the two tiles of that level is taken.
    PressOk(content::IdleTile(3));
    EXPECT_EQ(panel()->chooseHeroIds, (std::vector<int32_t>{2, 2, 1}));
    EXPECT_EQ(Portraits(), (std::vector<std::string>{"2", "2", "1", HangUpPanel::kFreeSlot}));
    EXPECT_EQ(sys().upHeroNum, 3);
    PressOk(content::kIdleTeamConfirm);
    h.Step(2);
    EXPECT_FALSE(Shown(content::kIdleTeamPanel));
    EXPECT_TRUE(Last(msg::kIdleHeroesOpen).flag);
    EXPECT_EQ(Stored().hangUpHeroList, (std::vector<int32_t>{2, 2, 1}));
    EXPECT_EQ(fight()->chooseHeroIds, (std::vector<int32_t>{2, 2, 1}));
    // Opened and confirmed without a change.
    OpenSquadDialog();
    PressOk(content::kIdleTeamConfirm);
    h.Step(2);
    EXPECT_FALSE(Last(msg::kIdleHeroesOpen).flag);
}

// The rates follow the squad and the furthest stage; the time accrued follows the stored time of
// the last collection; the chest and the collect dialog follow the time at each recount.
TEST_F(IdlePanel, WhatTheTimeSinceTheLastCollectionShows) {
    struct Case {
        const char* name;
        std::string stored;            // Date::hangUpGetAwardTime; the clock stands at 09:00:00
        const char* time;              // the time accrued as shown
        const char* chest;             // the chest message of the showing ("" none)
        bool canGet;
        const char* gold;              // what the collect dialog says it pays
        bool restamped;                // the stored time is now
    };
    const Case cases[] = {
        {"first opening", "", "00:00", "", false, "0", true},
        {"9 minutes 59", "2026-01-01 08:50:01", "00:09:59", "箱子关闭", false, "36", false},
        {"10 minutes", "2026-01-01 08:50:00", "00:10:00", "箱子半开", true, "40", false},
        {"10 minutes 59: whole minutes", "2026-01-01 08:49:01", "00:10:59", "箱子半开", true, "40", false},
        {"an hour", "2026-01-01 08:00:00", "01:00:00", "箱子全开", true, "240", false},
        {"three hours: two are paid", "2026-01-01 06:00:00", "02:00:00", "箱子全开", true, "480", false},
        {"the clock set back", "2026-01-01 10:00:00", "00:00:00", "箱子关闭", false, "0", true},
        {"unreadable", "tuesday", "00:00", "", false, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreBoard({0});
        Reopen(Record([&](Date& d) {
            d.maxHeroLv = 0;
            d.hangUpGetAwardTime = c.stored;   // L 7, S 1: 4 gold and 1 second award a minute
        }));
        EXPECT_EQ(TextAt(content::kIdleGoldRate), "<color=#68FF00>4</color>/" + StrUtil::GetText("分钟"));
        EXPECT_EQ(TextAt(content::kIdleTime), c.time);
        const std::vector<std::string> chests = HeardOf({msg::kChestClosed, msg::kChestHalfOpen, msg::kChestFullOpen});
        EXPECT_EQ(chests.empty() ? "" : chests.back(), c.chest);
        EXPECT_EQ(Shown(content::kIdleCanGet), c.canGet);
        EXPECT_EQ(TextAt(content::kIdleAwardGold), c.gold);
        EXPECT_EQ(Stored().hangUpGetAwardTime == GameClock::NowText(), c.restamped);
    }
}

// The time accrued ticks every second and the marker shows once it passes ten minutes; the chest
// and the collect dialog change only at the recount, 61 s after the showing.
TEST_F(IdlePanel, TheChestAndTheDialogChangeAtTheRecount) {
    StoreBoard({0});
    OpenIdle(Record([](Date& d) {
        d.maxHeroLv = 0;
        d.hangUpGetAwardTime = "2026-01-01 08:50:30";   // 9 minutes 30 ago: 4 gold a minute
    }));
    EXPECT_EQ(TextAt(content::kIdleTime), "00:09:30");
    EXPECT_FALSE(Shown(content::kIdleCanGet));
    h.RunSeconds(40);
    EXPECT_EQ(TextAt(content::kIdleTime), "00:10:10");
    EXPECT_TRUE(Shown(content::kIdleCanGet));
    EXPECT_EQ(HeardOf({msg::kChestClosed, msg::kChestHalfOpen}), (std::vector<std::string>{"箱子关闭"}));
    EXPECT_EQ(TextAt(content::kIdleAwardGold), "36");
    h.RunSeconds(21.5);
    EXPECT_EQ(HeardOf({msg::kChestClosed, msg::kChestHalfOpen}), (std::vector<std::string>{"箱子关闭", "箱子半开"}));
    EXPECT_EQ(TextAt(content::kIdleAwardGold), "40");
    EXPECT_EQ(TextAt(content::kIdleTime), "00:10:31");
}

TEST_F(IdlePanel, NothingIsCollectedBeforeTenMinutes) {
    StoreBoard({0});
    OpenIdle(Record([](Date& d) { d.hangUpGetAwardTime = "2026-01-01 08:55:00"; }));
    PressOk(content::kIdleCollectButton);
    EXPECT_EQ(Notice(), StrUtil::GetText("时间不够！"));
    EXPECT_FALSE(Shown(content::kIdleAwardPanel));
}

// Collecting pays the whole minutes accrued at the squad's rate, once or (through the reward gate)
// twice; the time starts again from now, the coins fly to the top bar and the tab's red dot goes.
TEST_F(IdlePanel, CollectingOnceAndTwice) {
    struct Case {
        const char* name;
        const char* button;
        double gold;
    };
    const Case cases[] = {{"collect", content::kIdleAwardGet, 1420}, {"collect twice", content::kIdleAwardDouble, 1840}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreBoard({0, 2});
        Reopen(Record([](Date& d) {
            d.goldNum = 1000;
            d.hangUpHeroList = {0, 2};
            d.hangUpGetAwardTime = "2026-01-01 08:29:30";   // 30 minutes 30 ago; S 4, L 7: 14 gold a minute
        }));
        EXPECT_TRUE(Shown(content::kMenuIdleRedPoint));
        PressOk(content::kIdleCollectButton);
        h.RunSeconds(0.5);
        ASSERT_TRUE(Shown(content::kIdleAwardPanel));
        EXPECT_EQ(TextAt(content::kIdleAwardTime), "00:30:30");
        EXPECT_EQ(TextAt(content::kIdleAwardGold), "420");
        EXPECT_EQ(TextAt(content::kIdleAwardSecond), "30");
        const int coins = Played(Sound::Coin);
        PressOk(c.button);
        h.Step(3);   // the reward gate answers on the next bus step
        EXPECT_EQ(date().goldNum, c.gold);
        EXPECT_EQ(Stored().goldNum, c.gold);
        EXPECT_EQ(Stored().hangUpGetAwardTime, GameClock::NowText());
        EXPECT_FALSE(Shown(content::kIdleAwardPanel));
        EXPECT_EQ(TextAt(content::kIdleTime), "00:00:00");
        EXPECT_EQ(Last(msg::kCoinFlyEffect).pos, h.Find(content::kIdleAwardPanel, true)->transform()->Find("card/gold/icon")->position());
        EXPECT_EQ(HeardCount(msg::kIdleRedDotCheck), 1);
        EXPECT_FALSE(Shown(content::kMenuIdleRedPoint));
        EXPECT_EQ(Played(Sound::Coin), coins + 1);
    }
}

}  // namespace
}  // namespace rh::test
