// The idle tab as a player sees it on the desktop, in both languages: the whole game in a real
// window (Xvfb in CI), a squad of four fighting in the panel's window over the land of the
// furthest stage, the squad dialog, the collect dialog and the coins of a collection. With
// RINGHOLD_SHOT_DIR set, each moment is kept as PNG.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "content/idle/IdleContent.h"
#include "content/menu/MenuContent.h"
#include "content/style/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiQuery.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/idle/HangUpFightControl.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/Shots.h"
#include "tests/harness/ErrorLineCheck.h"

namespace rh::test {
namespace {

class IdleDesktop : public GameOnDesktop, public ::testing::WithParamInterface<const char*> {
protected:
    IdleDesktop() {
        language = GetParam();
        seed = 5;
    }
    void SetUp() override {
        GameOnDesktop::SetUp();
        // A player at stage 23 (the wood) with six heroes on the board, four of them in the squad,
        // who last collected 50 minutes ago.
        Date d;
        d.UUID = "player";
        d.language = language == "zh" ? 1 : 2;
        d.newHandTeacherNum = 0;
        d.maxLv = 22;
        d.nowLv = 22;
        d.maxHeroLv = 24;
        d.goldNum = 12000;
        d.hangUpHeroList = {24, 15, 8, 2};
        d.hangUpGetAwardTime = "2026-03-14 09:10:00";
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
        GridInfors board;
        for (int32_t level : {24, 15, 12, 8, 2, 2}) board.gridList.push_back({static_cast<int32_t>(board.gridList.size()), std::to_string(level), level});
        PlayerPrefs::SetString(KeepString::gridInforStr, GridInforsToJson(board));
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);
        PlayerPrefs::SetString(KeepString::signTimeStr, "2026-03-14 00:00:00");
    }
    // The stored record changed by `edit`.
    static void Edit(const std::function<void(Date&)>& edit) {
        Date d = DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date;
        edit(d);
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
    }
    void Press(const std::string& path) { ASSERT_TRUE(PressWidget(path, [this] { Run(1.0 / 60.0); }).ok) << path; }
    void BootToMenu() {
        session->Boot();
        ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name() == "beingUI"; }, 10.0));
        Run(1.0);   // the menu's entrance
    }
    void ToTheIdleTab() {
        BootToMenu();
        Press(content::kMenuTabs[4]);
    }
    Shot Take(const std::string& name) { return GameOnDesktop::Take(name + "-" + language); }
    // A widget's point at shares (u, v) of its rectangle, in window pixels.
    static Vector2 WidgetPoint(const std::string& path, float u, float v) {
        GameObject* go = FindWidget(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {};
        const Rect r = static_cast<const RectTransform*>(go->transform())->worldRect();
        return {r.x + r.width * u, static_cast<float>(Screen::height) - (r.y + r.height * v)};
    }

    ErrorLineCheck errors;   // the game writes no error line on the way
};

// The squad stands around the open chest (more than an hour accrued) and shoots the zombies
// coming in on the ring; the window shows it over the land, the time accrued ticks above it.
TEST_P(IdleDesktop, TheSquadFightsInThePanelsWindow) {
    Edit([](Date& d) { d.hangUpGetAwardTime = "2026-03-14 08:40:00"; });
    ToTheIdleTab();
    ASSERT_TRUE(RunUntil([] { return HangUpFightControl::CountField().liveEnemies >= 3; }, 10.0)) << "zombies come in";
    Run(1.5);
    const Shot s = Take("idle");
    // The chest's gold band in the middle of the window, the land's green around it.
    const Vector2 window = WidgetPoint(content::kIdleWindow, 0.5f, 0.5f);
    EXPECT_TRUE(NearColour(s, window, 60, style::Palette::Gold, 60)) << "the chest";
    EXPECT_TRUE(NearColour(s, WidgetPoint(content::kIdleWindow, 0.1f, 0.9f), 4, style::Palette::Ground, 40)) << "the wood behind the fight";
    EXPECT_TRUE(NearColour(s, WidgetPoint(content::kIdleCollectButton, 0.5f, 0.3f), 2, style::Palette::Gold, 90)) << "the collect button";
}

TEST_P(IdleDesktop, TheSquadDialogAndTheCollectDialog) {
    ToTheIdleTab();
    Run(1.0);
    Press(content::kIdleSquadButton);
    Run(0.6);
    const Shot squad = Take("idle-squad");
    EXPECT_TRUE(NearColour(squad, WidgetPoint(content::kIdleTeamConfirm, 0.5f, 0.3f), 2, style::Palette::Green, 90)) << "the confirm button";
    Press(content::kIdleTeamConfirm);
    Run(0.3);
    Press(content::kIdleCollectButton);
    Run(0.6);
    const Shot dialog = Take("idle-collect");
    EXPECT_TRUE(NearColour(dialog, WidgetPoint(content::kIdleAwardGet, 0.5f, 0.3f), 2, style::Palette::Green, 90)) << "collect";
    Press(content::kIdleAwardGet);
    Run(0.35);   // coins on their way to the top bar
    Take("idle-collected");
    EXPECT_GT(GameDate::Instance().date.goldNum, 12000.0);
}

// The idle lesson: the hand on the squad button of an empty squad, then, once a hero is picked,
// the lesson's own collect button over the collect dialog.
TEST_P(IdleDesktop, TheLessonPointsTheWay) {
    Edit([](Date& d) {
        d.newHandTeacherNum = 9;
        d.hangUpHeroList.clear();
        d.hangUpGetAwardTime.clear();
    });
    BootToMenu();
    Press(content::kTeacherNineButton);
    Run(0.5);
    const Shot first = Take("idle-lesson");
    EXPECT_TRUE(FindWidget(content::IdleLessonPointer(0)));
    EXPECT_TRUE(NearColour(first, WidgetPoint(content::kIdleSquadButton, 0.5f, 0.5f), 40, style::Palette::Gold, 90)) << "the hand's ring";
    Press(content::kIdleSquadButton);
    Run(0.5);
    Press(content::IdleTile(0));
    Press(content::kIdleTeamConfirm);
    Run(0.3);
    Press(content::kIdleCollectButton);
    Run(1.0);
    const Shot last = Take("idle-lesson-collect");
    EXPECT_TRUE(NearColour(last, WidgetPoint(content::kIdleLessonButton, 0.5f, 0.3f), 2, style::Palette::Gold, 90)) << "the lesson's button";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, IdleDesktop, ::testing::Values("zh", "en"));

}  // namespace
}  // namespace rh::test
