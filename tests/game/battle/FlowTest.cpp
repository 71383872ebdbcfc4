// The battle controller on its interface (no spawner, no hero): counting, progress and victory,
// the reward share, defeat with the one revive, the overheat gauge, the bomb, the warnings, the
// pause, and a stage with nothing to kill.
#include "content/battle/BattleUi.h"
#include "content/battle/Hero.h"
#include "content/battle/Scenes.h"
#include "content/core/CoreContent.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/battle/BattleFx.h"
#include "game/battle/FightManager.h"
#include "game/battle/GameOverUI.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/TableChecks.h"
#include "tests/game/battle/FlowFixture.h"

namespace rh::test {
namespace {

// Drives a FightManager through its public methods and posted messages, then checks the counters,
// panels and messages that result. Open lays out a canvas with the controller and its UI, Land
// announces the hero's arrival, and Kill reports deaths. Nothing posted is checked before a Step
// or Run has let it take effect. The battle state sits in sys() and date(), which outlive a
// canvas, so a test that opens several battles in a loop destroys the old canvas and steps once
// before it calls Open again.
class FlowTest : public FlowTestBase {
protected:
    FlowTest() {
        content::RegisterCore();   // the notice template
        content::RegisterGameOverPanel();
    }

    // The controller of stage index `lv` (the fixture's rows: 0 plain, 1 with group 101, 2 with
    // groups 101 and 103 and the spider), as a battle scene lays it out.
    FightManager* Open(int lv) {
        // Set and saved before the controller exists, so the live record and the saved one both
        // name stage lv when it wakes.
        date().nowLv = lv;
        GameDate::Instance().SaveInfor();
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* holder = GameObject::CreateUI("FightManager", canvas->transform());
        fight = holder->AddComponent<FightManager>();
        // The builder takes the controller by reference, so the component must be added first. The
        // Step comes last, so the first frame runs with the UI already built.
        content::BuildBattleUi(canvas->transform(), *fight);
        Step();
        return fight;
    }
    // An enemy's death as the enemy reports it (ordinary ones count themselves first).
    void Kill(int kind = 1) {
        // For other kinds no counter is touched here, so the tally of group members has to come
        // from the message itself.
        if (kind == 1) sys().deadEnemyNum += 1;
        auto m = std::make_shared<s_message>(msg::kEnemyDead);
        m->m_int = kind;
        cmessage_center::Post(m);
        Step();
    }
    // The helicopter lets the hero down (no hero model here: he lands at once).
    void Land() {
        Post(msg::kHeroDrop);
        Step(3);
    }
    GameObject* Panel() const {
        // find leaves the map as it is, where operator[] would insert an empty entry under the
        // name. The result is null until a panel has been made.
        auto it = sys().insPrefbs.find("gameOverPanel");
        return it == sys().insPrefbs.end() ? nullptr : it->second.get();
    }

    // Set by Open and replaced by the next call. Once its canvas is destroyed it must not be used
    // until Open has run again.
    FightManager* fight = nullptr;
};

TEST_F(FlowTest, CountsWhatTheStageBrings) {
    struct Case {
        const char* name;
        int lv;
        int total, total2;
        bool bossMarker, groupMarker;
    };
    // The two totals are separate tallies. In stage 1 the nine members of group 101 are in total2
    // and not among the 11. In stage 2 the total is 14, an enemyNum of 12 plus 2, while total2 is
    // still 9.
    const Case cases[] = {
        {"plain", 0, 10, 0, false, false},
        {"group 101: nine members, no marker", 1, 11, 9, false, false},
        {"101, 103 and a boss: enemyNum + 2", 2, 14, 9, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FightManager* f = Open(c.lv);
        EXPECT_EQ(f->totalEnemyNum, c.total);
        EXPECT_EQ(f->totalEnemyNum2, c.total2);
        EXPECT_EQ(sys().totalEnemyNum, c.total);
        EXPECT_EQ(f->bossPoint->gameObject()->activeSelf(), c.bossMarker);
        EXPECT_EQ(f->rangeEnemyPoint[0]->gameObject()->activeSelf(), c.groupMarker);
        EXPECT_TRUE(sys().fightIsRun);
        // The texts count stages from one: index 0 shows 1 and 2, and index 2 shows 3 in both.
        EXPECT_EQ(f->nowLvText->text, std::to_string(c.lv + 1));
        EXPECT_EQ(f->nextLvText->text, std::to_string(std::min(c.lv + 2, 3)));   // clamped to the 3 fixture stages
        // The controller's parent is the canvas, so this removes the controller and its UI
        // together. The Step lets the removal finish before the next case opens a battle.
        Destroy(f->transform()->parent()->gameObject());
        Step();
    }
}

TEST_F(FlowTest, ProgressAndVictoryNeedBothCounts) {
    FightManager* f = Open(1);   // 11 counted, 9 group members
    Land();
    // These eleven deaths alone bring the bar to 11/11 and 100 percent, so progress ignores the
    // nine group members, yet the battle must go on until they are dead too.
    for (int i = 0; i < 11; ++i) Kill(1);
    EXPECT_NEAR(f->lvSliderImage->fillAmount(), 1.0f, 1e-6f);
    EXPECT_EQ(sys().enemyDeadPercent, 100);
    for (int i = 0; i < 8; ++i) Kill(2);
    EXPECT_TRUE(sys().fightIsRun);   // one member of group 101 still lives
    Kill(2);
    EXPECT_FALSE(sys().fightIsRun);
    EXPECT_EQ(sys().endState, 2);
    EXPECT_EQ(date().nowLv, 2);   // advanced and saved
    EXPECT_EQ(date().maxLv, 2);
    // Reads the saved record back, so the next check fails if the stage was advanced only in
    // memory.
    GameDate::Instance().LoadInfor();
    EXPECT_EQ(date().nowLv, 2);
    // The controller keeps the index of the stage played, although the record has already moved on
    // to 2.
    EXPECT_EQ(f->fightLv, 1);
    // The game-over panel two seconds later.
    Run(1.9f);
    EXPECT_EQ(Panel(), nullptr);
    Run(0.2f);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->activeInHierarchy());
}

TEST_F(FlowTest, WinningTheLastStageKeepsItsIndex) {
    Open(2);
    Land();
    // Puts the counters one death short of victory instead of playing the stage: 13 of 14 ordinary
    // enemies and all group members. Kill(1) raises the first counter itself and so completes
    // both.
    sys().deadEnemyNum = fight->totalEnemyNum - 1;
    fight->totalDeadNum2 = fight->totalEnemyNum2;
    Kill(1);
    EXPECT_EQ(sys().endState, 2);
    EXPECT_EQ(date().nowLv, 2);
    EXPECT_EQ(fight->fightLv, 2);
}

TEST(KilledShare, RewardRoundsHalvesToEvenWithinItsBounds) {
    struct Case {
        int dead, total, awards;
        double reward;
    };
    // Half-even rounding shows only on exact halves: 1/4 of 10 is 2.5 and gives 2, while 3/8 of 20
    // is 7.5 and gives 8. The floor of 1 holds only when there was something to kill; a total of 0
    // pays 0 whatever the dead count.
    const Case cases[] = {
        {1, 4, 10, 2},          // 2.5 rounds to even
        {0, 4, 10, 1},          // never below 1
        {7, 20, 100, 35},
        {1, 8, 20, 2},          // 2.5 again
        {3, 8, 20, 8},          // 7.5 rounds to 8
        {20, 20, 100, 100},
        {10, 10, 2000000000, 1e9},   // never above a billion
        {0, 0, 100, 0},         // nothing to kill pays nothing
        {3, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dead << "/" << c.total << " of " << c.awards);
        EXPECT_EQ(battle::KilledShareReward(c.dead, c.total, c.awards), c.reward);
    }
}

TEST_F(FlowTest, OverheatGauge) {
    struct Case {
        const char* name;
        float start;
        bool held, firing;
        float seconds;
        float expected;
        float cooldown;   // redGunTime at the start
    };
    // The rate depends on the band the gauge is in, so the starts are chosen to stay in one band
    // for the whole second: 75 rises by 6 to 81, still below 90, and 95 falls by 3.75 to 91.25,
    // still above it. The limit rows do reach their limit: 99 gains 3/s and is full after a third
    // of a second, and 5 loses 15/s and is empty as soon.
    const Case cases[] = {
        {"held and firing below 70: 12/s", 50, true, true, 1.0f, 62, 0},
        {"held and firing between 70 and 90: 6/s", 75, true, true, 1.0f, 81, 0},
        {"held and firing above 90: 3/s", 95, true, true, 1.0f, 98, 0},
        {"boils over at 100 and stays", 99, true, true, 2.0f, 100, 0},
        {"held without a target: no change", 60, true, false, 1.0f, 60, 0},
        {"released above 90: 3.75/s", 95, false, false, 1.0f, 91.25f, 0},
        {"released between 70 and 90: 7.5/s", 80, false, false, 1.0f, 72.5f, 0},
        {"released below 70: 15/s", 60, false, false, 1.0f, 45, 0},
        {"released after boiling over: waits 2 s first", 100, false, false, 1.9f, 100, 2.0f},
        {"never below 0", 5, false, false, 1.0f, 0, 0},
    };
    FightManager* f = Open(0);
    YaoGanControl* stick = YaoGanControl::Instance();
    ASSERT_NE(stick, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sys().redGunNum = c.start;
        // Must be set for every case, because boiling over leaves a 2 s delay behind that would
        // hold up the later release cases.
        f->redGunTime = c.cooldown;
        stick->isturn = c.held;
        sys().isEnemy = c.firing;
        const int steps = 100;
        // Time passes here only through the argument, as no frame runs inside the loop. A hundred
        // small slices imitate frames, and the tolerance below absorbs their float error.
        for (int i = 0; i < steps; ++i) f->RedGunNumCount(c.seconds / steps);
        EXPECT_NEAR(sys().redGunNum, c.expected, 0.05f);
    }
    // Boiling over starts the 2 s delay.
    sys().redGunNum = 99.9f;
    stick->isturn = true;
    sys().isEnemy = true;
    // 99.9 plus half a second at 3/s would be 101.4, so the gauge is cut to exactly 100. The delay
    // is still the full 2 s, as the call that starts it uses none of it up.
    f->RedGunNumCount(0.5f);
    EXPECT_EQ(sys().redGunNum, 100.0f);
    EXPECT_EQ(f->redGunTime, 2.0f);
    stick->isturn = false;
}

TEST_F(FlowTest, OverheatTurnsTheOutlinesRedExceptThePartners) {
    FightManager* f = Open(0);
    ASSERT_GE(f->heroMaterials.size(), 30u);
    EXPECT_EQ(f->heroMaterials[26]->GetColor("_OutlineColor"), Color(1, 0, 0, 1));
    // Material 23 is a partner's and has this green before and after the overheat. Material 26 is
    // red from the start, so it cannot show the change; material 0 does that below.
    EXPECT_EQ(f->heroMaterials[23]->GetColor("_OutlineColor"), Color(0.08f, 1, 0, 1));
    YaoGanControl::Instance()->isturn = true;
    sys().isEnemy = true;
    sys().redGunNum = 99.9f;
    f->RedGunNumCount(0.5f);   // boils over in band 3: the colours follow every frame
    EXPECT_EQ(f->heroMaterials[0]->GetColor("_OutlineColor"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(f->heroMaterials[0]->GetFloat("_Outline"), 0.0035f);
    EXPECT_EQ(f->heroMaterials[23]->GetColor("_OutlineColor"), Color(0.08f, 1, 0, 1));
    YaoGanControl::Instance()->isturn = false;
}

TEST_F(FlowTest, DefeatOffersOneReviveThenTheGameOverPanel) {
    Open(0);
    Land();
    Post(msg::kGameFailed);
    Post(msg::kGameFailed);   // two enemies in one step: one offer
    Step();
    EXPECT_FALSE(sys().fightIsRun);
    EXPECT_EQ(sys().endState, 1);
    EXPECT_TRUE(fight->relifePanel->activeSelf());
    // The offer runs for ten seconds, so just past the third the text shows 7.
    Run(3.05f);
    EXPECT_EQ(fight->timeText->text, "7");
    // Take it: the gate answers "复活确认", the battle resumes.
    heard.clear();
    fight->RelifeRequest();
    Step(3);
    EXPECT_EQ(Heard(msg::kReviveConfirm), 1);
    EXPECT_EQ(Heard(msg::kHeroRevive), 1);
    EXPECT_TRUE(sys().fightIsRun);
    EXPECT_FALSE(fight->relifePanel->activeSelf());
    // This used-up revive is why the second defeat below brings no offer.
    EXPECT_EQ(fight->relifeNum, 1);
    Run(10.0f);
    EXPECT_EQ(Panel(), nullptr);   // the expired offer does not open the panel after a revive
    // The second defeat goes straight to the panel, two seconds later.
    Post(msg::kGameFailed);
    Step();
    EXPECT_FALSE(fight->relifePanel->activeSelf());
    Run(1.9f);
    EXPECT_EQ(Panel(), nullptr);
    Run(0.2f);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->activeInHierarchy());
}

TEST_F(FlowTest, RefusedOrExpiredReviveOpensThePanel) {
    struct Case {
        const char* name;
        bool refuse;
        float seconds;
    };
    // A refusal must open the panel within 1.1 s, sooner than the two seconds after a final
    // defeat. Without an answer the offer has to run out first, hence 10.1 s.
    for (const Case& c : {Case{"refused", true, 1.1f}, Case{"expired", false, 10.1f}}) {
        SCOPED_TRACE(c.name);
        Open(0);
        Land();
        Post(msg::kGameFailed);
        Step();
        if (c.refuse) fight->RelifeCancel();
        Run(c.seconds);
        EXPECT_FALSE(fight->relifePanel->activeSelf());
        ASSERT_NE(Panel(), nullptr);
        EXPECT_TRUE(Panel()->activeInHierarchy());
        EXPECT_FALSE(sys().fightIsRun);
        Destroy(fight->transform()->parent()->gameObject());
        // The pool belongs to sys() and is not removed with the canvas, so it is cleared
        // separately before the next case looks for its own panel.
        sys().PoolClear();
        Step();
    }
}

TEST_F(FlowTest, BombSpendsAGrenadeAndKillsEveryoneLater) {
    Open(0);
    Land();
    date().handboomNum = 2;
    heard.clear();
    fight->AllDestroy();
    Step();
    EXPECT_EQ(date().handboomNum, 1);
    // The grenade is spent at once but the kill comes later: nothing is heard after about 0.6 s,
    // and the message has arrived by about 0.8 s.
    Run(0.6f);
    EXPECT_EQ(Heard(msg::kEnemyAllDead), 0);
    Run(0.2f);
    EXPECT_EQ(Heard(msg::kEnemyAllDead), 1);
    EXPECT_GE(Played(Sound::Explosion), 1);
    // Not while the battle is over: only the click.
    sys().fightIsRun = false;
    const int clicks = Played(Sound::ButtonClick);
    fight->AllDestroy();
    // Longer than the bomb's delay, so a kill message wrongly sent by the second press would have
    // arrived before the counts are compared.
    Run(1.0f);
    EXPECT_EQ(date().handboomNum, 1);
    EXPECT_EQ(Heard(msg::kEnemyAllDead), 1);
    EXPECT_EQ(Played(Sound::ButtonClick), clicks + 1);
}

TEST_F(FlowTest, WarningsShowTheirBannerForOnePass) {
    struct Case {
        int kind;
        int language;
        size_t shown;
        size_t sprite;
    };
    // Kind 1 shows banner 0 with a sprite picked by language, 1 giving sprite 0 and 2 giving
    // sprite 1. Kind 2 shows banner 1, and its sprite column is not checked.
    const Case cases[] = {{1, 1, 0, 0}, {1, 2, 0, 1}, {2, 2, 1, 0}};
    Open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " language " << c.language);
        date().language = c.language;
        auto m = std::make_shared<s_message>(msg::kZombiesComing);
        m->m_int = c.kind;
        cmessage_center::Post(m);
        Step(2);
        EXPECT_TRUE(fight->enemyWarnObj[c.shown]->activeSelf());
        // With two banners, 1 - shown is the index of the other one.
        EXPECT_FALSE(fight->enemyWarnObj[1 - c.shown]->activeSelf());
        if (c.kind == 1) {
            EXPECT_EQ(fight->enemyWarnImage->sprite, fight->enemyWarnSprite[c.sprite]);
        }
        Run(2.5f);
        EXPECT_FALSE(fight->enemyWarnObj[c.shown]->activeSelf());
    }
}

TEST_F(FlowTest, PauseFreezesTime) {
    Open(0);
    fight->GameTimeDown();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(fight->timeDownPanel->activeSelf());
    const float t = fight->gameTime;
    Step(30);
    // Compared exactly, since thirty frames at time scale 0 must add nothing at all.
    EXPECT_EQ(fight->gameTime, t);
    fight->GameContinue();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(fight->timeDownPanel->activeSelf());
}

TEST_F(FlowTest, ANoticeOpensOverTheBattle) {
    Open(0);
    sys().Tips("金币不足！");
    Step(2);
    // The battle UI is built under the canvas and not under the controller, so the controller's
    // only child is the notice.
    ASSERT_EQ(fight->transform()->childCount(), 1);
    EXPECT_TRUE(fight->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(FlowTest, ContentTheTablesNameMustExist) {
    // The name check needs these templates too; the fixtures register only the enemies, effects,
    // skills, core content and game-over panel.
    content::RegisterBattleScenes();
    content::RegisterBattleHero();
    std::vector<std::string> problems;
    std::optional<ConfigTables> tables = LoadAllTables(problems);
    ASSERT_TRUE(tables) << JoinProblems(problems);
    // The untouched tables must give no problem, so that every line reported further down comes
    // from the edits made here.
    EXPECT_EQ(JoinProblems(content::CheckBattleContent(*tables)), "") << "the fixture names only what the content has";

    // The edits change only the tables loaded in this test. Each breaks a single name, so six
    // edits must give six lines.
    tables->stages.stageArray[1].stageMap = "nowhereBattle";
    tables->stages.stageArray[1].bornEffect = "noSuchEffect";
    tables->heroManager.heroArray[2].model = "hero99";
    tables->heroManager.heroArray[3].bulletNum = 9;
    tables->weapons.weapArray[5].weaponID = 8;
    tables->partners.partnerArray[7].bulletNum = 6;   // a partner firing bullets (kind 1)
    // The whole text is compared, so the order counts as well: the stage's map is reported first
    // and its bornEffect last, after the heroes, weapons and partners.
    EXPECT_EQ(JoinProblems(content::CheckBattleContent(*tables)),
              "Configs/Stages: stageArray[1].stageMap: no battle scene \"nowhereBattle\" (the maps are cityBattle, lavaBattle, snowBattle, "
               "woodBattle)\n"
              "Configs/Hero: heroArray[2].model: no template \"HeroModel/hero99\"\n"
              "Configs/Hero: heroArray[3].bulletNum: no template \"little/bulletFather9\"\n"
              "Configs/Weapons: weapArray[5].weaponID: no template \"GunModel/Gun8\"\n"
              "Configs/Partners: partnerArray[7].bulletNum: no template \"little/bulletFather6\"\n"
              "Configs/Stages: stageArray[1].bornEffect: no template \"little/noSuchEffect\"");
}

}  // namespace
}  // namespace rh::test
