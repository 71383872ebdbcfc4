// The game-over panel on its own: the result page, the reward from the killed share, the single,
// triple and jump payouts (each battle pays once), the interstitial rule on leaving, the way back
// to the menu and the revive messages that hide it.
#include "content/battle/BattleUi.h"
#include "content/core/CoreContent.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/battle/FightManager.h"
#include "game/battle/GameOverUI.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/Analytics.h"
#include "tests/game/battle/FlowFixture.h"

namespace rh::test {
namespace {

class GameOverTest : public FlowTestBase {
protected:
    GameOverTest() {
        content::RegisterCore();
        content::RegisterGameOverPanel();
        AdVideoPlay::Instance();   // the reward gate of the first scene, counting time since
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        Step();
    }

    // The panel after a battle of stage index `lv` that ended in `endState` with `dead` of
    // `total` counted enemies killed. A bare battle controller played the stage; after a win the
    // record has already moved on (but not past the last stage).
    GameOverUI* Open(int lv, int endState, int dead, int total) {
        if (fight) {
            Destroy(fight->gameObject());
            Step();   // gone before the next controller wakes (a new scene's would find none)
        }
        date().nowLv = lv;
        GameDate::Instance().SaveInfor();
        fight = GameObject::Create("FightManager")->AddComponent<FightManager>();
        Step();
        date().nowLv = endState == 2 ? std::min(lv + 1, 2) : lv;
        sys().endState = endState;
        sys().deadEnemyNum = dead;
        sys().totalEnemyNum = total;
        GameObject* panel = sys().CreatePanel("gameOverPanel", canvas->transform());
        Step();
        return panel->GetComponent<GameOverUI>();
    }
    double Gold() const { return date().goldNum; }

    GameObject* canvas = nullptr;
    Ref<FightManager> fight;
};

// Fixture awards: stage 0 pays 200, stage 1 250, stage 2 300.
TEST_F(GameOverTest, RewardIsTheKilledShareOfTheStagePlayed) {
    struct Case {
        const char* name;
        int lv, endState, dead, total;
        double reward;
    };
    const Case cases[] = {
        {"every enemy on a win pays the award", 0, 2, 10, 10, 200},
        {"a loss after 7 of 20", 0, 1, 7, 20, 70},
        {"a loss after 1 of 8", 0, 1, 1, 8, 25},
        {"a loss with no kill still pays 1", 1, 1, 0, 11, 1},
        {"a battle with nothing to kill pays nothing", 0, 2, 0, 0, 0},
        {"winning the last stage pays that stage", 2, 2, 14, 14, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOverUI* ui = Open(c.lv, c.endState, c.dead, c.total);
        EXPECT_TRUE(ui->firstPanel->activeSelf());
        ui->FirstButtonClick();
        EXPECT_FALSE(ui->firstPanel->activeSelf());
        EXPECT_EQ(ui->getNum, c.reward);
        EXPECT_EQ(ui->secondPanel->activeSelf(), c.endState == 2);
        EXPECT_EQ(ui->threePanle->activeSelf(), c.endState == 1);
        EXPECT_EQ(ui->getNumText->text, sys().NumToString(c.reward));
        EXPECT_EQ(ui->threeNumText->text, sys().NumToString(c.reward * 3));
        EXPECT_EQ(ui->threePanelGetNumText->text, ui->getNumText->text);
        Destroy(ui->gameObject());
        sys().PoolClear();
        Step();
    }
}

TEST_F(GameOverTest, ResultSoundAndAnimation) {
    GameOverUI* won = Open(0, 2, 10, 10);
    EXPECT_EQ(won->winOrLostAnim->GetInteger("win"), 2);
    EXPECT_EQ(Played(Sound::BattleWon), 1);
    Destroy(won->gameObject());
    sys().PoolClear();
    Step();
    GameOverUI* lost = Open(0, 1, 3, 10);
    EXPECT_EQ(lost->winOrLostAnim->GetInteger("win"), 1);
    EXPECT_EQ(Played(Sound::BattleLost), 1);
}

// The analytics hear the result with the stage just played, also when the last stage is won
// and the record stays on it.
TEST_F(GameOverTest, ReportsTheResultWithTheStagePlayed) {
    struct Case {
        const char* name;
        int lv, endState;
        const char* event;
    };
    const Case cases[] = {
        {"a loss of stage index 1", 1, 1, "GameFail"},
        {"a win of stage index 0", 0, 2, "GameWin"},
        {"a win of the last stage", 2, 2, "GameWin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t from = Analytics::Get().events().size();
        GameOverUI* ui = Open(c.lv, c.endState, 3, 10);
        const auto& events = Analytics::Get().events();
        ASSERT_GT(events.size(), from);
        EXPECT_EQ(events[from].name, c.event);
        EXPECT_EQ(events[from].parameters["ChapterId"], std::to_string(c.lv));
        if (c.endState == 2) {
            EXPECT_EQ(events.back().parameters["level ID"], c.lv);
        }
        Destroy(ui->gameObject());
        sys().PoolClear();
        Step();
    }
}

TEST_F(GameOverTest, PaysOnceWhicheverButtonPays) {
    struct Case {
        const char* name;
        std::vector<char> presses;   // 'c' collect, 't' triple, 'j' jump to the skills
        double paid;                 // of a reward of 200
        int jump;
        bool interstitial;           // leaving asks for one
    };
    const Case cases[] = {
        {"collect", {'c'}, 200, 0, true},
        {"collect twice", {'c', 'c'}, 200, 0, true},
        {"triple", {'t'}, 600, 0, false},
        {"triple after collect pays nothing more", {'c', 't'}, 200, 0, true},
        {"collect after triple pays nothing more", {'t', 'c'}, 600, 0, false},
        {"jump to the skills collects once", {'j', 'c'}, 200, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOverUI* ui = Open(0, 2, 10, 10);
        ui->FirstButtonClick();
        const double before = Gold();
        sys().jumpPanelNum = 0;
        for (char p : c.presses) {
            if (p == 'c') ui->SecondPanelClick();
            if (p == 't') ui->AdButtonClick();
            if (p == 'j') ui->JumpPanel(1);
            Step(3);   // the gate answers on the next bus step
        }
        EXPECT_EQ(Gold() - before, c.paid);
        EXPECT_EQ(sys().jumpPanelNum, c.jump);
        for (const Ref<Button>& b : ui->secondButtons) EXPECT_FALSE(b->interactable);
        EXPECT_EQ(ui->insAdShow, c.interstitial);
        Destroy(ui->gameObject());
        sys().PoolClear();
        Step();
    }
}

// Leaving: 1.5 s after the payout the pool is emptied and the loading scene opens for the menu;
// an interstitial is asked for after a plain collect, not after the triple payout.
TEST_F(GameOverTest, LeavesForTheMenuAfterACollect) {
    Log::ClearHistory();
    GameOverUI* ui = Open(0, 1, 2, 10);
    ui->FirstButtonClick();
    ui->SecondPanelClick();
    const size_t scenes = SceneManager::History().size();
    Run(1.4f);
    EXPECT_EQ(SceneManager::History().size(), scenes);
    Run(0.3f);
    ASSERT_EQ(SceneManager::History().size(), scenes + 1);
    EXPECT_EQ(SceneManager::History().back(), "beginLoading");
    EXPECT_EQ(sys().sceneName, "beingUI");
    EXPECT_TRUE(sys().recyclePool.empty());
    EXPECT_TRUE(Log::HistoryContains("播放插屏"));
}

TEST_F(GameOverTest, LeavesWithoutAnInterstitialAfterTheTriple) {
    Log::ClearHistory();
    GameOverUI* ui = Open(0, 2, 10, 10);
    ui->FirstButtonClick();
    ui->AdButtonClick();
    Run(1.7f);
    EXPECT_EQ(SceneManager::History().back(), "beginLoading");
    EXPECT_FALSE(Log::HistoryContains("播放插屏"));
}

TEST_F(GameOverTest, ARevivedBattleHidesThePanel) {
    for (std::string_view type : {msg::kHeroRevive, msg::kReviveConfirm}) {
        SCOPED_TRACE(std::string(type));
        GameOverUI* ui = Open(0, 1, 2, 10);
        EXPECT_TRUE(ui->gameObject()->activeSelf());
        Post(type);
        Step(2);
        EXPECT_FALSE(ui->gameObject()->activeSelf());
        Destroy(ui->gameObject());
        sys().PoolClear();
        Step();
    }
}

}  // namespace
}  // namespace rh::test
