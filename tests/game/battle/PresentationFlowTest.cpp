// The battle presentation in the whole game, played through the headless harness: the camera's
// fly-in and the head-up displays of a battle, the displays leaving with the battle, and the top
// bar with its reward bursts on the preview screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/battle/BattleUi.h"
#include "content/battle/Presentation.h"
#include "content/core/CoreContent.h"
#include "content/ui/Widgets.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/CoinFly.h"
#include "game/battle/FightCamera.h"
#include "game/battle/HeadInfor.h"
#include "game/battle/RedGunShow.h"
#include "game/battle/WarnShow.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/IMessage.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "tests/harness/Harness.h"

namespace rh::test {
namespace {

// Writes down the types of the messages the bus delivers.
struct Ears : Component, IMessage {
    std::vector<std::string> heard;
    void Start() override { RegisterHandler(this); }
    void OnDestroy() override { UnregisterHandler(this); }
    void message(const s_message& m) override { heard.push_back(m.m_type); }
    int Count(std::string_view type) const { return static_cast<int>(std::count(heard.begin(), heard.end(), type)); }
};

class PresentationFlow : public ::testing::Test {
protected:
    PresentationFlow() {
        if (!SceneManager::Exists("beginLogo")) content::RegisterCore();
    }
    // Opens the first stage's battle as the menu's start button does, past the tutorial.
    void OpenBattle() {
        GameDate& game = GameDate::Instance();
        game.date.newHandTeacherNum = 0;
        game.date.nowLv = 0;
        game.SaveInfor();   // the battle reads the record back when it starts
        const std::string scene = game.stages.stageArray.empty() ? "cityBattle" : game.stages.stageArray[0].stageMap;
        Sys::Instance().sceneName = scene;
        SceneManager::LoadScene(scene);
        h.Step(2);
        ASSERT_EQ(h.ActiveScene(), scene);
    }
    template <class T> static std::vector<T*> Live() {
        std::vector<T*> out;
        for (Scene* s : {&Engine::Get().activeScene(), &Engine::Get().persistentScene()})
            for (GameObject* root : s->GetRootGameObjects())
                for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }

    Harness h;
};

TEST_F(PresentationFlow, BattleCameraFliesInWhileTheHelicopterComes) {
    OpenBattle();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    FightCamera* fly = cam->GetComponent<FightCamera>();
    ASSERT_NE(fly, nullptr) << "the battle camera is made by content::MakeBattleCamera";
    EXPECT_GT(Vector3::Distance(cam->transform()->position(), fly->endPos), 20.0f);
    h.RunSeconds(2.0);
    EXPECT_TRUE(fly->gameIsBegin);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), fly->endPos), 0.5f);
    // It looks at the hero's place: the origin is the middle of the view.
    const Vector3 centre = cam->WorldToScreenPoint(Vector3::zero());
    EXPECT_NEAR(centre.x, static_cast<float>(cam->pixelWidth()) * 0.5f, 1.0f);
    EXPECT_NEAR(centre.y, static_cast<float>(cam->pixelHeight()) * 0.5f, 1.0f);
}

TEST_F(PresentationFlow, OverheatDisplaysShowOverTheHeroOnceHeFires) {
    OpenBattle();
    h.RunSeconds(1.0);
    std::vector<RedGunShow*> gauges = Live<RedGunShow>();
    std::vector<WarnShow*> signs = Live<WarnShow>();
    ASSERT_EQ(gauges.size(), 1u);
    ASSERT_EQ(signs.size(), 1u);
    RedGunShow* gauge = gauges[0];
    EXPECT_EQ(gauge->transform()->parent(), GameParentManager::effectParent.get());
    EXPECT_EQ(signs[0]->transform()->position(), Vector3::zero());
    EXPECT_FALSE(gauge->redGunShow->activeSelf());

    // The hero lands; the first press of the fire pad brings the gauge up.
    h.RunSeconds(6.0);
    ASSERT_TRUE(Sys::Instance().fightIsRun);
    const WidgetPointer press = h.Hold(content::kJoystick);
    ASSERT_TRUE(press.ok) << press.error;
    h.Step(3);
    EXPECT_TRUE(gauge->redGunShow->activeSelf());
    EXPECT_NEAR(gauge->redGunSlider->fillAmount(), RedGunShow::FillFor(Sys::Instance().redGunNum), 1e-4f);

    // Full heat: the bar's warning and the sign over the head.
    Sys::Instance().redGunNum = 100.0f;
    h.Step(1);
    EXPECT_TRUE(gauge->warnFather->activeSelf());
    EXPECT_TRUE(signs[0]->show->activeSelf());
    EXPECT_NEAR(gauge->redGunSlider->fillAmount(), 0.65f, 1e-4f);
    h.Release();
}

TEST_F(PresentationFlow, HeadDisplaysLeaveWithTheBattle) {
    OpenBattle();
    h.RunSeconds(7.0);
    ASSERT_EQ(Live<RedGunShow>().size(), 1u);
    ASSERT_TRUE(h.Press(content::kPauseButton).ok);
    h.Step(30);   // the panel pops in
    ASSERT_TRUE(h.Press(content::kMenuButton).ok);
    ASSERT_TRUE(h.RunUntilScene("beingUI", 10.0));
    h.Step(2);
    EXPECT_TRUE(Live<RedGunShow>().empty());
    EXPECT_TRUE(Live<WarnShow>().empty());
}

TEST_F(PresentationFlow, TopBarShowsPaymentsAndPulsesForEveryArrivingCoin) {
    // The top bar and its bursts as a menu places them; payouts as the game-over panel makes them:
    // a balance change, then a burst from where the payout button is.
    GameObject* canvas = content::ui::MakeScreenCanvas("Canvas");
    HeadInfor* bar = content::MakeTopBar(canvas->transform());
    content::AddCoinFly(GameObject::Create("CoinFly"), *bar);
    auto burst = [](std::string_view type) {
        auto m = std::make_shared<s_message>(type);
        m->m_pos = {540, 700, 0};
        cmessage_center::Post(m);
    };
    h.Step(2);
    Ears* ears = GameObject::Create("ears")->AddComponent<Ears>();
    h.Step(1);
    GameObject* goldText = h.Find(std::string("Canvas/") + content::kTopBarGoldText);
    ASSERT_NE(goldText, nullptr);
    const std::string before = goldText->GetComponent<Text>()->text;

    GameDate::Instance().DateNumChange(0, 0, 1000);
    burst(msg::kCoinFlyEffect);
    h.RunSeconds(2.0);
    EXPECT_EQ(ears->Count(msg::kCollectCoin), 8);
    EXPECT_NE(goldText->GetComponent<Text>()->text, before);
    EXPECT_EQ(goldText->GetComponent<Text>()->text, Sys::Instance().NumToString(GameDate::Instance().date.goldNum));

    GameDate::Instance().DateNumChange(0, 0, 3000);
    burst(msg::kCoinFlyEffectBig);
    GameDate::Instance().DateNumChange(3, 1, 0);
    burst(msg::kHandboomEffect);
    h.RunSeconds(2.5);
    EXPECT_EQ(ears->Count(msg::kCollectCoin), 8 + 16);
    EXPECT_EQ(ears->Count(msg::kCollectHandBoom), 8);
    // Nothing of the bursts is left on the canvas.
    for (CoinFly* fly : Live<CoinFly>()) EXPECT_FALSE(fly->parent);

    // The shop button asks for the shop until the first-launch lessons close it.
    ASSERT_TRUE(h.Press(std::string("Canvas/") + content::kTopBarShopButton).ok);
    h.Step(2);
    EXPECT_EQ(ears->Count(msg::kShopOpen), 1);
    cmessage_center::Post(msg::kShopNotOpen);
    h.Step(2);
    ASSERT_TRUE(h.Press(std::string("Canvas/") + content::kTopBarShopButton).ok);
    h.Step(2);
    EXPECT_EQ(ears->Count(msg::kShopOpen), 1);
}

}  // namespace
}  // namespace rh::test
