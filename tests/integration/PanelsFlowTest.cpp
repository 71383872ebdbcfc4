// The skills and weapons tabs played from launch as a player would: a first start's skill levels
// and upgrades (once, and twice through the reward gate), the lessons 6, 7 and 10 through the
// menu, partners bought with gold and with grants, and a weapon unlocked, raised and equipped
// that then fires in a battle beside the partner bought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cards/CardsContent.h"
#include "content/menu/MenuContent.h"
#include "content/weapons/WeaponsContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/battle/FriendControl.h"
#include "game/battle/Gun.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Messages.h"
#include "game/core/SceneFlow.h"
#include "game/core/SoundList.h"
#include "game/core/Sys.h"
#include "game/menus/BeginUI.h"
#include "tests/game/menus/PanelFixture.h"
#include "tests/harness/Harness.h"

namespace rh::test {
namespace {

class PanelsFlow : public ::testing::Test {
protected:
    // A player past the tutorial (or at lesson `lesson`) who took today's sign-in, booted into
    // the menu.
    void BootToMenu(const std::function<void(Date&)>& edit) {
        Date d;
        d.UUID = "player";
        d.language = 1;
        d.newHandTeacherNum = 0;
        edit(d);
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);
        PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
        h.Boot();
        ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
        log_ = GameObject::Create("heard")->AddComponent<HeardLog>();
        h.Step(2);
    }
    void Press(const std::string& path) { ASSERT_TRUE(h.Press(path).ok) << path; }
    void Tab(int tab) {
        Press(content::kMenuTabs[tab]);
        h.Step(20);
    }
    bool Shown(const std::string& path) { return h.Find(path) != nullptr; }
    int Heard(std::string_view type) const { return static_cast<int>(std::count(log_->types.begin(), log_->types.end(), type)); }
    static Date& Live() { return GameDate::Instance().date; }
    static Date Stored() { return DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date; }

    Harness h;
    HeardLog* log_ = nullptr;
};

TEST_F(PanelsFlow, AFirstStartOwnsSkillOneAndRaisesItOnceAndTwice) {
    h.Boot();
    ASSERT_TRUE(h.RunUntilScene("teacher", 10));
    // The tutorial's battle and the menu's lessons counted as done (they are played elsewhere).
    GameDate::Instance().date.newHandTeacherNum = 0;
    GameDate::Instance().SaveInfor();
    flow::LoadThroughLoading(flow::kMenuScene);
    ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
    h.RunSeconds(0.5);
    Press(content::kSignClaimButton);
    h.Step(2);
    Tab(BeginUI::kSkillsTab);
    EXPECT_EQ(Live().skillLevels, (std::map<int32_t, int32_t>{{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(Stored().skillLevels, Live().skillLevels);

    // Heroes merged and battles won since: a level-6 hero and the gold for a few levels.
    Live().maxHeroLv = 5;
    GameDate::Instance().DateNumChange(0, 0, 5000);
    const double gold = Live().goldNum;
    Press(content::kSkillUpButton);
    h.Step(40);   // the choice pops in
    Press(content::kSkillUpOneButton);
    EXPECT_EQ(Stored().skillLevels.at(1), 2);
    Press(content::kSkillUpButton);
    h.Step(40);
    Press(content::kSkillTwoButton);
    h.Step(2);   // the reward gate grants on the next bus step
    EXPECT_EQ(Stored().skillLevels.at(1), 4);
    EXPECT_EQ(Stored().goldNum, gold - 670 - 720) << "the double costs one level";
    h.RunSeconds(1.2);
    EXPECT_EQ(Live().fightNum, 100 + 100 * 5 + 100 * 4) << "the top bar's power figure";
}

TEST_F(PanelsFlow, TheSkillLessonEndsWithTheMenusNextPointer) {
    BootToMenu([](Date& d) {
        d.newHandTeacherNum = 6;
        d.maxLv = 4;
    });
    ASSERT_TRUE(Shown("Canvas/teacherPanelSeven"));
    h.RunSeconds(0.6);
    Press(content::kTeacherSevenButton);
    h.Step(20);
    ASSERT_TRUE(Shown(content::kSkillLesson));
    h.RunSeconds(0.6);
    Press(content::kSkillLessonButton);
    h.RunSeconds(0.6);
    EXPECT_EQ(Heard(msg::kTeacherSevenOver), 1);
    EXPECT_EQ(Stored().newHandTeacherNum, 7.0f);
    EXPECT_FALSE(Shown(content::kTeacherMask));
    EXPECT_TRUE(Shown(content::kTeacherEights[0])) << "lesson 7 points back home";
}

TEST_F(PanelsFlow, ThePartnerLessonEndsTheTutorial) {
    BootToMenu([](Date& d) {
        d.newHandTeacherNum = 7;
        d.maxLv = 4;
    });
    ASSERT_TRUE(Shown(content::kTeacherEights[0]) || Shown(content::kTeacherEights[1])) << "lesson 7's pointers are up";
    Tab(BeginUI::kSkillsTab);
    ASSERT_TRUE(Shown(content::kFriendLesson));
    h.RunSeconds(0.6);
    Press(content::kFriendLessonUnlock);
    h.RunSeconds(0.7);
    ASSERT_TRUE(Shown(content::kFriendLessonDone));
    Press(content::kFriendLessonDoneButton);
    h.Step(2);
    EXPECT_EQ(Heard(msg::kTeacherSixOver), 1);
    EXPECT_EQ(Heard(msg::kShopCanOpen), 1);
    EXPECT_EQ(Stored().newHandTeacherNum, 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("Rifleman"), 1);
    EXPECT_EQ(Stored().goldNum, 100.0 - 1000 + 2000);
    // Lesson 7's pointers went with it, and going home brings none back.
    Tab(BeginUI::kHomeTab);
    h.RunSeconds(1);
    for (const char* pointer : content::kTeacherEights) EXPECT_FALSE(Shown(pointer)) << pointer;
}

TEST_F(PanelsFlow, TheWeaponLessonEndsTheTutorialWithAnUpgrade) {
    BootToMenu([](Date& d) {
        d.newHandTeacherNum = 10;
        d.maxLv = 10;
        d.goldNum = 2000;
    });
    ASSERT_TRUE(Shown("Canvas/teacherPanelTens"));
    h.RunSeconds(0.6);
    Press(content::kTeacherTenButton);
    h.Step(20);
    ASSERT_TRUE(Shown(content::kWeaponLesson));
    h.RunSeconds(0.6);
    Press(content::kWeaponLessonButton);
    h.Step(2);
    EXPECT_EQ(Heard(msg::kTeacherNineDone), 1);
    EXPECT_EQ(Stored().newHandTeacherNum, 0.0f);
    EXPECT_EQ(Stored().weaponLevels.at(0), 2);
    EXPECT_EQ(Stored().goldNum, 2000.0 + 1000 - 3000);
    EXPECT_FALSE(Shown(content::kTeacherMask));
}

TEST_F(PanelsFlow, PartnersAreBoughtWithGoldAndWithGrants) {
    BootToMenu([](Date& d) {
        d.maxLv = 12;
        d.goldNum = 1500;
    });
    Tab(BeginUI::kSkillsTab);
    Press(content::FriendUpButton(0));
    h.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("Rifleman"), 1);
    EXPECT_TRUE(Shown(content::kNewFriendPanel));
    h.Step(40);
    Press(content::kNewFriendClose);
    for (int grant = 0; grant < 3; ++grant) {
        Press(content::FriendUpButton(2));
        h.Step(2);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Flamer"), 1);
    EXPECT_TRUE(Shown(content::kNewFriendPanel));
    EXPECT_EQ(Stored().goldNum, 500);
}

TEST_F(PanelsFlow, TheEquippedWeaponAndTheBoughtPartnerFightInBattle) {
    BootToMenu([](Date& d) {
        d.maxLv = 12;
        d.maxHeroLv = 4;
        d.goldNum = 300000;
    });
    Tab(BeginUI::kWeaponsTab);
    Press(content::WeaponSlot(2));   // the thunder gun
    Press(content::kWeaponUpButton);   // unlocked
    Press(content::kWeaponUpButton);   // and raised to level 2
    const Date d = Stored();
    ASSERT_EQ(d.weaponLevels.at(2), 2);
    ASSERT_EQ(d.chooseWeaponID, 2);
    const Weapon row = Sys::Instance().ReturnWeaponInfor(2, 2);   // a copy: the battle loads the tables again
    EXPECT_EQ(d.weaponAttack, static_cast<float>(row.attack));
    EXPECT_EQ(d.weaponBorn, row.attackInter);
    EXPECT_EQ(d.weaponCritRate, row.critRate);

    // And the rifleman, on the skills tab.
    Tab(BeginUI::kSkillsTab);
    Press(content::FriendUpButton(0));
    ASSERT_EQ(PlayerPrefs::GetInt("Rifleman"), 1);

    Tab(BeginUI::kHomeTab);
    Press(content::kMenuStartButton);
    ASSERT_TRUE(h.RunUntilScene("cityBattle", 10));
    // The hero comes down from the helicopter with his gun loaded.
    std::vector<Gun*> guns;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            guns.clear();
            for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
                for (Gun* g : root->GetComponentsInChildren<Gun>(false)) guns.push_back(g);
            return !guns.empty();
        },
        20));
    h.Step(2);   // their Start loads the battle values
    const int heroAttack = GameDate::Instance().heroManager.heroArray[4].attack;
    for (Gun* g : guns) {
        EXPECT_EQ(g->attackType, 3) << "the thunder gun's kind";
        EXPECT_EQ(g->damage, heroAttack + row.attack);
        EXPECT_EQ(g->attackTime, row.attackInter);
        EXPECT_EQ(g->critRate, row.critRate);
    }
    EXPECT_EQ(Sys::Instance().attackType, 3);
    // Only the bought partner stands beside the hero, with his level-1 row.
    std::vector<int> standing;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        for (FriendControl* f : root->GetComponentsInChildren<FriendControl>(true))
            if (f->gameObject()->activeInHierarchy()) standing.push_back(f->friendId);
    EXPECT_EQ(standing, std::vector<int>{0});
}

TEST_F(PanelsFlow, EveryPressOnThePanelsClicks) {
    BootToMenu([](Date& d) {
        d.maxLv = 12;
        d.goldNum = 50;
    });
    auto clicks = [] {
        const auto& history = AudioMixer::Get().history();
        return std::count_if(history.begin(), history.end(), [](const PlayedSound& p) { return p.clip == SoundNumber(Sound::ButtonClick); });
    };
    Tab(BeginUI::kSkillsTab);
    const std::vector<std::string> presses = {
        content::SkillCardButton(2), content::SkillCardButton(4), content::kSkillUpButton, content::FriendTile(1),
        content::kFriendLast,        content::kFriendNext,        content::FriendUpButton(3),
    };
    for (const std::string& path : presses) {
        SCOPED_TRACE(path);
        const auto before = clicks();
        Press(path);
        EXPECT_EQ(clicks(), before + 1);
        h.Step(30);
        // The partner's price is short of gold: its top-up goes again.
        if (GameObject* topUp = h.Find(std::string(content::kCardPanel) + "/needMoreAdPanel(Clone)")) topUp->SetActive(false);
    }
    Tab(BeginUI::kWeaponsTab);
    for (const std::string& path : {content::WeaponSlot(1), content::WeaponSlot(5), std::string(content::kWeaponUpButton)}) {
        SCOPED_TRACE(path);
        const auto before = clicks();
        Press(path);
        EXPECT_EQ(clicks(), before + 1);
    }
}

}  // namespace
}  // namespace rh::test
