// The skill cards in the menu's skills tab, with the shipped skill table: the levels a record
// starts with, locks, the attribute texts, the upgrade button's cases and prices, the double
// upgrade through the reward gate, what a second press and a hidden panel do, bad stored
// levels and the skill lesson.
#include <string>

#include "content/cards/CardsContent.h"
#include "content/menu/MenuContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/services/AdVideoPlay.h"
#include "game/skills/CardPanel.h"
#include "tests/game/menus/PanelFixture.h"

namespace rh::test {
namespace {

using Choice = CardPanel::UpgradeChoice;

// Pins the skill cards, from the pure rules to whole presses in the menu. The rule tests call
// ChoiceFor and SkillAttr directly; the others build a Date record, open the skills tab with it,
// press buttons by their paths, and compare the live record, the stored one and the shown texts.
// An upgrade takes the gold and raises the level at the press, while its power follows a second
// later or when the panel is hidden. Heard counts of kHeadInforRead make both visible, and since
// messages arrive on a later step, each count needs a step before it.
class CardPanelTest : public PanelTest {
protected:
    // A player whose best hero is at level index `heroLv`, with `gold`.
    static Date Player(int heroLv, double gold, const std::map<int32_t, int32_t>& levels = {}) {
        return Record([&](Date& d) {
            d.maxHeroLv = heroLv;
            d.goldNum = gold;
            d.skillLevels = levels;
        });
    }
    CardPanel* Cards() const { return Panel<CardPanel>(content::kCardPanel); }
    // Gives -1 when the record has no entry for the skill, which keeps that apart from 0, the
    // level of a skill still locked.
    int Level(int id) const {
        auto it = Live().skillLevels.find(id);
        return it == Live().skillLevels.end() ? -1 : it->second;
    }
    // The price stored in a level's row is what leaving that level costs: Cost(1, 19) pays for the
    // step to 20. The row is used without a check, so the tables must be loaded and the id and
    // level must exist in them.
    static int Cost(int id, int level) { return GameDate::Instance().skills.GetSkill(id, level)->cost; }
    // Presses the upgrade button and waits for the choice to pop in.
    void OpenChoice() {
        // The ASSERT macros return from the function they stand in, so helpers that use them have
        // to return void.
        ASSERT_TRUE(h.Press(content::kSkillUpButton).ok);
        ASSERT_TRUE(Shown(content::kSkillUpTwoPanel));
        h.Step(40);
    }
    // The menu at the skill lesson, its pointer followed to the skills tab.
    void OpenLesson() {
        OpenMenu(Record([](Date& d) { d.newHandTeacherNum = 6; }));
        // The listener exists only from here on, so messages delivered while the menu opened are
        // not in the counts.
        log_ = GameObject::Create("heard")->AddComponent<HeardLog>();
        h.RunSeconds(0.6);   // the lesson's button appears
        ASSERT_TRUE(h.Press(content::kTeacherSevenButton).ok);
        h.Step(20);
        h.RunSeconds(0.6);
    }
};

// ---- pure rules ----

TEST(CardRules, TheUpgradeButtonsCases) {
    struct Case {
        const char* name;
        int left;
        double gold;
        int cost, level, heroCap;
        Choice expected;
    };
    // The order of the checks decides the rows where several apply. No level left comes first,
    // then gold, then the hero cap, and only then whether one or more levels remain. So level 5 at
    // cap 5 without gold asks for gold, and level 19 at cap 19 with gold asks for the hero,
    // although one level is left. Gold equal to the cost is enough, while a level equal to the cap
    // is already too high.
    const Case cases[] = {
        {"top level", 0, 1e9, 0, 20, 30, Choice::Nothing},
        {"one left", 1, 1000, 1000, 19, 30, Choice::UpgradeOne},
        {"two left", 2, 1000, 1000, 18, 30, Choice::OfferTwo},
        {"many left", 15, 5000, 1000, 5, 30, Choice::OfferTwo},
        {"gold one short", 2, 999, 1000, 5, 30, Choice::NeedGold},
        {"gold one over", 2, 1001, 1000, 5, 30, Choice::OfferTwo},
        {"hero cap reached", 10, 5000, 1000, 5, 5, Choice::NeedHero},
        {"hero cap and no gold", 10, 0, 1000, 5, 5, Choice::NeedGold},
        {"one left at the cap", 1, 5000, 1000, 19, 19, Choice::NeedHero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardPanel::ChoiceFor(c.left, c.gold, c.cost, c.level, c.heroCap), c.expected);
    }
}

TEST_F(CardPanelTest, AttributeTexts) {
    OpenMenu();   // the text table, in Chinese
    struct Case {
        const char* name;
        Skill now;
        std::optional<Skill> next;
        int id;
        const char* des;
        const char* nums;
        const char* nextNums;
    };
    // A row with the shown fields (cooldown, duration, count, energy, damage, slow, push, taunt,
    // blast) set.
    auto row = [](float cool, float dur, int count, float rage, float damage, float slow, float push, int taunt, int blast) {
        Skill s;
        s.coolDown = cool;
        s.duration = dur;
        s.frequency = count;
        s.rage = rage;
        s.attackRate = damage;
        s.DownRate = slow;
        s.pushRage = push;
        s.RidiculeRage = taunt;
        s.explosionRange = blast;
        return s;
    };
    // Count, slow and push are 0 here, so six of the nine fields remain: 20, 5, 30, 38, 5 and 4.
    // Names and numbers are joined in the same order, so the nth name belongs to the nth number.
    const Skill robots = row(20, 5, 0, 30, 38, 0, 0, 5, 4);
    const Skill robotsNext = row(19.6f, 5, 0, 30, 39, 0, 0, 5, 4);
    // The stored damage of 3 is shown as 3 x 5 = 15 because the case below passes skill id 1.
    const Skill soldiers = row(18, 6, 0, 20, 3, 0, 0, 0, 0);
    const Skill barrage = row(22, 0, 4, 35, 61, 0, 0, 0, 3);
    const Skill ice = row(25, 5, 0, 30, 0, 0.3f, 0, 0, 0);
    const Skill wave = row(15, 0, 0, 25, 0, 0, 8.25f, 0, 0);
    const Case cases[] = {
        {"zero fields are left out", robots, robotsNext, 0, "冷却时间：,持续时间：,消耗能量值：,伤害：,嘲讽范围：,爆炸范围：", "20,5,30,38,5,4",
         "19.6,5,30,39,5,4"},
        {"skill 1's damage times five", soldiers, std::nullopt, 1, "冷却时间：,持续时间：,消耗能量值：,伤害：", "18,6,20,15", ""},
        {"integers and a count", barrage, std::nullopt, 3, "冷却时间：,持续次数：,消耗能量值：,伤害：,爆炸范围：", "22,4,35,61,3", ""},
        {"shortest floats", ice, std::nullopt, 4, "冷却时间：,持续时间：,消耗能量值：,减速率：", "25,5,30,0.3", ""},
        {"a push distance", wave, std::nullopt, 2, "冷却时间：,消耗能量值：,推动距离：", "15,25,8.25", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a next level a null pointer is passed, and the list of next numbers comes back
        // empty.
        const auto attr = CardPanel::SkillAttr(c.now, c.next ? &*c.next : nullptr, c.id);
        EXPECT_EQ(attr.at("skillDes"), c.des);
        EXPECT_EQ(attr.at("skillNums"), c.nums);
        EXPECT_EQ(attr.at("skillNextNums"), c.nextNums);
    }
}

// ---- levels and locks ----

TEST_F(CardPanelTest, AFreshRecordGetsSkillOneAndReachedUnlocksOpenNextTime) {
    OpenTab(BeginUI::kSkillsTab, Player(0, 100));
    EXPECT_EQ(Level(1), 1);
    // Locked skills get an entry of 0 rather than none, for which Level would give -1.
    for (int id : {0, 2, 3, 4}) EXPECT_EQ(Level(id), 0) << id;
    EXPECT_EQ(Stored().skillLevels, Live().skillLevels) << "kept at once";
    EXPECT_EQ(TextAt(content::SkillCardButton(1) + "/level/text"), "1");
    EXPECT_TRUE(Shown(content::SkillCardButton(0) + "/lock"));     // robots unlock at hero level 3
    EXPECT_FALSE(Shown(content::SkillCardButton(1) + "/lock"));
    EXPECT_TRUE(Shown(content::SkillCardButton(1) + "/light")) << "skill 1 is chosen at first";
    EXPECT_EQ(TextAt(content::SkillCardButton(0) + "/name"), "机器人诱饵");

    // The best hero reaches level 3 (index 2): robots become level 1 when the panel shows again.
    Live().maxHeroLv = 2;
    // Changing the record alone opens nothing: locks are looked at when the panel is shown, so the
    // test leaves the tab and returns.
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kHomeTab]).ok);
    h.Step(20);
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kSkillsTab]).ok);
    h.Step(20);
    EXPECT_EQ(Level(0), 1);
    EXPECT_EQ(Level(2), 0);
    EXPECT_FALSE(Shown(content::SkillCardButton(0) + "/lock"));
}

TEST_F(CardPanelTest, ALockedCardSaysAtWhichLevelItUnlocks) {
    OpenTab(BeginUI::kSkillsTab, Player(0, 100));
    ASSERT_TRUE(h.Press(content::SkillCardButton(4)).ok);
    h.Step();
    EXPECT_EQ(Notice(), "该技能12级解锁");
    EXPECT_EQ(Cards()->currentId, "1") << "the selection stays";
    // The click sounds for a locked card as well.
    EXPECT_GT(Played(Sound::ButtonClick), 0);

    // A card whose name carries no id is logged and does nothing.
    Log::ClearHistory();
    Cards()->ChooseCard("ChooseCard");
    EXPECT_TRUE(Log::HistoryContains("no skill id"));
    EXPECT_EQ(Cards()->currentId, "1");
    // One whose id has no skill is still to come.
    Cards()->ChooseCard("ChooseCardi7i");
    h.Step();
    EXPECT_EQ(Notice(), "敬请期待!");
}

TEST_F(CardPanelTest, TheChosenCardShowsItsNumbersBesideTheNextLevel) {
    // Robots are given level 1 here so that their card is open and can be chosen; skill 1 is the
    // one selected at first.
    OpenTab(BeginUI::kSkillsTab, Player(5, 100, {{0, 1}, {1, 3}}));
    ASSERT_TRUE(h.Press(content::SkillCardButton(0)).ok);
    h.Step();
    EXPECT_EQ(Cards()->currentId, "0");
    EXPECT_TRUE(Shown(content::SkillCardButton(0) + "/light"));
    EXPECT_FALSE(Shown(content::SkillCardButton(1) + "/light"));
    const std::string info = std::string(content::kCardPanel) + "/skillInfo/";
    // Robots at level 1: cooldown 20 -> 19.6, taunt range 5 -> 5 (no arrow).
    EXPECT_EQ(TextAt(info + "attr0/attrbefore"), "冷却时间：20");
    EXPECT_EQ(TextAt(info + "attr0/attrafter"), "19.6");
    EXPECT_EQ(Cards()->zeng[0]->sprite->name, "zeng");
    // The rows follow the attributes that are left: cooldown, duration, energy, damage, taunt,
    // blast. Index 4 is therefore the taunt range, whose value is the same at the next level, so
    // its second column and its arrow stay empty.
    EXPECT_EQ(TextAt(info + "attr4/attrbefore"), "嘲讽范围：5");
    EXPECT_EQ(TextAt(info + "attr4/attrafter"), "");
    EXPECT_EQ(Cards()->zeng[4]->sprite->name, "empty");
    EXPECT_FALSE(Shown(info + "attr6/attrbefore")) << "six attributes, six rows";
    EXPECT_FALSE(Shown(info + "attr0/attrbeforeMax"));
    EXPECT_EQ(TextAt(content::kSkillPrice), "670");
    EXPECT_EQ(TextAt(content::kSkillDescription), "召唤五台机器人吸引附近的僵尸，时间结束后依次爆炸。");
}

TEST_F(CardPanelTest, AtTheTopLevelOneColumnShowsAndTheButtonDoesNothing) {
    // The hero is far above level 20 and gold is plentiful, so neither the cap nor the price can
    // be what stops the press; only the missing next level can.
    OpenTab(BeginUI::kSkillsTab, Player(30, 1e9, {{1, 20}}));
    const std::string info = std::string(content::kCardPanel) + "/skillInfo/";
    EXPECT_EQ(TextAt(content::kSkillPrice), "已满级");
    EXPECT_EQ(TextAt(info + "attr0/attrbeforeMax"), "冷却时间：10");
    EXPECT_FALSE(Shown(info + "attr0/attrbefore"));
    EXPECT_FALSE(Shown(info + "attr0/zeng"));
    ASSERT_TRUE(h.Press(content::kSkillUpButton).ok);
    // Longer than the 40 steps OpenChoice allows for the choice to pop in, so a choice that came
    // late would be seen too.
    h.Step(70);
    EXPECT_EQ(Level(1), 20);
    EXPECT_EQ(Live().goldNum, 1e9);
    EXPECT_FALSE(Shown(content::kSkillUpTwoPanel));
}

TEST_F(CardPanelTest, AStoredLevelAboveTheTopShowsTheTopRowAndIsKept) {
    // Cleared before the tab opens, since the line about the level is logged while the panel
    // loads.
    Log::ClearHistory();
    OpenTab(BeginUI::kSkillsTab, Player(30, 1e9, {{1, 25}}));
    EXPECT_TRUE(Log::HistoryContains("skillLevels[1] = 25"));
    EXPECT_EQ(TextAt(content::kSkillPrice), "已满级");
    EXPECT_EQ(Cards()->skill.level, 20);
    // The numbers and the price come from the top row, 20, but the card shows the stored 25 and
    // the record keeps it.
    EXPECT_EQ(TextAt(content::SkillCardButton(1) + "/level/text"), "25");
    EXPECT_EQ(Stored().skillLevels.at(1), 25);
}

// ---- upgrading ----

TEST_F(CardPanelTest, PricesAreAtLeastTheCost) {
    OpenMenu();   // the tables
    const int cost = Cost(1, 19);   // one level left: the button upgrades at once
    struct Case {
        double gold;
        bool upgraded;
    };
    // The three amounts lie around the price: one short is refused and kept whole, the exact price
    // leaves 0, one over leaves 1.
    for (const Case c : {Case{cost - 1.0, false}, Case{static_cast<double>(cost), true}, Case{cost + 1.0, true}}) {
        SCOPED_TRACE(c.gold);
        OpenTab(BeginUI::kSkillsTab, Player(30, c.gold, {{1, 19}}));
        ASSERT_TRUE(h.Press(content::kSkillUpButton).ok);
        h.Step(2);
        EXPECT_EQ(Level(1), c.upgraded ? 20 : 19);
        EXPECT_EQ(Live().goldNum, c.upgraded ? c.gold - cost : c.gold);
        EXPECT_EQ(TopUpShown(), !c.upgraded) << "too little gold opens the top-up";
        h.RunSeconds(1.1);   // the upgrade's power, before the next case stores its record
    }
}

TEST_F(CardPanelTest, TheHeroCapSaysToRaiseTheHero) {
    // Skill level 3 with the best hero at index 3 is at the cap, and the gold would pay for many
    // levels, so the answer can only be about the hero.
    OpenTab(BeginUI::kSkillsTab, Player(3, 1e6, {{1, 3}}));
    ASSERT_TRUE(h.Press(content::kSkillUpButton).ok);
    h.Step();
    EXPECT_EQ(Notice(), "请先提升英雄等级！");
    EXPECT_EQ(Level(1), 3);
    EXPECT_FALSE(Shown(content::kSkillUpTwoPanel));
}

TEST_F(CardPanelTest, OneUpgradeIsPaidAndSavedAtOnceAndItsPowerComesASecondLater) {
    OpenTab(BeginUI::kSkillsTab, Player(10, 10000, {{1, 3}}));
    const int first = Cost(1, 3), second = Cost(1, 4);
    OpenChoice();
    ASSERT_TRUE(h.Press(content::kSkillUpOneButton).ok);
    // No step is taken before the checks that follow: closing the choice, the level, the payment,
    // the save and the new price all belong to the press itself.
    EXPECT_FALSE(Shown(content::kSkillUpTwoPanel));
    EXPECT_EQ(Level(1), 4);
    EXPECT_EQ(Stored().skillLevels.at(1), 4) << "the level is saved with the payment";
    EXPECT_EQ(Stored().goldNum, 10000.0 - first);
    EXPECT_EQ(TextAt(content::kSkillPrice), sys().NumToString(static_cast<double>(second))) << "the new level's price at once";
    EXPECT_TRUE(Cards()->upBtn->transform()->Find("animaImage")->gameObject()->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("move"));
    EXPECT_TRUE(Cards()->skillUp[1]->GetCurrentAnimatorStateInfo(0).IsName("skillUp"));
    h.Step(2);
    // Taken once the first payment's message has arrived, so from here on the count rises by one
    // for the second payment and by one for each of the two powers.
    const int paid = Heard(msg::kHeadInforRead);

    // A second press within the second pays the new price.
    OpenChoice();
    ASSERT_TRUE(h.Press(content::kSkillUpOneButton).ok);
    EXPECT_EQ(Level(1), 5);
    EXPECT_EQ(Live().goldNum, 10000.0 - first - second);
    h.Step(2);
    EXPECT_EQ(Heard(msg::kHeadInforRead), paid + 1) << "the second payment, no power yet";
    // Opening the choice again has used up part of the first upgrade's second. This short run
    // passes its end but not that of the second upgrade, which was pressed later.
    h.RunSeconds(0.3);
    EXPECT_EQ(Heard(msg::kHeadInforRead), paid + 2) << "the first upgrade's power, a second after it";
    h.RunSeconds(0.8);
    EXPECT_EQ(Heard(msg::kHeadInforRead), paid + 3) << "the second's";
    // The top bar recomputes the figure from the levels (100 + 100 x hero + 100 x skill levels).
    EXPECT_EQ(Live().fightNum, 100 + 100 * 10 + 100 * 5);
}

TEST_F(CardPanelTest, HidingThePanelWithinTheSecondGrantsThePowerAtOnce) {
    OpenTab(BeginUI::kSkillsTab, Player(30, 1e6, {{1, 18}}));
    OpenChoice();
    ASSERT_TRUE(h.Press(content::kSkillUpOneButton).ok);
    h.Step(2);
    const int paid = Heard(msg::kHeadInforRead);
    // Going to another tab hides the panel before the second is over, so the power still owed has
    // to be granted then or it would be lost.
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kHomeTab]).ok);
    h.Step(2);
    EXPECT_EQ(Stored().skillLevels.at(1), 19);
    EXPECT_EQ(Heard(msg::kHeadInforRead), paid + 1) << "the +100 came when the panel went";
    // Runs past the moment at which the power would have come, to show that the early grant
    // replaced the delayed one.
    h.RunSeconds(1.5);
    EXPECT_EQ(Heard(msg::kHeadInforRead), paid + 1) << "and only then";
}

TEST_F(CardPanelTest, TheDoubleUpgradeRaisesTwoLevelsForThePriceOfOne) {
    OpenTab(BeginUI::kSkillsTab, Player(10, 5000, {{1, 3}}));
    // Only the price at level 3 is taken. The step from 4 to 5 is free, so the gold falls by this
    // amount and not by Cost(1, 4) as well.
    const int cost = Cost(1, 3);
    OpenChoice();
    ASSERT_TRUE(h.Press(content::kSkillTwoButton).ok);
    h.Step(2);   // the gate answers on the next bus step
    EXPECT_EQ(AdVideoPlay::Instance()->adNum, CardPanel::kDoubleRewardCode);
    EXPECT_EQ(Heard(msg::kSkillUpgradeTwiceConfirm), 1);
    EXPECT_EQ(Level(1), 5);
    EXPECT_EQ(Live().goldNum, 5000.0 - cost);
    EXPECT_FALSE(Shown(content::kSkillUpTwoPanel));
    // A repeated answer buys nothing more.
    cmessage_center::Post(msg::kSkillUpgradeTwiceConfirm);
    h.Step(2);
    // The first answer used up the request. A second one that still counted would raise the level
    // to 7 and take gold again.
    EXPECT_EQ(Level(1), 5);
}

TEST_F(CardPanelTest, TheChoiceIsOfferedOnlyWhileTwoLevelsRemainAndClosesOnReopening) {
    OpenTab(BeginUI::kSkillsTab, Player(30, 1e6, {{1, 18}}));
    OpenChoice();
    // Leaves the tab with the choice still open, the state that must not be there on return.
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kHomeTab]).ok);
    h.Step(20);
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kSkillsTab]).ok);
    h.Step(20);
    EXPECT_FALSE(Shown(content::kSkillUpTwoPanel));
    // The double from 18 reaches the top, 20; from 19 only one level is left.
    OpenChoice();
    ASSERT_TRUE(h.Press(content::kSkillTwoButton).ok);
    h.Step(2);
    // 18 + 2 lands exactly on the top level. At 19 the button upgrades at once without offering
    // the choice, so a double cannot pass 20.
    EXPECT_EQ(Level(1), 20);
    EXPECT_EQ(TextAt(content::kSkillPrice), "已满级");
}

// ---- the lesson ----

TEST_F(CardPanelTest, TheLessonEndsHalfASecondAfterItsPressAndTellsTheMenu) {
    OpenLesson();
    ASSERT_TRUE(Shown(content::kSkillLesson));
    const int heardBefore = Heard(msg::kHeadInforRead);
    ASSERT_TRUE(h.Press(content::kSkillLessonButton).ok);
    // Switched off for the wait, so a second press cannot start the lesson's end twice.
    EXPECT_FALSE(h.Find(content::kSkillLessonButton)->GetComponent<Button>()->interactable) << "the button waits";
    // 0.4 seconds is still inside the half second, so the step remains 6; the 0.2 that follow pass
    // it and the record moves to 7.
    h.RunSeconds(0.4);
    EXPECT_EQ(Live().newHandTeacherNum, 6.0f);
    h.RunSeconds(0.2);
    EXPECT_EQ(Stored().newHandTeacherNum, 7.0f);
    EXPECT_FALSE(Shown(content::kSkillLesson));
    EXPECT_EQ(Live().skillLevels.at(1), 1) << "no skill rises";
    h.Step(2);
    EXPECT_EQ(Heard(msg::kTeacherSevenOver), 1);
    EXPECT_GT(Heard(msg::kHeadInforRead), heardBefore) << "the +100 power";
    EXPECT_TRUE(Shown(content::kTeacherEights[0])) << "the menu's next pointer";
}

TEST_F(CardPanelTest, HidingThePanelDuringTheLessonsWaitFinishesTheStep) {
    OpenLesson();
    ASSERT_TRUE(h.Press(content::kSkillLessonButton).ok);
    Cards()->gameObject()->SetActive(false);
    // Checked without a step in between: the record has to be saved while the panel is being
    // hidden, not by a later frame.
    EXPECT_EQ(Stored().newHandTeacherNum, 7.0f);
    h.Step(2);
    EXPECT_EQ(Heard(msg::kTeacherSevenOver), 1);
    // Runs well past the half second the lesson would have waited, so a wait that was still alive
    // would send its message a second time.
    h.RunSeconds(1.0);
    EXPECT_EQ(Heard(msg::kTeacherSevenOver), 1) << "once";
}

}  // namespace
}  // namespace rh::test
