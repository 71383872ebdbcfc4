// The main menu played from launch as a player would: a finished tutorial's start with its
// sign-in, the tabs (also pressed while they switch), a stage replayed from the map, a lost battle
// and back to the tab its game-over screen asked for, the double attack carried through a
// battle, and the language switched.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "content/battle/BattleUi.h"
#include "content/cards/CardsContent.h"
#include "content/menu/MenuContent.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"
#include "game/menus/BeginUI.h"
#include "game/services/Analytics.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

class MenuFlow : public ::testing::Test {
protected:
    // A player past the tutorial who took today's sign-in, booted into the menu.
    void BootToMenu(int maxLv = 12) {
        Date d;
        d.UUID = "player";
        d.language = 1;
        d.newHandTeacherNum = 0;
        d.maxLv = maxLv;
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);
        PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
        h.Boot();
        ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
        h.Step(2);
    }
    BeginUI& menu() { return *h.Find(content::kMenuNode)->GetComponent<BeginUI>(); }
    bool Shown(const std::string& path) { return h.Find(path) != nullptr; }
    std::string TextAt(const std::string& path) {
        GameObject* go = h.Find(path, true);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    float TabWidth(int tab) { return static_cast<RectTransform*>(h.Find(content::kMenuTabs[tab])->transform())->sizeDelta().x; }
    // The tab panels shown in the container.
    std::vector<std::string> OpenPanels() {
        std::vector<std::string> open;
        if (GameObject* container = h.Find(content::kMenuContainer))
            for (Transform* child : container->transform()->children())
                if (child->gameObject()->activeSelf()) open.push_back(child->gameObject()->name);
        return open;
    }
    // The newest notice shown over the menu.
    std::string Notice() {
        std::string text = "<no notice>";
        if (GameObject* node = h.Find(content::kMenuNode))
            for (Transform* child : node->transform()->children())
                if (child->gameObject()->activeSelf() && child->gameObject()->name == "inforShow(Clone)")
                    if (Transform* t = child->Find("showText")) text = t->gameObject()->GetComponent<Text>()->text;
        return text;
    }
    static Date Stored() { return DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date; }
    static bool Reported(const std::string& name, const std::string& chapter) {
        for (const AnalyticsEvent& e : Analytics::Get().events())
            if (e.name == name && e.parameters.value("ChapterId", "") == chapter) return true;
        return false;
    }

    Harness h;
};

TEST_F(MenuFlow, AFinishedTutorialBootsIntoTheMenuAndItsSignIn) {
    Date record;
    record.UUID = "player";
    record.newHandTeacherNum = 0;
    PlayerPrefs::SetString(KeepString::keepStr, DateToJson(record));
    h.Boot();
    ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
    h.Step(2);
    // No sign-in taken yet: it is offered over the menu.
    ASSERT_TRUE(Shown("Canvas/BeginUI/signPanel(Clone)"));
    h.Step(30);
    ASSERT_TRUE(h.Press(content::kSignClaimButton).ok);
    h.Step(2);
    EXPECT_FALSE(Shown("Canvas/BeginUI/signPanel(Clone)"));
    EXPECT_EQ(TextAt(content::kMenuStageNumbers[1]), "1");

    ASSERT_TRUE(h.Press(content::kMenuStartButton).ok);
    ASSERT_TRUE(h.RunUntilScene("cityBattle", 5));
    EXPECT_EQ(Stored().nowLv, 0);
    EXPECT_TRUE(Reported("GameStart", "0"));
}

TEST_F(MenuFlow, EveryTabOpensItsPanelAndOnlyOneTabIsEverWide) {
    BootToMenu();
    struct Case {
        int tab;
        const char* panel;   // in the container; "" none (home)
        bool outline;
    };
    const Case cases[] = {{BeginUI::kSkillsTab, "cardPanel(Clone)", false},
                          {BeginUI::kHeroesTab, "UpLvPanel(Clone)", false},
                          {BeginUI::kWeaponsTab, "weaponPanel(Clone)", true},
                          {BeginUI::kIdleTab, "hangUpPanel(Clone)", false},
                          {BeginUI::kHomeTab, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(h.Press(content::kMenuTabs[c.tab]).ok);
        h.Step(20);   // 13 frames of widening
        EXPECT_EQ(menu().nowBigButtonNum, c.tab);
        EXPECT_EQ(OpenPanels(), *c.panel ? std::vector<std::string>{c.panel} : std::vector<std::string>{});
        EXPECT_EQ(Shown(content::kMenuContainer), *c.panel != 0);
        EXPECT_EQ(menu().outlineCamera->activeSelf(), c.outline);
        for (int t = 0; t < 5; ++t) EXPECT_EQ(TabWidth(t), t == c.tab ? 320.0f : 190.0f) << t;
    }
    // The skills tab also asks the partner tiles to refresh (its panel holds the partners).
    EXPECT_TRUE(h.Find(content::kFriendPanel, true));

    // Pressed while a switch runs: ignored.
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kSkillsTab]).ok);
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kHeroesTab]).ok);
    h.Step(20);
    EXPECT_EQ(menu().nowBigButtonNum, BeginUI::kSkillsTab);
    EXPECT_EQ(OpenPanels(), std::vector<std::string>{"cardPanel(Clone)"});
    // The idle tab lets the next press in at once: that one finishes the idle switch first.
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kIdleTab]).ok);
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kWeaponsTab]).ok);
    h.Step(20);
    EXPECT_EQ(menu().nowBigButtonNum, BeginUI::kWeaponsTab);
    EXPECT_EQ(OpenPanels(), std::vector<std::string>{"weaponPanel(Clone)"});
    for (int t = 0; t < 5; ++t) EXPECT_EQ(TabWidth(t), t == BeginUI::kWeaponsTab ? 320.0f : 190.0f) << t;
    // The chosen tab again: nothing changes.
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kWeaponsTab]).ok);
    h.Step(20);
    EXPECT_EQ(menu().nowBigButtonNum, BeginUI::kWeaponsTab);
    EXPECT_FALSE(menu().clickButtonBegin);
}

TEST_F(MenuFlow, LockedTabsSayWhatToClearFirst) {
    BootToMenu(5);
    for (auto [tab, tip] : {std::pair{BeginUI::kIdleTab, "请先通过第六关！"}, std::pair{BeginUI::kWeaponsTab, "请先通过第十关！"}}) {
        ASSERT_TRUE(h.Press(content::kMenuTabs[tab]).ok);
        h.Step(2);
        EXPECT_EQ(Notice(), tip);
        EXPECT_EQ(menu().nowBigButtonNum, BeginUI::kHomeTab);
        EXPECT_TRUE(OpenPanels().empty());
    }
}

TEST_F(MenuFlow, AStageChosenOnTheMapAndCancelledLeavesTheStartButtonToTheFurthest) {
    BootToMenu(12);
    ASSERT_TRUE(h.Press(content::kMenuStageButton).ok);
    h.Step(2);
    // The map opens on the chapter of the furthest stage (13): stage 11 is the first node there.
    ASSERT_TRUE(h.Press(content::StageNodeButton(10)).ok);
    h.Step(30);
    EXPECT_EQ(TextAt(content::kStageDialogText), "你确定开始挑战第11关吗？");
    ASSERT_TRUE(h.Press(content::kStageCancel).ok);
    EXPECT_EQ(Stored().nowLv, 10);
    ASSERT_TRUE(h.Press(content::kStageMapClose).ok);
    h.Step(2);
    ASSERT_TRUE(h.Press(content::kMenuStartButton).ok);
    ASSERT_TRUE(h.RunUntilScene("cityBattle", 5));
    EXPECT_EQ(Stored().nowLv, 12);
    EXPECT_TRUE(Reported("GameStart", "12"));
}

// A battle lost without firing, its game-over screen's jump button pressed: back in the menu
// that tab is open (or, locked, says so), and the jump is used up.
TEST_F(MenuFlow, ALostBattleJumpsToTheTabItsGameOverScreenAsked) {
    struct Case {
        const char* name;
        int maxLv;
        const char* jump;      // the loss page's button
        int tab;               // open afterwards
        const char* panel;     // "" none
    };
    const Case cases[] = {
        {"skills", 12, "skillsButton", BeginUI::kSkillsTab, "cardPanel(Clone)"},
        {"merge board", 12, "heroesButton", BeginUI::kHeroesTab, "UpLvPanel(Clone)"},
        {"weapons", 12, "weaponsButton", BeginUI::kWeaponsTab, "weaponPanel(Clone)"},
        {"weapons, locked", 5, "weaponsButton", BeginUI::kHomeTab, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootToMenu(c.maxLv);
        ASSERT_TRUE(h.Press(content::kMenuStartButton).ok);
        const std::string battle = GameDate::Instance().stages.stageArray[static_cast<size_t>(c.maxLv)].stageMap;
        ASSERT_TRUE(h.RunUntilScene(battle, 5));
        // The zombies walk in; the revive is declined.
        ASSERT_TRUE(h.RunUntil([&] { return h.Find(content::kGiveUpButton) != nullptr; }, 120));
        h.RunSeconds(2.5);   // the decline fades in
        ASSERT_TRUE(h.Press(content::kGiveUpButton).ok);
        ASSERT_TRUE(h.RunUntil([&] { return h.Find(content::kResultButton) != nullptr; }, 10));
        h.RunSeconds(1);
        ASSERT_TRUE(h.Press(content::kResultButton).ok);
        h.Step(5);
        ASSERT_TRUE(h.Press(std::string(content::kGameOverPanel) + "/threePanle/" + c.jump).ok);
        ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
        h.Step(25);
        EXPECT_EQ(Sys::Instance().jumpPanelNum, 0);
        EXPECT_EQ(menu().nowBigButtonNum, c.tab);
        EXPECT_EQ(OpenPanels(), *c.panel ? std::vector<std::string>{c.panel} : std::vector<std::string>{});
        if (!*c.panel) {
            EXPECT_EQ(Notice(), "请先通过第十关！");
        }
    }
}

TEST_F(MenuFlow, TheDoubleAttackGrantedInTheMenuCountsDownThroughABattle) {
    BootToMenu();
    ASSERT_TRUE(h.Press(content::kMenuDoubleButton).ok);
    h.Step(30);
    ASSERT_TRUE(h.Press(content::kDoubleRequestButton).ok);
    h.Step(2);
    ASSERT_EQ(menu().attackCountTime, 300);
    EXPECT_EQ(Notice(), "获得双倍攻击力！");
    h.RunSeconds(2.5);   // the close fades in
    ASSERT_TRUE(h.Press(content::kDoubleCloseButton).ok);

    // Into a battle at once: it knows the time left and doubles the bullets.
    ASSERT_TRUE(h.Press(content::kMenuStartButton).ok);
    ASSERT_TRUE(h.RunUntilScene("cityBattle", 5));
    EXPECT_GE(Sys::Instance().doubleAttackTime, 294);
    EXPECT_EQ(Sys::Instance().doubleAttack, 2.0f);
    h.RunSeconds(5);   // before the first zombie arrives
    // Back through the pause panel: the menu counts on from the stored end.
    const WidgetPointer pause = h.Press(content::kPauseButton);
    ASSERT_TRUE(pause.ok) << pause.error;
    h.Step(5);
    const WidgetPointer back = h.Press(content::kMenuButton);
    ASSERT_TRUE(back.ok) << back.error << " " << pause.hitPath;
    ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
    h.Step(2);
    const std::optional<DateTime> end = ParseDateTime(PlayerPrefs::GetString(KeepString::doubleAttackTimeStr));
    ASSERT_TRUE(end);
    const int left = static_cast<int>(SecondsBetween(GameClock::Now(), *end));
    EXPECT_NEAR(menu().attackCountTime, left, 1);
    EXPECT_LT(left, 300 - 7);    // the two loading screens and the battle
    EXPECT_GT(left, 300 - 15);
    EXPECT_EQ(Sys::Instance().doubleAttackTime, menu().attackCountTime);
}

// As a script does it: the field pressed, the level typed, the button pressed.
TEST_F(MenuFlow, TheDeveloperFieldIsTypedInto) {
    content::ShowDeveloperField(true);
    BootToMenu();
    ASSERT_TRUE(h.Press(content::kHeroLevelField).ok);
    Input::FeedText("12");
    h.Step();
    ASSERT_TRUE(h.Press(content::kHeroLevelButton).ok);
    h.Step();
    EXPECT_EQ(Stored().maxHeroLv, 11);
    EXPECT_EQ(Notice(), "请重新进入游戏！");
    content::ShowDeveloperField(false);
}

TEST_F(MenuFlow, TheLanguageSwitchRedrawsTheMenu) {
    BootToMenu();
    ASSERT_TRUE(h.Press(content::kMenuSettingsButton).ok);
    h.Step(30);
    struct Look {
        const char* button;
        const char* home, *start, *bonus, *power;
    };
    const std::string home = std::string(content::kMenuTabs[BeginUI::kHomeTab]) + "/caption";
    const std::string start = std::string(content::kMenuStartButton) + "/caption";
    const std::string bonus = std::string(content::kMenuDoubleLabels[0]) + "/label";
    const std::string power = "Canvas/headInfor/fight/caption";
    for (Look l : {Look{content::kSetEnglishButton, "Battle", "Fight", "Double attack", "Power"},
                   Look{content::kSetChineseButton, "战斗", "开始战斗", "双倍攻击力", "战力"}}) {
        SCOPED_TRACE(l.home);
        ASSERT_TRUE(h.Press(l.button).ok);
        h.Step();
        EXPECT_EQ(TextAt(home), l.home);
        EXPECT_EQ(TextAt(start), l.start);
        EXPECT_EQ(TextAt(bonus), l.bonus);
        EXPECT_EQ(TextAt(power), l.power);
    }
}

}  // namespace
}  // namespace rh
