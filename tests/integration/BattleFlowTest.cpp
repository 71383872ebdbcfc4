// A battle end to end, played through the widgets as a player would: the stage opens through the
// loading scene, the helicopter lets the hero down and "beingAttack" starts the fight; enemies
// are counted one by one and as group members; a defeat offers the revive, which brings the
// battle back ("英雄复活", enemies walking again half a second later); a second defeat opens the
// game-over screen; a victory saves the next stage index and opens the panel two seconds later;
// the panel pays once or three times and goes back to the menu. Also: a stage row the start-up
// check would refuse still gives a battle that starts and ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/sim/bots/BattleBots.h"
#include "content/Content.h"
#include "content/battle/BattleUi.h"
#include "content/shop/ShopContent.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyMove.h"
#include "game/battle/FightManager.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/KeepString.h"
#include "game/core/Messages.h"
#include "game/core/SceneFlow.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

// Hears every message for the whole run (it lives under the persistent root), with the scaled
// time it arrived.
struct Ear : Component, IMessage {
    std::vector<std::pair<std::string, float>> heard;
    void Start() override { RegisterHandler(this); }
    void OnDestroy() override { UnregisterHandler(this); }
    void message(const s_message& m) override { heard.emplace_back(m.m_type, Time::time); }
    int Count(std::string_view type) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const auto& h) { return h.first == type; }));
    }
    float When(std::string_view type) const {
        for (const auto& h : heard)
            if (h.first == type) return h.second;
        return -1.0f;
    }
};

class BattleFlow : public ::testing::Test {
protected:
    BattleFlow() {
        HarnessOptions options;
        options.language = "en";
        h = std::make_unique<Harness>(options);
        GameObject* ear = GameObject::Create("Ear");
        DontDestroyOnLoad(ear);
        this->ear = ear->AddComponent<Ear>();
        h->Boot();
        EXPECT_TRUE(h->RunUntil([&] { return h->ActiveScene() == "teacher" || h->ActiveScene() == "beingUI"; }, 10));
    }

    // What the main menu's start button does for stage index `lv`, with the tutorial done.
    void Start(int lv) {
        GameDate& game = GameDate::Instance();
        if (game.stages.stageArray.empty()) game.LoadInfor();   // a first run made the record only
        game.date.newHandTeacherNum = 0;
        ASSERT_EQ(flow::OpenStage(lv), lv);
        ASSERT_TRUE(h->RunUntilScene(Sys::Instance().sceneName, 5));
        h->Step();   // the battle's components start
    }
    bool RunUntilHeard(std::string_view type, double seconds) {
        return h->RunUntil([&] { return ear->Count(type) > 0; }, seconds);
    }
    bool Shown(const char* path) const { return h->Find(path) != nullptr; }
    // Plays with the fighter bot (one finger on the joystick, presses for the panels) until
    // `done`; then the bot lifts its finger.
    bool FightUntil(const std::function<bool()>& done, double seconds) {
        auto bot = sim::MakeFighterBot();
        const long frames = static_cast<long>(seconds * 60);
        bool reached = done();
        for (long f = 0; f < frames && !reached; ++f) {
            bot->Frame();
            h->Step();
            reached = done();
        }
        bot.reset();
        h->Step();
        return reached;
    }
    static std::vector<EnemyMove*> Walking() {
        std::vector<EnemyMove*> out;
        if (Transform* p = GameParentManager::enemyParent.get())
            for (EnemyMove* e : p->gameObject()->GetComponentsInChildren<EnemyMove>(false)) out.push_back(e);
        return out;
    }
    static double Gold() { return GameDate::Instance().date.goldNum; }

    std::unique_ptr<Harness> h;
    Ear* ear = nullptr;
};

TEST_F(BattleFlow, TheHeroLandsAndTheFightBegins) {
    Start(0);
    EXPECT_TRUE(Shown("Canvas/FightManager"));
    EXPECT_FALSE(Shown("Canvas/lvShow"));
    EXPECT_NE(h->Find("helicopter(Clone)"), nullptr);
    // A press during the landing is not counted.
    h->Press(content::kJoystick);
    EXPECT_EQ(ear->Count(msg::kFire), 0);
    ASSERT_TRUE(RunUntilHeard(msg::kBeingAttack, 10));
    EXPECT_EQ(ear->Count(msg::kOpenShadow), 1);
    EXPECT_EQ(ear->Count(msg::kHeroDrop), 1);
    EXPECT_TRUE(Shown("Canvas/lvShow"));
    const Transform* hero = FightManager::Instance()->play;
    ASSERT_NE(hero, nullptr);
    EXPECT_LE(hero->position().y, FightManager::kLandedHeight);
    // Enemies come once the hero stands.
    EXPECT_TRUE(h->RunUntil([] { return !Walking().empty(); }, 2));
}

TEST_F(BattleFlow, AFingerHeldThroughTheLandingFiresWhenTheLockEnds) {
    Start(0);
    YaoGanControl* stick = YaoGanControl::Instance();
    ASSERT_NE(stick, nullptr);
    const WidgetPointer press = h->Hold(content::kJoystick);
    ASSERT_TRUE(press.ok) << press.error;
    ASSERT_LT(stick->canClickTime, YaoGanControl::kLockedTime - 1.0f) << "the finger went down in the landing";
    // The lock keeps its timing: nothing counts before it ends, the held finger counts once it has.
    ASSERT_TRUE(h->RunUntil([&] { return stick->canClickTime > YaoGanControl::kLockedTime - Harness::kFrame; }, 10));
    EXPECT_FALSE(stick->isturn);
    h->Step(2);   // the lock ends in the first of these frames; "开枪" arrives in the next
    EXPECT_TRUE(stick->isturn);
    EXPECT_EQ(ear->Count(msg::kFire), 1);
    EXPECT_TRUE(h->RunUntil([] { return Sys::Instance().deadEnemyNum > 0; }, 30)) << "the hero shoots while the finger stays";
    h->Release();
    h->RunSeconds(0.3);
    EXPECT_FALSE(stick->isturn);
}

TEST_F(BattleFlow, OrdinaryEnemiesAndGroupMembersAreCountedToVictory) {
    Start(1);   // 15 enemies and a group of nine at 50 %
    FightManager* fight = FightManager::Instance();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->totalEnemyNum, 15);
    EXPECT_EQ(fight->totalEnemyNum2, 9);
    ASSERT_TRUE(FightUntil([] { return Sys::Instance().endState == 2; }, 240));
    EXPECT_EQ(Sys::Instance().deadEnemyNum, 15);
    EXPECT_EQ(fight->totalDeadNum2, 9);
    // The progress bar is full and the next stage index is saved.
    EXPECT_FLOAT_EQ(fight->lvSliderImage->fillAmount(), 1.0f);
    EXPECT_EQ(GameDate::Instance().date.nowLv, 2);
    GameDate::Instance().LoadInfor();
    EXPECT_EQ(GameDate::Instance().date.nowLv, 2);
    EXPECT_EQ(GameDate::Instance().date.maxLv, 2);
}

TEST_F(BattleFlow, VictoryOpensThePanelTwoSecondsLaterAndPaysThreeTimes) {
    Start(0);
    ASSERT_TRUE(FightUntil([] { return Sys::Instance().endState == 2; }, 240));
    const float wonAt = Time::time;
    ASSERT_TRUE(h->RunUntil([&] { return Shown(content::kGameOverPanel); }, 3));
    EXPECT_NEAR(Time::time - wonAt, FightManager::kGameOverDelay, 0.05f);
    // The result page, then the reward page of a win.
    WidgetPointer result = h->Press(content::kResultButton);
    ASSERT_TRUE(result.ok) << result.error;
    GameObject* reward = h->Find("Canvas/uiParent/gameOverPanel(Clone)/secondPanel/card/getNumText");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->GetComponent<Text>()->text, "200");   // every enemy killed: the whole award of stage 1
    const double before = Gold();
    EXPECT_TRUE(h->Press(content::kTripleButton).ok);
    h->Step(3);
    EXPECT_EQ(Gold() - before, 600);
    EXPECT_EQ(ear->Count(msg::kCoinFlyEffectBig), 1);
    h->Press(content::kCollectButton);   // no second payout
    h->Step(3);
    EXPECT_EQ(Gold() - before, 600);
    ASSERT_TRUE(h->RunUntilScene("beingUI", 6));
}

TEST_F(BattleFlow, DefeatReviveAndTheSecondDefeat) {
    Start(0);
    // Never firing: the first enemy to reach the hero ends the battle.
    ASSERT_TRUE(RunUntilHeard(msg::kGameFailed, 60));
    h->Step(2);
    EXPECT_FALSE(Sys::Instance().fightIsRun);
    ASSERT_TRUE(Shown(content::kRevivePanel));
    for (EnemyMove* e : Walking()) EXPECT_FALSE(e->beginMove);
    EXPECT_EQ(h->Find(content::kReviveCountdown)->GetComponent<Text>()->text, "10");
    h->RunSeconds(2.0);
    EXPECT_EQ(h->Find(content::kReviveCountdown)->GetComponent<Text>()->text, "8");

    // Take the revive: the reward gate grants it, the battle resumes.
    ASSERT_TRUE(h->Press(content::kReviveButton).ok);
    ASSERT_TRUE(RunUntilHeard(msg::kHeroRevive, 1));
    const float revivedAt = ear->When(msg::kHeroRevive);
    EXPECT_TRUE(Sys::Instance().fightIsRun);
    EXPECT_FALSE(Shown(content::kRevivePanel));
    std::vector<EnemyMove*> enemies = Walking();
    ASSERT_FALSE(enemies.empty());
    for (EnemyMove* e : enemies) {
        const Vector3 p = e->transform()->position();
        EXPECT_GE(Vector3(p.x, 0, p.z).magnitude(), EnemyMove::kReviveClearance - 1e-3f);   // none left at the hero
    }
    ASSERT_TRUE(h->RunUntil([&] { return enemies.front()->beginMove; }, 1));
    EXPECT_NEAR(Time::time - revivedAt, EnemyMove::kReviveDelay, 0.05f);

    // The second defeat: no offer, the game-over screen after two seconds.
    const int failed = ear->Count(msg::kGameFailed);
    ASSERT_TRUE(h->RunUntil([&] { return ear->Count(msg::kGameFailed) > failed; }, 60));
    h->Step(2);
    EXPECT_FALSE(Shown(content::kRevivePanel));
    h->RunSeconds(1.8);
    EXPECT_FALSE(Shown(content::kGameOverPanel));
    h->RunSeconds(0.3);
    ASSERT_TRUE(Shown(content::kGameOverPanel));

    // A loss pays the killed share (nothing was killed: 1 gold) once, and the menu comes back.
    EXPECT_TRUE(h->Press(content::kResultButton).ok);
    const double before = Gold();
    EXPECT_TRUE(h->Press(content::kLossCollectButton).ok);
    h->Step(2);
    EXPECT_EQ(Gold() - before, 1);
    EXPECT_EQ(GameDate::Instance().date.nowLv, 0);   // a loss does not move on
    ASSERT_TRUE(h->RunUntilScene("beingUI", 6));
}

TEST_F(BattleFlow, PauseFreezesTheBattle) {
    Start(0);
    ASSERT_TRUE(RunUntilHeard(msg::kBeingAttack, 10));
    h->RunSeconds(1.0);
    ASSERT_TRUE(h->Press(content::kPauseButton).ok);
    EXPECT_EQ(Time::timeScale, 0.0f);
    ASSERT_TRUE(Shown(content::kPausePanel));
    const float t = FightManager::Instance()->gameTime;
    h->RunSeconds(3.0);
    EXPECT_EQ(FightManager::Instance()->gameTime, t);
    ASSERT_TRUE(h->Press(content::kContinueButton).ok);
    EXPECT_EQ(Time::timeScale, 1.0f);
    h->RunSeconds(1.0);
    EXPECT_GT(FightManager::Instance()->gameTime, t);
    // Back to the menu from the pause panel.
    ASSERT_TRUE(h->Press(content::kPauseButton).ok);
    h->Step(30);   // the panel pops in
    ASSERT_TRUE(h->Press(content::kMenuButton).ok);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(h->RunUntilScene("beingUI", 6));
}

// ---- the top-up panel, where gold or grenades run short ----

class TopUp : public BattleFlow {
protected:
    void SetUp() override {
        Start(0);
        ASSERT_TRUE(RunUntilHeard(msg::kBeingAttack, 10));
        GameDate& g = GameDate::Instance();
        g.DateNumChange(3, -g.date.handboomNum, 0.0);
    }
    static std::string Panel(const char* part = nullptr) {
        std::string path = std::string("Canvas/uiParent/") + content::kTopUpPanel;
        return part ? path + "/" + part : path;
    }
    std::string TextOf(const char* part) const {
        GameObject* go = h->Find(Panel("card/") + part);
        const Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing>";
    }
    static std::string CounterKey(size_t row) {
        return KeepString::DailyShopKey(GameClock::TodayText(), GameDate::Instance().shops.shopArray[row].id);
    }
    static int Grenades() { return GameDate::Instance().date.handboomNum; }
};

TEST_F(TopUp, NoGrenadeLeftOffersThreeAndPausesTheFightBehindThePanel) {
    ASSERT_TRUE(h->Press(content::kBombButton).ok);
    ASSERT_TRUE(Shown(Panel().c_str()));
    EXPECT_EQ(TextOf("header/titleText"), "Extra grenades");
    EXPECT_EQ(TextOf("showText"), "Grenade top-ups left today: 5");
    EXPECT_EQ(TextOf("getNumText"), "X3");
    EXPECT_EQ(Time::timeScale, 1.0f);
    h->RunSeconds(1.0);
    EXPECT_EQ(Time::timeScale, 0.0f) << "the battle pauses 0.8 s after the panel shows";

    ASSERT_TRUE(h->Press(Panel(content::kTopUpGetButton)).ok);
    h->Step(2);
    EXPECT_EQ(Grenades(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(CounterKey(Shops::kFreeGrenadeRow)), 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(ear->Count(msg::kHandboomEffect), 1);
    EXPECT_FALSE(Shown(Panel().c_str()));

    // The grant is the player's: the bomb goes off now.
    ASSERT_TRUE(h->Press(content::kBombButton).ok);
    EXPECT_EQ(Grenades(), 2);
    EXPECT_FALSE(Shown(Panel().c_str()));
}

TEST_F(TopUp, CancellingLetsTheFightRunAndTheFifthGrantIsTheLast) {
    ASSERT_TRUE(h->Press(content::kBombButton).ok);
    h->RunSeconds(1.0);
    ASSERT_TRUE(h->Press(Panel(content::kTopUpCancelButton)).ok);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(Shown(Panel().c_str()));
    EXPECT_EQ(Grenades(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(CounterKey(Shops::kFreeGrenadeRow)), 0);
    h->RunSeconds(1.0);
    EXPECT_EQ(Time::timeScale, 1.0f) << "a cancelled panel does not pause later";

    PlayerPrefs::SetInt(CounterKey(Shops::kFreeGrenadeRow), 4);
    ASSERT_TRUE(h->Press(content::kBombButton).ok);
    EXPECT_EQ(TextOf("showText"), "Grenade top-ups left today: 1");
    h->Step(30);   // the panel pops in
    ASSERT_TRUE(h->Press(Panel(content::kTopUpGetButton)).ok);
    h->Step(2);
    EXPECT_EQ(Grenades(), 3);

    GameDate::Instance().DateNumChange(3, -3, 0.0);
    ASSERT_TRUE(h->Press(content::kBombButton).ok);
    EXPECT_FALSE(Shown(Panel().c_str()));
    EXPECT_EQ(Sys::Instance().showInforStr, "Not enough grenades!");
}

TEST_F(TopUp, GoldTopUpShowsTheAllowanceAndPaysTheShopAmount) {
    struct Case {
        int takenToday;
        const char* text;
    };
    const Case cases[] = {{0, "Gold top-ups left today: 5"}, {3, "Gold top-ups left today: 2"}, {4, "Gold top-ups left today: 1"}};
    Transform* parent = h->Find("Canvas/uiParent")->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takenToday);
        PlayerPrefs::SetInt(CounterKey(Shops::kFreeGoldRow), c.takenToday);
        Sys::Instance().NeedMoreGoldOrHandBoom(parent, 1);
        ASSERT_TRUE(Shown(Panel().c_str()));
        EXPECT_EQ(TextOf("header/titleText"), "Extra gold");
        EXPECT_EQ(TextOf("showText"), c.text);
        EXPECT_EQ(TextOf("getNumText"), "X" + Sys::Instance().NumToString(Sys::Instance().ShopCount(1)));
        const double before = Gold();
        const int opened = ear->Count(msg::kFriendPanelOpen);
        h->Step(30);   // the panel pops in
        ASSERT_TRUE(h->Press(Panel(content::kTopUpGetButton)).ok);
        h->Step(2);
        EXPECT_EQ(Gold(), before + Sys::Instance().ShopCount(1));
        EXPECT_EQ(PlayerPrefs::GetInt(CounterKey(Shops::kFreeGoldRow)), c.takenToday + 1);
        EXPECT_EQ(ear->Count(msg::kFriendPanelOpen), opened + 1);
        EXPECT_EQ(Time::timeScale, 1.0f) << "the gold top-up never pauses";
    }
    EXPECT_EQ(ear->Count(msg::kCoinFlyEffect), 3);
}

// ---- data the start-up check refuses, played anyway ----

// Fills `dir` with the shipped tables and a changed first stage row.
void DataWithFirstStage(const std::filesystem::path& dir, const std::function<void(nlohmann::json&)>& change) {
    const std::filesystem::path shipped = RINGHOLD_SHIPPED_DATA;
    std::filesystem::create_directories(dir / "Configs");
    for (const auto& f : std::filesystem::directory_iterator(shipped / "Configs")) std::filesystem::copy(f, dir / "Configs");
    nlohmann::json stages = nlohmann::json::parse(std::ifstream(dir / "Configs/Stages.json"));
    change(stages["stageArray"][0]);
    std::ofstream(dir / "Configs/Stages.json") << stages.dump();
}

TEST(BattleOnBadData, StartsAndEnds) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
    };
    const Case cases[] = {
        {"fewer than two enemies per wave", [](nlohmann::json& s) { s["enemyNum"] = 3; s["enemyWave"] = 4; }},
        {"a minimum of twice the average", [](nlohmann::json& s) { s["enemyHp"] = 60; s["minHp"] = 50; }},
        {"a boss that no kill share can reach", [](nlohmann::json& s) {
             s["bossId"] = 1001; s["bossAppear"] = 99; s["bossHp"] = 40; }},
        {"a group whose threshold is 0", [](nlohmann::json& s) {
             s["specialId"] = {101}; s["specialAppear"] = {0}; s["specialHp"] = {90}; }},
        {"nothing to kill", [](nlohmann::json& s) { s["enemyNum"] = 0; s["enemyHp"] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        DataWithFirstStage(data.path, c.change);
        ErrorLineCheck errors;
        Engine engine;
        Resources::SetDataFolder(data.path);
        PlayerPrefs::Use(PrefStore::InMemory());
        content::RegisterAll();
        GameDate& game = GameDate::Instance();
        game.LoadInfor();
        game.date.newHandTeacherNum = 0;
        game.date.maxHeroLv = 10;   // strong enough to win the bad rows
        game.SaveInfor();
        Sys::Instance().sceneName = "cityBattle";
        SceneManager::LoadScene("beginLoading");
        auto bot = sim::MakeFighterBot();
        bool ended = false;
        for (int f = 0; f < 60 * 300 && !ended; ++f) {
            bot->Frame();
            engine.Frame(1.0f / 60.0f);
            ended = SceneManager::History().size() >= 3;   // loading, battle, loading again
        }
        EXPECT_TRUE(ended);
    }
}

}  // namespace
}  // namespace rh
