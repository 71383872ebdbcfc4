// The partners in the menu's skills tab, with the shipped partner table (0 Rifleman, 1000 gold;
// 1 Grenadier, 26000; 2 Flamer, 3 reward grants; 3 Gunner, 290000): tiles, stars and prices,
// the detail view, buying with gold and with grants, the new-partner dialog, bad stored levels
// and the partner lesson.
#include <string>

#include "content/cards/CardsContent.h"
#include "content/menu/MenuContent.h"
#include "engine/core/Log.h"
#include "engine/ui/UiQuery.h"
#include "game/core/Messages.h"
#include "game/menus/FriendUI.h"
#include "game/services/AdVideoPlay.h"
#include "tests/game/menus/PanelFixture.h"

namespace rh::test {
namespace {

// The ids pick a partner's tile and button, match Partner::id in the table and are what
// chosenFriend() returns. Picture names may count from one instead: Grenadier, id 1, has the tile
// picture friends/friend2.
constexpr int kRifleman = 0, kGrenadier = 1, kFlamer = 2, kGunner = 3;

class FriendUITest : public PanelTest {
protected:
    // `edit` runs after the gold is set, so it can override it. Partner levels are not part of
    // this record: they live in PlayerPrefs and must be stored before this call to show on the
    // tiles.
    void OpenPartners(double gold, const std::function<void(Date&)>& edit = {}) {
        OpenTab(BeginUI::kSkillsTab, Record([&](Date& d) {
                    d.goldNum = gold;
                    if (edit) edit(d);
                }));
    }
    FriendUI* Friends() const { return Panel<FriendUI>(content::kFriendPanel); }
    // A partner's level is stored under its name. A missing key reads as 0, the level of a partner
    // not yet owned, so a test that must tell the two apart asks HasKey.
    static int LevelOf(const char* name) { return PlayerPrefs::GetInt(name, 0); }
    std::string Price(int id) const { return TextAt(content::FriendUpButton(id) + "/upLvNumText"); }
    std::string IconOf(int id, const char* part) const {
        GameObject* go = h.Find(content::FriendUpButton(id) + (*part ? std::string("/") + part : std::string()), true);
        Image* img = go ? go->GetComponent<Image>() : nullptr;
        return img && img->sprite ? img->sprite->name : "<none>";
    }
    // The Icon values are indexes into buyIcons, so expected sprites come from the panel's own
    // list and not from names written here.
    std::string SpriteAt(FriendUI::Icon i) const { return Friends()->buyIcons[static_cast<size_t>(i)]->name; }
    std::string Detail(int i) const { return Friends()->friendShowTexts[static_cast<size_t>(i)]->text; }
    // Works for a partner priced in grants, where the press asks the gate for a reward. A failed
    // ASSERT leaves only this helper, so the calling test runs on to its own checks.
    void Grant(int id) {
        ASSERT_TRUE(h.Press(content::FriendUpButton(id)).ok);
        h.Step(2);   // the gate answers on the next bus step
    }
    // The reference points into the live table, so a test can write through it to change a price.
    // Ask only for pairs that exist: any other pair gives the table's first row.
    static Partner& Row(int id, int level) {
        for (Partner& p : GameDate::Instance().partners.partnerArray)
            if (p.id == id && p.level == level) return p;
        return GameDate::Instance().partners.partnerArray.front();
    }
};

// A slot is lit when it is at least 5 - starNum: three stars light slots 2, 3 and 4. Counts
// outside 0 to 5 need no special care, since 7 lights the whole row and -1 none of it.
TEST(PartnerRules, StarsAreCountedFromTheEnd) {
    struct Case {
        int starNum;
        const char* shown;   // slots 0..4
    };
    for (const Case c : {Case{0, "-----"}, Case{1, "----*"}, Case{3, "--***"}, Case{5, "*****"}, Case{7, "*****"}, Case{-1, "-----"}}) {
        std::string shown;
        for (int slot = 0; slot < FriendUI::kStarSlots; ++slot) shown += FriendUI::StarShown(slot, c.starNum) ? '*' : '-';
        EXPECT_EQ(shown, c.shown) << c.starNum;
    }
}

// A partner takes a hundred rows, levels 0 to 99, and an incomplete hundred does not count: 99
// rows give 0 partners and 250 give 2.
TEST(PartnerRules, ThePartnerCountIsTheRowsDividedByAHundred) {
    Partners t;
    for (size_t rows : {0u, 99u, 100u, 250u, 400u}) {
        t.partnerArray.assign(rows, Partner{});
        EXPECT_EQ(t.partnerCount(), static_cast<int>(rows / 100)) << rows;
    }
}

// 30000 gold lies between the Grenadier's 26000 and the Gunner's 290000, so the Gunner's button
// must be grey. The Flamer is priced in grants and keeps its reward look whatever the gold.
TEST_F(FriendUITest, TilesShowLevelsStarsAndPricesThatGreyWhenGoldIsShort) {
    PlayerPrefs::SetInt("Rifleman", 7);
    OpenPartners(30000);
    EXPECT_EQ(TextAt(content::FriendTile(kRifleman) + "/friendLvText"), "7");
    EXPECT_FALSE(Shown(content::FriendTile(kRifleman) + "/mask"));
    EXPECT_TRUE(Shown(content::FriendTile(kGrenadier) + "/mask"));
    EXPECT_FALSE(Shown(content::FriendTile(kRifleman) + "/mask/maskText"));
    // star4 without star3 means exactly one star, as the row fills from its end.
    EXPECT_TRUE(Shown(content::FriendTile(kRifleman) + "/starBg/star4"));
    EXPECT_FALSE(Shown(content::FriendTile(kRifleman) + "/starBg/star3"));
    EXPECT_EQ(Price(kRifleman), std::to_string(Row(kRifleman, 7).upgradeCost));
    EXPECT_EQ(IconOf(kRifleman, ""), SpriteAt(FriendUI::FaceAffordable));
    EXPECT_EQ(IconOf(kRifleman, "goldImage"), SpriteAt(FriendUI::GoldIconAffordable));
    EXPECT_EQ(IconOf(kRifleman, "goldImageBg"), SpriteAt(FriendUI::BackAffordable));
    EXPECT_EQ(Price(kGunner), "290000");
    EXPECT_EQ(IconOf(kGunner, ""), SpriteAt(FriendUI::FaceShort));
    EXPECT_EQ(IconOf(kGunner, "goldImage"), SpriteAt(FriendUI::GoldIconShort));
    EXPECT_EQ(IconOf(kGunner, "goldImageBg"), SpriteAt(FriendUI::BackShort));
    EXPECT_EQ(Price(kFlamer), "0/3");
    EXPECT_EQ(IconOf(kFlamer, ""), SpriteAt(FriendUI::FaceReward));
    EXPECT_EQ(IconOf(kFlamer, "goldImage"), SpriteAt(FriendUI::RewardIcon));
    EXPECT_EQ(IconOf(kFlamer, "goldImageBg"), SpriteAt(FriendUI::BackReward));
    EXPECT_EQ(h.Find(content::FriendTile(kGrenadier) + "/friendImage")->GetComponent<Image>()->sprite->name, "friends/friend2");
}

// The comparison is strict: 1000 gold does not buy a partner that costs 1000. A refusal takes
// nothing, leaves the level at 0 and shows the top-up instead of the new-partner dialog.
TEST_F(FriendUITest, GoldMustExceedThePrice) {
    struct Case {
        double gold;
        bool bought;
    };
    for (const Case c : {Case{999, false}, Case{1000, false}, Case{1001, true}}) {
        SCOPED_TRACE(c.gold);
        // Puts the partner back to level 0, so the price is 1000 in each case.
        PlayerPrefs::DeleteKey("Rifleman");
        OpenPartners(c.gold);
        ASSERT_TRUE(h.Press(content::FriendUpButton(kRifleman)).ok);
        h.Step(2);
        EXPECT_EQ(LevelOf("Rifleman"), c.bought ? 1 : 0);
        EXPECT_EQ(Live().goldNum, c.bought ? c.gold - 1000 : c.gold);
        EXPECT_EQ(TopUpShown(), !c.bought);
        EXPECT_EQ(Shown(content::kNewFriendPanel), c.bought);
    }
}

// The first level opens the new-partner dialog and sends no fight effect; the second does the
// reverse. Buying also moves the detail view from partner 0 to the one bought.
TEST_F(FriendUITest, AFirstLevelShowsTheNewPartnerAndLaterOnesTheirEffect) {
    OpenPartners(100000);
    ASSERT_TRUE(h.Press(content::FriendUpButton(kGrenadier)).ok);
    h.Step(2);
    ASSERT_TRUE(Shown(content::kNewFriendPanel));
    EXPECT_EQ(Friends()->newHeroImage->sprite->name, "friends/1");
    EXPECT_EQ(Friends()->newHeroTexts[0]->text, "等级:1");
    EXPECT_EQ(Friends()->newHeroTexts[1]->text, "攻击力:16");
    EXPECT_EQ(Friends()->newHeroTexts[2]->text, "攻击间隔:2200");
    EXPECT_EQ(Friends()->chosenFriend(), kGrenadier);
    EXPECT_EQ(Detail(4), "<color=#47FF00>已解锁</color>");
    EXPECT_EQ(Live().goldNum, 100000.0 - 26000);
    EXPECT_EQ(Heard(msg::kFightEffect), 0);
    EXPECT_GE(Heard(msg::kHeadInforRead), 1);
    h.Step(40);
    ASSERT_TRUE(h.Press(content::kNewFriendClose).ok);
    EXPECT_FALSE(Shown(content::kNewFriendPanel));

    ASSERT_TRUE(h.Press(content::FriendUpButton(kGrenadier)).ok);
    h.Step(2);
    EXPECT_EQ(LevelOf("Grenadier"), 2);
    EXPECT_FALSE(Shown(content::kNewFriendPanel));
    // One in total, so it came from the second purchase; the count was still 0 after the first.
    EXPECT_EQ(Heard(msg::kFightEffect), 1);
    EXPECT_EQ(Detail(1), "<color=#8BE9F5>等级:</color> <color=#FFFFFF>2</color>");
}

// No gold is needed: three grants complete level 0, whose cost is 3. The count kept under
// "Flamer0" is not cleared, yet the next level starts again from 0.
TEST_F(FriendUITest, RewardGrantsCountTowardsALevel) {
    OpenPartners(0);
    Grant(kFlamer);
    EXPECT_EQ(Price(kFlamer), "1/3");
    EXPECT_EQ(LevelOf("Flamer"), 0);
    EXPECT_EQ(AdVideoPlay::Instance()->adNum, FriendUI::kRewardCode);
    Grant(kFlamer);
    EXPECT_EQ(Price(kFlamer), "2/3");
    EXPECT_FALSE(Shown(content::kNewFriendPanel));
    Grant(kFlamer);
    EXPECT_EQ(LevelOf("Flamer"), 1);
    EXPECT_TRUE(Shown(content::kNewFriendPanel));
    EXPECT_EQ(Price(kFlamer), "0/" + std::to_string(Row(kFlamer, 1).upgradeCost));
    EXPECT_EQ(PlayerPrefs::GetInt("Flamer0"), 3) << "the count stays stored";
    h.Step(40);
    ASSERT_TRUE(h.Press(content::kNewFriendClose).ok);
    Grant(kFlamer);   // level 1 costs one grant
    EXPECT_EQ(LevelOf("Flamer"), 2);
    EXPECT_EQ(Heard(msg::kFightEffect), 1);
    // Four grants, four messages: three for the first level and one for the second.
    EXPECT_EQ(Heard(msg::kFriendUIAD), 4);
}

// The new grant is added first and the sum compared with "at least": a stored 2 becomes 3 and
// completes a cost of 2, where a test for equality would never succeed. A stored 1 becomes 2 and
// falls short of 3.
TEST_F(FriendUITest, ALevelCompletesAtAtLeastItsCost) {
    struct Case {
        const char* name;
        int cost, stored;   // the level's cost, and the grants counted before
        bool completes;
    };
    for (const Case c : {Case{"a cost lowered below the count", 2, 2, true}, Case{"a cost of nothing", 0, 0, true},
                         Case{"one short", 3, 1, false}}) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteKey("Flamer");
        PlayerPrefs::SetInt("Flamer0", c.stored);
        OpenPartners(0);
        // Written after opening, through the live table, so the grant must use the cost as it
        // stands then and not one remembered from opening.
        Row(kFlamer, 0).upgradeCost = c.cost;
        Grant(kFlamer);
        EXPECT_EQ(LevelOf("Flamer"), c.completes ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Flamer0"), c.stored + 1);
    }
}

// The reward message does not say which partner it is for, so the panel must ignore it unless a
// press came first. The 5000 gold would cover the Rifleman's 1000, so a wrong purchase would show.
TEST_F(FriendUITest, AGrantWithNoUpgradeUnderWayDoesNothing) {
    OpenPartners(5000);
    cmessage_center::Post(msg::kFriendUIAD);
    h.Step(2);
    for (const char* name : {"Rifleman", "Grenadier", "Flamer", "Gunner"}) EXPECT_EQ(LevelOf(name), 0) << name;
    EXPECT_EQ(Live().goldNum, 5000);
}

// Level 99 is the last row. With a billion gold the disabled button and grey face can only come
// from the top level, not from a lack of money.
TEST_F(FriendUITest, LevelNinetyEightRisesToTheTopWhichShowsMax) {
    PlayerPrefs::SetInt("Rifleman", 98);
    OpenPartners(1e9);
    ASSERT_TRUE(h.Press(content::FriendUpButton(kRifleman)).ok);
    h.Step(2);
    EXPECT_EQ(LevelOf("Rifleman"), 99);
    EXPECT_EQ(Price(kRifleman), "MAX");
    EXPECT_FALSE(h.Find(content::FriendUpButton(kRifleman))->GetComponent<Button>()->interactable);
    EXPECT_EQ(IconOf(kRifleman, ""), SpriteAt(FriendUI::FaceShort));
    // Nothing raises a partner past the top, a lesson's unlock or a stray call included.
    Friends()->FriendUpRequest(kRifleman);
    h.Step(2);
    EXPECT_EQ(LevelOf("Rifleman"), 99);
}

// A bad value is corrected for display only: 150 shows as 99 and -4 as 0, while the stored key
// stays. Values of another type show 0, even 3.6 or the text "12".
TEST_F(FriendUITest, BadStoredLevelsShowTheNearestRowAndAreKept) {
    struct Case {
        const char* name;
        std::function<void()> store;
        const char* shown;
        bool logged;
    };
    const Case cases[] = {
        {"above the top", [] { PlayerPrefs::SetInt("Rifleman", 150); }, "99", true},
        {"below zero", [] { PlayerPrefs::SetInt("Rifleman", -4); }, "0", true},
        {"a float", [] { PlayerPrefs::SetFloat("Rifleman", 3.6f); }, "0", true},
        {"a number as text", [] { PlayerPrefs::SetString("Rifleman", "12"); }, "0", true},
        {"a word", [] { PlayerPrefs::SetString("Rifleman", "many"); }, "0", true},
        {"missing", [] { PlayerPrefs::DeleteKey("Rifleman"); }, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        // Cleared after storing and before opening, so a warning from the previous case cannot
        // satisfy this one; the missing key, which must log nothing, depends on it.
        Log::ClearHistory();
        OpenPartners(0);
        EXPECT_EQ(TextAt(content::FriendTile(kRifleman) + "/friendLvText"), c.shown);
        EXPECT_EQ(Log::HistoryContains("preference \"Rifleman\""), c.logged);
        // The one case that logs nothing is also the one without a key, so the same flag serves
        // here; opening must not create the key.
        EXPECT_EQ(PlayerPrefs::HasKey("Rifleman"), c.logged) << "the stored value stays";
    }
}

// The view opens on partner 0 and wraps both ways: back from 0 to 3, then on from 3 to 0. The
// unlock line follows the price, gold for the Gunner and an ad for the Flamer.
TEST_F(FriendUITest, TheDetailViewStepsRoundThePartners) {
    OpenPartners(0);
    ASSERT_TRUE(h.Press(content::kFriendLast).ok);
    EXPECT_EQ(Friends()->chosenFriend(), kGunner) << "from the first to the last";
    EXPECT_EQ(Detail(0), "机枪手");
    EXPECT_EQ(Detail(4), "<color=#FF4800>金币解锁</color>");
    EXPECT_TRUE(Shown(content::FriendTile(kGunner) + "/roundBg"));
    EXPECT_FALSE(Shown(content::FriendTile(kRifleman) + "/roundBg"));
    ASSERT_TRUE(h.Press(content::kFriendNext).ok);
    EXPECT_EQ(Friends()->chosenFriend(), kRifleman) << "and on to the first";
    ASSERT_TRUE(h.Press(content::FriendTile(kFlamer)).ok);
    EXPECT_EQ(Detail(4), "<color=#FF4800>广告解锁</color>");
    EXPECT_EQ(Detail(2), "<color=#8BE9F5>攻击力:</color> <color=#FFFFFF>1</color>");
    // The model name counts from one, so id 2 is friend3.
    EXPECT_EQ(sys().friendModelName, "friend3");
    h.Step(2);
    EXPECT_GE(Heard(msg::kModelFriendChange), 1);
    // Pressing the portrait turns the model; lifting the finger stops it.
    WidgetPointer finger = h.Hold(content::kFriendModel);
    ASSERT_TRUE(finger.ok);
    h.Release();
    h.Step(2);
    EXPECT_EQ(Heard(msg::kBeginShowFriendModel), 1);
    EXPECT_EQ(Heard(msg::kEndShowFriendModel), 1);
}

// With no gold at all, the level can only come from the diamond price: 10 diamonds cover the 5
// asked, and both balances are the same afterwards.
TEST_F(FriendUITest, DiamondPricesAreCheckedAndNeverTaken) {
    OpenPartners(0);
    Row(kGunner, 0).currencyType = FriendUI::Diamonds;
    Row(kGunner, 0).upgradeCost = 5;   // 10 diamonds on a new record
    ASSERT_TRUE(h.Press(content::FriendUpButton(kGunner)).ok);
    h.Step(2);
    EXPECT_EQ(LevelOf("Gunner"), 1);
    EXPECT_EQ(Live().diamondNum, 10);
    EXPECT_EQ(Live().goldNum, 0);
}

// ---- the lesson ----

class PartnerLesson : public FriendUITest {
protected:
    // The lesson needs both its number, 7, and enough progress: it shows here at maxLv 4 and stays
    // away at maxLv 1 in the last test.
    void OpenAtLesson(double gold) {
        OpenPartners(gold, [](Date& d) {
            d.newHandTeacherNum = 7;
            d.maxLv = 4;
        });
    }
};

// The lesson skips the usual gold rule: 300 does not cover the price of 1000, yet the unlock goes
// through, and the gift of 2000 leaves 1300. Calling the unlock twice must not raise the level or
// pay again.
TEST_F(PartnerLesson, UnlocksPartnerZeroOncePaysAndEndsTheTutorial) {
    OpenAtLesson(300);
    ASSERT_TRUE(Shown(content::kFriendLesson));
    h.RunSeconds(0.6);   // the lesson's button appears, on partner 0's button
    const Vector3 at = h.Find(content::kFriendLessonUnlock)->transform()->position();
    EXPECT_EQ(at, h.Find(content::FriendUpButton(kRifleman))->transform()->position());
    ASSERT_TRUE(h.Press(content::kFriendLessonUnlock).ok);
    Friends()->TeacherFriendUnlock();   // a second press before the check hides the pointer
    EXPECT_EQ(LevelOf("Rifleman"), 1);
    EXPECT_EQ(Live().goldNum, 300.0 - 1000 + 2000) << "its price once, the gift once";
    // The pointer is hidden by a later check and not by the press itself, so some time has to pass
    // before the lesson gives way to its closing view.
    h.RunSeconds(0.2);
    EXPECT_FALSE(Shown(content::kFriendLesson));
    EXPECT_TRUE(Shown(content::kFriendLessonDone));
    // Read from the stored record, so the end of the tutorial survives a restart.
    EXPECT_EQ(Stored().newHandTeacherNum, 0.0f);
    h.RunSeconds(0.6);
    ASSERT_TRUE(h.Press(content::kFriendLessonDoneButton).ok);
    h.Step(2);
    // A first level would normally open this dialog; the lesson's unlock must not.
    EXPECT_FALSE(Shown(content::kNewFriendPanel));
    EXPECT_FALSE(Shown(content::kFriendLessonDone));
    EXPECT_EQ(Heard(msg::kTeacherSixOver), 1);
    EXPECT_EQ(Heard(msg::kShopCanOpen), 1);
}

// Opening the tab is enough here, with no press: the record is updated by the time it is open, and
// the two messages follow on the next bus steps.
TEST_F(PartnerLesson, AnOwnedPartnerZeroEndsItAtOnce) {
    PlayerPrefs::SetInt("Rifleman", 3);
    OpenAtLesson(300);
    EXPECT_FALSE(Shown(content::kFriendLesson));
    EXPECT_EQ(Stored().newHandTeacherNum, 0.0f);
    h.Step(2);
    EXPECT_EQ(Heard(msg::kTeacherSixOver), 1);
    EXPECT_EQ(Heard(msg::kShopCanOpen), 1);
}

TEST_F(PartnerLesson, WaitsUntilTheSecondStage) {
    OpenPartners(300, [](Date& d) {
        d.newHandTeacherNum = 7;
        d.maxLv = 1;
    });
    EXPECT_FALSE(Shown(content::kFriendLesson));
    // The number stays at 7, so the lesson is still due on a later visit.
    EXPECT_EQ(Live().newHandTeacherNum, 7.0f);
}

}  // namespace
}  // namespace rh::test
