// The weapons tab in the menu scene, with the shipped weapon table (0 rifle, free; 1 flamethrower,
// stage 15; 2 thunder gun, 190000 gold; 3 storm cannon, stage 40): the first showing, unlock
// rules, prices, equipping, the level texts and tops, the darkened model of a locked weapon, bad
// records and the weapon lesson.
#include <string>

#include "content/battle/Guns.h"
#include "content/menu/MenuContent.h"
#include "content/weapons/WeaponsContent.h"
#include "engine/core/Log.h"
#include "game/core/Messages.h"
#include "game/menus/WeaponPanel.h"
#include "tests/game/menus/PanelFixture.h"

namespace rh::test {
namespace {

// Opens the weapons tab on edited records, presses slots and the upgrade button, and compares the
// slots, the numbers beside them, the saved record and the messages on the bus. These ids are slot
// numbers and also indexes into weaponLevels, where 0 means locked. Choosing a slot requests a
// weapon to look at; it becomes the equipped one only when it is owned. Both ids are therefore
// checked, and the model shown follows the request until the tab is left.
constexpr int kRifle = 0, kFlamethrower = 1, kThunder = 2, kStorm = 3;

class WeaponPanelTest : public PanelTest {
protected:
    // The edit runs after maxLv is set to 12, so a test can override it; 12 lies below both stage
    // weapons. The check on edit is needed because calling an empty std::function throws.
    void OpenWeapons(const std::function<void(Date&)>& edit = {}) {
        OpenTab(BeginUI::kWeaponsTab, Record([&](Date& d) {
                    d.maxLv = 12;
                    if (edit) edit(d);
                }));
    }
    WeaponPanel* Weapons() const { return Panel<WeaponPanel>(content::kWeaponPanel); }
    std::string Slot(int i, const char* part) const { return content::WeaponSlot(i) + "/" + part; }
    // Reads the same table as the game, so expectations built on it follow a change of the weapon
    // numbers.
    static const Weapon& Row(int id, int level) { return sys().ReturnWeaponInfor(id, level); }
    // Reads the red part of the colour alone: 1.0 for an owned weapon, kLockedBrightness for a
    // locked one.
    static float Brightness(int id) { return content::WeaponMaterials()[static_cast<size_t>(id)]->GetColor("_Color").r; }
    void Choose(int slot) { ASSERT_TRUE(h.Press(content::WeaponSlot(slot)).ok); }
    void Buy() { ASSERT_TRUE(h.Press(content::kWeaponUpButton).ok); }
    // Index 0 is the attack line and 1 the critical rate; Next gives the same lines for the
    // following level.
    std::string Now(int i) const { return Weapons()->nowShowTexts[static_cast<size_t>(i)]->text; }
    std::string Next(int i) const { return Weapons()->nextShowTexts[static_cast<size_t>(i)]->text; }
};

TEST(WeaponRules, SlotLevelTexts) {
    // Levels of 0 and below give an empty text, and those above 200 are written as 200, so 201 and
    // 5000 look alike.
    for (auto [level, text] : {std::pair{0, ""}, {-2, ""}, {1, "Lv.1"}, {110, "Lv.110"}, {200, "Lv.200"}, {201, "Lv.200"}, {5000, "Lv.200"}})
        EXPECT_EQ(WeaponPanel::SlotLevelText(level), text) << level;
}

TEST_F(WeaponPanelTest, TheFirstShowingOwnsTheRifleAndEquipsIt) {
    OpenWeapons();
    // The saved list has five entries for four weapons; the last belongs to a slot still to come.
    EXPECT_EQ(Stored().weaponLevels, (std::vector<int32_t>{1, 0, 0, 0, 0}));
    EXPECT_EQ(Stored().chooseWeaponID, kRifle);
    // Equipping copies the numbers of the weapon's row into the record, with attackInter stored as
    // weaponBorn.
    EXPECT_EQ(Stored().weaponAttack, static_cast<float>(Row(kRifle, 1).attack));
    EXPECT_EQ(Stored().weaponBorn, Row(kRifle, 1).attackInter);
    EXPECT_TRUE(Shown(Slot(kRifle, "equip")));
    EXPECT_TRUE(Shown(Slot(kRifle, "choose")));
    EXPECT_FALSE(Shown(Slot(kRifle, "lock")));
    EXPECT_EQ(TextAt(Slot(kRifle, "weaponLvText")), "Lv.1");
    for (int i : {0, 1, 2, 3}) EXPECT_EQ(TextAt(Slot(i, "qualityText")), WeaponPanel::qualityShow[static_cast<size_t>(i)]) << i;
    EXPECT_TRUE(Shown(Slot(4, "qidai")));
    EXPECT_TRUE(Shown(Slot(5, "qidai")));
    EXPECT_EQ(TextAt(content::kWeaponPrice), "3.0K");
    EXPECT_EQ(Now(1), "暴击率:0");
    EXPECT_EQ(Next(1), "暴击率:0.3");
    h.Step(2);
    // The message needs frames to arrive, and opening the tab may send it more than once, hence at
    // least 1.
    EXPECT_GE(HeardWith(msg::kGunModelChange, kRifle), 1);
}

TEST_F(WeaponPanelTest, SlotsShowHowALockedWeaponOpens) {
    struct Case {
        const char* name;
        int maxLv;
        int slot;
        bool locked;
        const char* stageText;   // shown, or null
        const char* priceText;   // shown, or null
    };
    // A stage weapon opens once maxLv is at least its stage: 39 keeps the storm cannon locked and
    // 40 opens it. The thunder gun stays locked at 40, because it is bought with gold.
    const Case cases[] = {
        {"stage not reached", 12, kFlamethrower, true, "通过第15关解锁", nullptr},
        {"stage reached", 15, kFlamethrower, false, nullptr, nullptr},
        {"bought with gold", 40, kThunder, true, nullptr, "190.0K"},
        {"far stage", 39, kStorm, true, "通过第40关解锁", nullptr},
        {"far stage reached", 40, kStorm, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWeapons([&](Date& d) {
            d.maxLv = c.maxLv;
            d.weaponLevels = {1, 0, 0, 0, 0};
        });
        EXPECT_EQ(Shown(Slot(c.slot, "lock")), c.locked);
        // The showing itself writes level 1 for a stage weapon that has been reached; no press is
        // needed.
        EXPECT_EQ(Stored().weaponLevels[static_cast<size_t>(c.slot)], c.locked ? 0 : 1) << "unlocked, and saved, at this showing";
        EXPECT_EQ(Shown(Slot(c.slot, "lock/unlockText")), c.stageText != nullptr);
        if (c.stageText) {
            EXPECT_EQ(TextAt(Slot(c.slot, "lock/unlockText")), c.stageText);
        }
        EXPECT_EQ(Shown(Slot(c.slot, "lock/needText")), c.priceText != nullptr);
        if (c.priceText) {
            EXPECT_EQ(TextAt(Slot(c.slot, "lock/needText")), c.priceText);
        }
    }
}

TEST_F(WeaponPanelTest, ALockedWeaponShowsItsFirstLevelsDarkAndIsNotEquipped) {
    OpenWeapons();
    Choose(kThunder);
    EXPECT_EQ(Weapons()->requestedWeapon(), kThunder);
    EXPECT_EQ(TextAt(content::kWeaponUpButton + std::string("/caption")), "解锁");
    EXPECT_EQ(TextAt(content::kWeaponPrice), "190.0K");
    // A locked weapon has level 0 but is shown as level 1, so the attack reads 12 now and 13 next.
    EXPECT_EQ(Now(0), "攻击力:12");
    EXPECT_EQ(Next(0), "攻击力:13");
    EXPECT_EQ(Weapons()->weaponInforText[1]->text, "Lv.1");
    EXPECT_EQ(Weapons()->weaponInforText[3]->text, "雷霆枪");
    EXPECT_EQ(Brightness(kThunder), WeaponPanel::kLockedBrightness);
    // The request moved to the thunder gun while the equipped id stayed: the choose frame changes
    // slot, the equip mark does not.
    EXPECT_EQ(Stored().chooseWeaponID, kRifle);
    EXPECT_TRUE(Shown(Slot(kRifle, "equip")));
    EXPECT_TRUE(Shown(Slot(kThunder, "choose")));
    h.Step(2);
    EXPECT_GE(HeardWith(msg::kGunModelChange, kThunder), 1);

    // A stage weapon shows the stage instead of a price, and answers the button with a notice.
    Choose(kFlamethrower);
    EXPECT_FALSE(Shown(content::kWeaponUpButton + std::string("/goldButtonImage")));
    EXPECT_EQ(TextAt(content::kWeaponStage), "关卡15");
    Buy();
    h.Step();
    EXPECT_EQ(Notice(), "请先通过关卡！");
    EXPECT_EQ(Stored().weaponLevels[kFlamethrower], 0);

    // Leaving the tab shows the equipped weapon's model again.
    const int before = HeardWith(msg::kGunModelChange, kRifle);
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kHomeTab]).ok);
    h.Step(2);
    EXPECT_EQ(HeardWith(msg::kGunModelChange, kRifle), before + 1);
}

TEST_F(WeaponPanelTest, GoldOfAtLeastThePriceUnlocksAndUpgrades) {
    const double price = 190000;
    struct Case {
        double gold;
        bool bought;
    };
    // The edges around the price: 189999 is refused and kept, 190000 buys and leaves 0, 190001
    // buys and leaves 1.
    for (const Case c : {Case{price - 1, false}, Case{price, true}, Case{price + 1, true}}) {
        SCOPED_TRACE(c.gold);
        OpenWeapons([&](Date& d) { d.goldNum = c.gold; });
        Choose(kThunder);
        Buy();
        h.Step();
        EXPECT_EQ(Stored().weaponLevels[kThunder], c.bought ? 1 : 0);
        EXPECT_EQ(Stored().goldNum, c.bought ? c.gold - price : c.gold);
        // A refusal for lack of gold opens the top-up panel; a purchase does not.
        EXPECT_EQ(TopUpShown(), !c.bought);
        EXPECT_EQ(Stored().chooseWeaponID, c.bought ? kThunder : kRifle) << "a bought weapon is equipped";
        if (!c.bought) continue;
        EXPECT_FALSE(Shown(Slot(kThunder, "lock")));
        EXPECT_EQ(TextAt(Slot(kThunder, "weaponLvText")), "Lv.1");
        EXPECT_EQ(Brightness(kThunder), 1.0f);
        EXPECT_EQ(Stored().weaponAttack, 12.0f);
        EXPECT_EQ(Stored().weaponCritRate, 4.0f);
        EXPECT_EQ(Stored().specialInjury, 6.0f);
        EXPECT_EQ(Stored().weaponBorn, 0.3f);
    }
    // An upgrade at exactly its price.
    OpenWeapons([](Date& d) {
        // The thunder gun is owned at level 1 here, and going to level 2 costs exactly the 18000
        // gold given.
        d.weaponLevels = {1, 0, 1, 0, 0};
        d.goldNum = 18000;
    });
    Choose(kThunder);
    Buy();
    EXPECT_EQ(Stored().weaponLevels[kThunder], 2);
    EXPECT_EQ(Stored().goldNum, 0);
    EXPECT_EQ(Stored().weaponAttack, 13.0f) << "the new level's numbers, equipped";
    EXPECT_EQ(TextAt(Slot(kThunder, "weaponLvText")), "Lv.2");
    for (const Ref<Animator>& a : Weapons()->upLvWeaponAnim) EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("move"));
    // No gold is left, so a second press keeps level 2 and opens the top-up instead.
    Buy();
    EXPECT_EQ(Stored().weaponLevels[kThunder], 2);
    EXPECT_TRUE(TopUpShown());
}

TEST_F(WeaponPanelTest, EachWeaponStopsAtItsTopLevel) {
    for (int id : {kRifle, kFlamethrower, kThunder, kStorm}) {
        SCOPED_TRACE(id);
        const int top = WeaponPanel::lvMaxNum[static_cast<size_t>(id)];
        OpenWeapons([&](Date& d) {
            d.weaponLevels = {1, 0, 0, 0, 0};
            // Set after the list, so for the rifle the top level replaces the 1 that the others
            // keep it at.
            d.weaponLevels[static_cast<size_t>(id)] = top;
            // Far more gold than any price here, and maxLv 50 is past both stages, so the top
            // level is the one thing left to refuse the press.
            d.goldNum = 1e12;
            d.maxLv = 50;
        });
        Choose(id);
        EXPECT_EQ(TextAt(content::kWeaponPrice), "MAX");
        EXPECT_EQ(Weapons()->weaponInforText[1]->text, "Lv." + std::to_string(top));
        Buy();
        h.Step();
        EXPECT_EQ(Notice(), "已满级");
        EXPECT_EQ(Stored().weaponLevels[static_cast<size_t>(id)], top);
        EXPECT_EQ(Stored().goldNum, 1e12);
    }
}

TEST_F(WeaponPanelTest, PlaceholdersAreStillToCome) {
    OpenWeapons();
    Choose(4);
    h.Step();
    EXPECT_EQ(Notice(), "敬请期待!");
    EXPECT_EQ(Weapons()->requestedWeapon(), kRifle);
    // No slot has these numbers, so the click is called directly, once below and once above the
    // range.
    Weapons()->WeaponButtonClick(-1);
    Weapons()->WeaponButtonClick(17);
    EXPECT_EQ(Stored().chooseWeaponID, kRifle);
}

TEST_F(WeaponPanelTest, BadRecordsArePaddedAndShownAsTheNearestRow) {
    // The expected attack texts come from the weapon table, which has to be loaded before Row can
    // be asked.
    OpenMenu();   // the tables
    const std::string topAttack = "攻击力:" + std::to_string(Row(kRifle, 50).attack);
    const std::string firstAttack = "攻击力:" + std::to_string(Row(kRifle, 1).attack);
    struct Case {
        const char* name;
        std::vector<int32_t> levels;
        int chosen;
        std::vector<int32_t> stored;   // after the showing
        const char* slotText;          // of the rifle
        std::string nowAttack;         // the rifle's numbers shown
        const char* logged;
    };
    // Short lists are filled with zeros to five entries and longer ones keep their extra entry.
    // Level 250 stays in the record, while the slot writes Lv.200 and the attack comes from row
    // 50. The unknown id 9 is replaced by the rifle and logged.
    const Case cases[] = {
        {"a short list", {3, 2}, 0, {3, 2, 0, 0, 0}, "Lv.3", "", "weaponLevels holds 2 entries"},
        {"a long list is kept", {2, 0, 0, 0, 0, 7}, 0, {2, 0, 0, 0, 0, 7}, "Lv.2", "", nullptr},
        {"a level above the top", {250, 0, 0, 0, 0}, 0, {250, 0, 0, 0, 0}, "Lv.200", topAttack, nullptr},
        {"an equipped id that is no weapon", {1, 0, 0, 0, 0}, 9, {1, 0, 0, 0, 0}, "Lv.1", firstAttack, "chooseWeaponID 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a line logged by an earlier one cannot satisfy the check
        // below.
        Log::ClearHistory();
        OpenWeapons([&](Date& d) {
            d.weaponLevels = c.levels;
            d.chooseWeaponID = c.chosen;
        });
        EXPECT_EQ(Stored().weaponLevels, c.stored) << "padded, never shortened";
        EXPECT_EQ(TextAt(Slot(kRifle, "weaponLvText")), c.slotText);
        // An empty attack text means that the case does not check it, as a null log text does
        // further down.
        if (!c.nowAttack.empty()) {
            EXPECT_EQ(Now(0), c.nowAttack);
        }
        if (c.logged) {
            EXPECT_TRUE(Log::HistoryContains(c.logged));
        }
        EXPECT_EQ(Weapons()->requestedWeapon(), kRifle);
        EXPECT_EQ(Stored().chooseWeaponID, kRifle);
    }
}

TEST_F(WeaponPanelTest, TheLessonPaysAndUpgradesTheChosenWeapon) {
    OpenMenu(Record([](Date& d) {
        d.newHandTeacherNum = 10;
        d.maxLv = 10;
        // Less than the 3000 the upgrade costs, so the lesson's gift has to be paid in before the
        // purchase.
        d.goldNum = 2500;
    }));
    // This test reaches the tab through the lesson rather than OpenTab, so it starts the bus log
    // itself; without it Heard would return 0.
    log_ = GameObject::Create("heard")->AddComponent<HeardLog>();
    h.RunSeconds(0.6);
    ASSERT_TRUE(h.Press(content::kTeacherTenButton).ok);
    h.Step(20);
    ASSERT_TRUE(Shown(content::kWeaponLesson));
    h.RunSeconds(0.6);
    ASSERT_TRUE(h.Press(content::kWeaponLessonButton).ok);
    EXPECT_FALSE(Shown(content::kWeaponLesson));
    EXPECT_EQ(Stored().newHandTeacherNum, 0.0f);
    EXPECT_EQ(Stored().weaponLevels[kRifle], 2) << "1000 gold more pays the rifle's 3000";
    // 2500 + 1000 - 3000 leaves 500.
    EXPECT_EQ(Stored().goldNum, 2500.0 + 1000 - 3000);
    h.Step(2);
    EXPECT_EQ(Heard(msg::kTeacherNineDone), 1);
    EXPECT_FALSE(Shown(content::kTeacherMask)) << "the menu let go";
}

}  // namespace
}  // namespace rh::test
