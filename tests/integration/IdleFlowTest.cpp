// The idle tab played from launch as a player would: a first visit, three hours away and the
// reward collected once and then twice over, the idle lesson done at once and by a player who
// waits two minutes before collecting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/idle/IdleContent.h"
#include "content/menu/MenuContent.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/idle/HangUpPanel.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

class IdleFlow : public ::testing::Test {
protected:
    // A player at stage 7 with two heroes on the board (levels 1 and 2) who took today's
    // sign-in, booted into the menu.
    void BootToMenu(float lesson = 0) {
        Date d;
        d.UUID = "player";
        d.language = 1;
        d.newHandTeacherNum = lesson;
        d.maxLv = 6;
        d.maxHeroLv = 1;
        d.goldNum = 1000;
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
        GridInfors board;
        board.gridList = {{0, "1", 1}, {1, "0", 0}};
        PlayerPrefs::SetString(KeepString::gridInforStr, GridInforsToJson(board));
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);
        PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
        h.Boot();
        ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
        h.RunSeconds(1);
    }
    void Press(const std::string& path) {
        const WidgetPointer p = h.Press(path);
        ASSERT_TRUE(p.ok) << path << ": " << p.error;
        ASSERT_EQ(p.hitPath.rfind(path, 0), 0u) << path << " was covered by " << p.hitPath;
    }
    // Presses `path` and lets a dialog it opens grow in.
    void Open(const std::string& path) {
        Press(path);
        h.RunSeconds(0.5);
    }
    bool Shown(const std::string& path) { return h.Find(path) != nullptr; }
    std::string TextAt(const std::string& path) {
        GameObject* go = h.Find(path, true);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    static Date Stored() { return DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date; }
    // Which of the lesson's five pointers show.
    std::vector<bool> Pointers() {
        std::vector<bool> on;
        for (int i = 0; i < 5; ++i) on.push_back(Shown(content::IdleLessonPointer(i)));
        return on;
    }

    Harness h;
};

TEST_F(IdleFlow, ThreeHoursAwayPayTwoHoursOnceAndThenTwice) {
    BootToMenu();
    // The first visit starts the clock; the level-1 hero joins the best one.
    Press(content::kMenuTabs[4]);
    EXPECT_EQ(TextAt(content::kIdleTime), "00:00");
    EXPECT_EQ(Stored().hangUpGetAwardTime, GameClock::NowText());
    Open(content::kIdleSquadButton);
    Press(content::IdleTile(1));
    Press(content::kIdleTeamConfirm);
    EXPECT_EQ(Stored().hangUpHeroList, (std::vector<int32_t>{1, 0}));
    Press(content::kMenuTabs[2]);

    // Three hours later: two of them are paid, 11 gold a minute (L 7, S 3).
    for (const char* collect : {content::kIdleAwardGet, content::kIdleAwardDouble}) {
        SCOPED_TRACE(collect);
        h.clock().Advance(3 * 3600);
        h.RunSeconds(1);
        const double gold = Stored().goldNum;
        Press(content::kMenuTabs[4]);
        EXPECT_EQ(TextAt(content::kIdleTime), "02:00:00");
        Open(content::kIdleCollectButton);
        EXPECT_EQ(TextAt(content::kIdleAwardGold), "1.3K");
        Press(collect);
        h.Step(3);
        const double times = collect == content::kIdleAwardGet ? 1 : 2;
        EXPECT_EQ(Stored().goldNum, gold + 1320 * times);
        EXPECT_EQ(Stored().hangUpGetAwardTime, GameClock::NowText());
        EXPECT_FALSE(Shown(content::kMenuIdleRedPoint));
        Press(content::kMenuTabs[2]);
    }
}

// The lesson points at the squad button, a hero, the confirm button, the collect button and its
// own collect button in turn; that one pays 100 gold and ends the lesson. It grants enough time to
// collect, which a player who waits two minutes (two recounts) before collecting keeps.
class IdleLesson : public IdleFlow, public ::testing::WithParamInterface<double> {};

TEST_P(IdleLesson, PointsTheWayAndPays) {
    BootToMenu(HangUpPanel::kLesson);
    h.RunSeconds(0.6);
    Press(content::kTeacherNineButton);
    h.Step(2);
    EXPECT_EQ(Pointers(), (std::vector<bool>{true, false, false, false, false}));
    Open(content::kIdleSquadButton);
    EXPECT_EQ(Pointers(), (std::vector<bool>{false, true, false, false, false}));
    Press(content::IdleTile(0));
    h.Step();
    EXPECT_EQ(Pointers(), (std::vector<bool>{false, false, true, false, false}));
    Press(content::kIdleTeamConfirm);
    h.Step(2);
    EXPECT_EQ(Pointers(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_TRUE(Shown(content::kIdleFightView)) << "the first squad opens the fight";
    h.RunSeconds(GetParam());
    Sys::Instance().showInforStr.clear();
    Open(content::kIdleCollectButton);
    EXPECT_EQ(Sys::Instance().showInforStr, "") << "no notice that the time is short";
    EXPECT_EQ(Pointers(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(TextAt(content::kIdleAwardGold), "100");
    const double gold = Stored().goldNum;
    h.RunSeconds(0.6);   // the lesson's button shows half a second after its pointer
    Press(content::kIdleLessonButton);
    h.Step(3);
    EXPECT_EQ(Stored().goldNum, gold + 100);
    EXPECT_EQ(Stored().newHandTeacherNum, 10.0f);
    EXPECT_EQ(Stored().hangUpGetAwardTime, GameClock::NowText());
    EXPECT_FALSE(Shown(content::kIdleAwardPanel));
    EXPECT_FALSE(Shown(content::kTeacherMask));
    EXPECT_EQ(Pointers(), std::vector<bool>(5, false));
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndAfterTwoMinutes, IdleLesson, ::testing::Values(0.0, 120.0));

}  // namespace
}  // namespace rh
