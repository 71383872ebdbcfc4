// The battle presentation components on a bare engine: the camera's fly-in, fit and shakes, the
// viewport jitter, self-returning effects, the overheat displays, the menu's reward box, reward
// bursts and the top bar.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tween.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/AllEffect.h"
#include "game/battle/BoxCoinFly.h"
#include "game/battle/CoinFly.h"
#include "game/battle/FightCamera.h"
#include "game/battle/GridSize.h"
#include "game/battle/HeadInfor.h"
#include "game/battle/RedGunShow.h"
#include "game/battle/ScreenShake.h"
#include "game/core/PlayerSettings.h"
#include "game/battle/WarnShow.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

// Base of the fixtures below. A test builds the component on a bare engine, posts messages through
// the bus and advances frames, then reads the component's fields or counts what a Listener wrote
// into heard. Posting, running time and counting are kept here so that the burst and top bar
// fixtures share them.
class Presentation : public CoreTest {
protected:
    // A post is only queued: the component reacts when the bus delivers it in a later frame. That
    // is why tests step before they look at the effect. Messages that need no place leave pos at
    // its default.
    static void Post(std::string_view type, Vector3 pos = {}) {
        auto m = std::make_shared<s_message>(type);
        m->m_pos = pos;
        cmessage_center::Post(m);
    }
    // Runs `seconds` of 60 fps frames.
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    // Records every message of the given types that the bus delivers.
    struct Listener : Recorder {
        // Registration waits for Start, so a new listener hears nothing until a frame has run.
        // Step once after Listen before posting anything that has to be counted.
        void Start() override { RegisterHandler(this); }
        void OnDestroy() override { UnregisterHandler(this); }
    };
    // The listener writes into the fixture's own vector, so a test can clear heard between cases
    // and keep the same listener.
    Listener* Listen() {
        auto* l = GameObject::Create("listener")->AddComponent<Listener>();
        l->log = &heard;
        l->tag = "";
        return l;
    }
    // Compares whole entries, with the colon that stands before the type, so a type that merely
    // begins like another one is not counted.
    int Heard(std::string_view type) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), ":" + std::string(type)));
    }

    // Tests that build a camera per case destroy it and step before the next case, so that two
    // main cameras never stand side by side.
    Camera* MainCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        return go->AddComponent<Camera>();
    }

    std::vector<std::string> heard;
};

// ---- battle camera ----

TEST_F(Presentation, CameraFliesInAtThirtyUnitsASecondAndStopsOnItsPlace) {
    Camera* cam = MainCamera();
    auto* fc = cam->gameObject()->AddComponent<FightCamera>();
    Step();
    const float start = Vector3::Distance(fc->beginPos, fc->endPos);   // 36.4 units: about 1.2 s
    Vector3 last = cam->transform()->position();
    // 90 frames are 1.5 s, which leaves some room over the flight of about 1.2 s. The loop ends
    // early at the frame that reports the arrival.
    for (int i = 0; i < 90 && !fc->gameIsBegin; ++i) {
        Step();
        const Vector3 now = cam->transform()->position();
        // At 30 units a second one frame may cover 30 / 60 = 0.5 units; the small extra is for
        // rounding.
        EXPECT_LE(Vector3::Distance(last, now), 30.0f * kFrame + 1e-3f);
        last = now;
    }
    EXPECT_TRUE(fc->gameIsBegin);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), fc->endPos), 0.5f);
    // Guards the test itself: a camera that began at its end place would pass the other checks
    // without flying.
    EXPECT_GT(start, 30.0f);
    // Another second after the arrival shows that the camera neither drifts on nor starts the
    // flight again.
    Run(1.0f);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), fc->endPos), 0.5f);
}

TEST_F(Presentation, NarrowScreensWidenTheView) {
    // The reference is 9:16, an aspect of 0.5625. A narrower screen widens the view by the ratio
    // of the aspects: 0.5625 / 0.45 = 1.25, and 60 x 1.25 = 75 degrees. From 0.5625 upwards the
    // view is left alone.
    struct Case { int w, h; float fov; };
    const Case cases[] = {
        {900, 2000, 75.0f},   // 9:20, aspect 0.45: x 1.25
        {1080, 1920, 60.0f},  // 9:16 keeps the scene's view
        {1200, 1600, 60.0f},  // wider keeps it too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        // Screen size and the starting view are set before the component's first frame, because
        // the fitted view is read right after that one step.
        Screen::width = c.w;
        Screen::height = c.h;
        Camera* cam = MainCamera();
        cam->fieldOfView = 60.0f;
        cam->gameObject()->AddComponent<FightCamera>();
        Step();
        EXPECT_NEAR(cam->fieldOfView, c.fov, 1e-3f);
        Destroy(cam->gameObject());
        Step();
    }
}

TEST_F(Presentation, ShakesEndStillWhereTheyStarted) {
    // Both times are in seconds after the post: until stillShaking the camera is watched for
    // movement, and by back it has to be home again.
    struct Case { std::string_view type; float stillShaking; float back; };
    const Case cases[] = {
        {msg::kRobotExplode, 0.25f, 0.5f},
        {msg::kGrenadeBarrage, 1.4f, 1.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type));
        Camera* cam = MainCamera();
        auto* fc = cam->gameObject()->AddComponent<FightCamera>();
        Run(2.0f);   // flown in
        ASSERT_TRUE(fc->gameIsBegin);
        // Home is taken only after the fly-in has ended; earlier, the flight itself would be
        // measured as shaking.
        const Vector3 home = cam->transform()->position();
        Post(c.type);
        Step(2);      // delivered in the bus step after the post
        ASSERT_TRUE(fc->isShake);
        float farthest = 0.0f;
        // The two frames already stepped for delivery are taken off: 0.25 s gives 15 - 2 = 13
        // frames, 1.4 s gives 84 - 2 = 82.
        const int until = static_cast<int>(c.stillShaking * 60.0f) - 2;
        for (int i = 0; i < until; ++i) {
            Step();
            farthest = std::max(farthest, Vector3::Distance(cam->transform()->position(), home));
            // The bound is on the distance from home in every frame, so offsets must not add up
            // from one frame to the next.
            EXPECT_LE(Vector3::Distance(cam->transform()->position(), home), fc->shakeAmount + 1e-4f);
        }
        // Without a least distance, a camera that never moved would pass as one that shook and
        // came back.
        EXPECT_GT(farthest, 0.05f);
        Run(c.back - c.stillShaking + 0.05f);
        EXPECT_EQ(cam->transform()->position(), home);
        EXPECT_TRUE(fc->isShake);   // stays set; nothing moves any more
        Step(10);
        EXPECT_EQ(cam->transform()->position(), home);
        Destroy(cam->gameObject());
        Step();
    }
}

TEST_F(Presentation, BossSkillPlaysTheCamerasSceneEffect) {
    Camera* cam = MainCamera();
    cam->gameObject()->AddComponent<FightCamera>();
    // The test hands the component no reference to the effect. It has to find this child of the
    // camera by its name, so the child exists before the first frame.
    GameObject* fx = GameObject::Create(FightCamera::kSceneEffect, cam->transform());
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->loop = false;
    // Stopped by hand and checked again after the first frame, so that playing later can only come
    // from the message.
    ps->Stop();
    Step();
    EXPECT_FALSE(ps->isPlaying());
    Post(msg::kScreenGreen);
    Step(2);
    EXPECT_TRUE(ps->isPlaying());
}

// The player's settings keep the view still: no shake on a blast, no jitter on a missile.
TEST_F(Presentation, ThePlayerMayKeepTheViewStill) {
    PlayerSettings::Get().SetScreenShake(false);
    PlayerSettings::Get().SetViewJitter(false);
    Camera* cam = MainCamera();
    auto* fc = cam->gameObject()->AddComponent<FightCamera>();
    auto* jitter = GameObject::Create("shake")->AddComponent<ScreenShake>();
    jitter->cam = cam;
    Run(2.0f);   // flown in
    const Vector3 home = cam->transform()->position();
    // Covers both receivers at once: the first two messages are those that shake the camera, the
    // third is the one that jitters the viewport.
    for (std::string_view type : {msg::kRobotExplode, msg::kGrenadeBarrage, msg::kFriendShake}) Post(type);
    // Position and viewport are compared in each frame, since a short movement that restores
    // itself would not show at the end.
    for (int i = 0; i < 60; ++i) {
        Step();
        EXPECT_EQ(cam->transform()->position(), home);
        EXPECT_EQ(cam->rect, Rect(0, 0, 1, 1));
    }
    // The flags must stay down too: a message that is turned off by the settings does not even
    // start a shake.
    EXPECT_FALSE(fc->isShake);
    EXPECT_FALSE(jitter->isshakeCamera);
}

// ---- viewport jitter ----

TEST_F(Presentation, MissileJittersTheViewportForOneSecondThenRestores) {
    Camera* cam = MainCamera();
    auto* shake = GameObject::Create("shake")->AddComponent<ScreenShake>();
    shake->cam = cam;
    Step();
    Post(msg::kFriendShake);
    Step(2);
    ASSERT_TRUE(shake->isshakeCamera);
    int moves = 0;
    Rect last = cam->rect;
    // With the two delivery frames this makes 57 of the 60 frames in the jitter's second, so the
    // checks stay inside it. The 0.1 s run further down then passes its end.
    for (int i = 0; i < 55; ++i) {
        Step();
        const Rect r = cam->rect;
        // The offset may reach shakeDelta, 0.008 of the screen, to either side. Width and height
        // stay 1, so the picture is moved and not scaled.
        EXPECT_LE(std::fabs(r.x), 0.008f);
        EXPECT_LE(std::fabs(r.y), 0.008f);
        EXPECT_EQ(r.width, 1.0f);
        EXPECT_EQ(r.height, 1.0f);
        // Counts the frames in which the viewport really changed, to tell a running jitter from a
        // single push that is held.
        if (r != last) ++moves;
        last = r;
    }
    EXPECT_GT(moves, 10);
    Run(0.1f);
    EXPECT_EQ(cam->rect, Rect(0, 0, 1, 1));
    EXPECT_FALSE(shake->isshakeCamera);
    // The component's timing fields must be back at their starting values when the jitter ends, so
    // that the next missile gets a full second as well.
    EXPECT_EQ(shake->shakeTime, 1.0f);
    EXPECT_EQ(shake->fps, 30.0f);
    EXPECT_EQ(shake->frameTime, 0.03f);
    EXPECT_EQ(shake->shakeDelta, 0.008f);
}

TEST_F(Presentation, MissileWhileTheJitterIsHiddenDoesNothing) {
    Camera* cam = MainCamera();
    auto* shake = GameObject::Create("shake")->AddComponent<ScreenShake>();
    shake->cam = cam;
    Step();
    shake->gameObject()->SetActive(false);
    Post(msg::kFriendShake);
    Step(2);
    EXPECT_FALSE(shake->isshakeCamera);
    // Shown again after the message has gone by: the missile must not have been kept for later, so
    // the viewport stays whole.
    shake->gameObject()->SetActive(true);
    Step(5);
    EXPECT_EQ(cam->rect, Rect(0, 0, 1, 1));
}

TEST_F(Presentation, AViewportLeftOffIsPutBack) {
    Camera* cam = MainCamera();
    GameObject::Create("shake")->AddComponent<ScreenShake>()->cam = cam;
    Step();
    // An offset inside the jitter's range, like one left by a jitter that was cut short. No
    // message is posted, so the component has to notice and undo it on its own in the next frame.
    cam->rect = Rect(0.004f, 0.0f, 1, 1);
    Step();
    EXPECT_EQ(cam->rect, Rect(0, 0, 1, 1));
}

// ---- self-returning effects ----

TEST_F(Presentation, EffectReturnsToThePoolAfterItsTime) {
    Resources::Register("little/testBurst", Prefab{"testBurst", [](Transform* parent) {
        GameObject* go = GameObject::Create("testBurst", parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        // Off, so that the playing system checked after Get shows that the effect was started on
        // being shown and not by the particle system itself.
        ps->playOnAwake = false;
        auto* fx = go->AddComponent<AllEffect>();
        fx->Effect = ps;
        // The pool key. It matches the key passed to Get and is the queue in which the test later
        // looks for the returned object.
        fx->keepStr = "testBurst";
        fx->needTime = 1.5f;
        return go;
    }});
    Sys& sys = Sys::Instance();
    GameObject* fx = sys.Get("testBurst", "little/testBurst", nullptr);
    ASSERT_NE(fx, nullptr);
    auto* ps = fx->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    // 1.4 s is just short of needTime and the next 0.2 s passes it, which places the return
    // between 1.4 and 1.6 s.
    Run(1.4f);
    EXPECT_TRUE(fx->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(ps->isPlaying());
    ASSERT_EQ(sys.recyclePool["testBurst"].size(), 1u);
    EXPECT_EQ(sys.recyclePool["testBurst"].front().get(), fx);

    // Shown again, it lives its full time again; hidden early, it does not return by itself.
    fx->SetActive(true);
    // The first showing is cut off after 1.0 s. If its timer survived, it would fire 0.5 s into
    // the second showing, and the check after one more second would find the effect gone. Only 1.6
    // s into the second showing may it be hidden.
    Run(1.0f);
    fx->SetActive(false);
    fx->SetActive(true);
    Run(1.0f);
    EXPECT_TRUE(fx->activeSelf());
    Run(0.6f);
    EXPECT_FALSE(fx->activeSelf());
    // The object was shown by SetActive and not taken out through Get, so it was still in the
    // queue when it returned a second time. A double entry would let two callers receive the same
    // object.
    EXPECT_EQ(sys.recyclePool["testBurst"].size(), 1u);   // queued once

    // The default life is 3 s.
    EXPECT_EQ(AllEffect().needTime, 3.0f);
}

// ---- overheat displays ----

TEST_F(Presentation, OverheatSignAndGaugeFollowTheGauge) {
    Camera* cam = MainCamera();
    // The tilt gives the rotation check something to find: a sign that ignored the camera would
    // stay unrotated.
    cam->transform()->SetRotation(Quaternion::Euler(46, 0, 0));
    GameObject* head = GameObject::Create("headShow");
    auto* warn = head->AddComponent<WarnShow>();
    GameObject* sign = GameObject::Create("sign", head->transform());
    sign->SetActive(false);
    warn->show = sign;

    GameObject* gauge = GameObject::CreateUI("redGunShow");
    auto* red = gauge->AddComponent<RedGunShow>();
    GameObject* bar = GameObject::CreateUI("bar", gauge->transform());
    auto* fill = bar->AddComponent<Image>();
    fill->type = ImageType::Filled;
    GameObject* full = GameObject::CreateUI("warn", bar->transform());
    full->SetActive(false);
    red->redGunShow = bar;
    red->redGunSlider = fill;
    red->warnFather = full;

    struct Case { float gauge; float fill; bool warned; };
    // The fill runs from 0.33 to 0.65 as the gauge goes from 0 to 100, so 50 gives 0.33 + 0.32 x
    // 0.5 = 0.49. The warning starts at 100 and not at 99.5, and the last case, coming after full
    // heat, shows that it goes out again.
    const Case cases[] = {
        {0.0f, 0.33f, false},
        {50.0f, 0.49f, false},
        {99.5f, 0.6484f, false},
        {100.0f, 0.65f, true},
        {40.0f, 0.458f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        Sys::Instance().redGunNum = c.gauge;
        Step();
        EXPECT_NEAR(fill->fillAmount(), c.fill, 1e-4f);
        EXPECT_EQ(full->activeSelf(), c.warned);
        EXPECT_EQ(sign->activeSelf(), c.warned);
        EXPECT_TRUE(Quaternion::Angle(head->transform()->rotation(), cam->transform()->rotation()) < 0.01f);
    }
}

TEST_F(Presentation, GaugeBarShowsOnFirstFireOutsideTheFirstLessons) {
    struct Case { const char* scene; float lesson; bool shown; };
    // Only lessons 1 and 2 in the teacher scene keep the bar hidden. The same lesson numbers in
    // another scene do not, so scene and lesson have to be checked together.
    const Case cases[] = {
        {"teacher", 0, true}, {"teacher", 1, false}, {"teacher", 2, false}, {"teacher", 3, true}, {"teacher", 6, true},
        // A stage fought while the tutorial is still to come shows the gauge.
        {"cityBattle", 1, true}, {"cityBattle", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.lesson));
        Sys::Instance().sceneName = c.scene;
        GameDate::Instance().date.newHandTeacherNum = c.lesson;
        GameObject* gauge = GameObject::CreateUI("redGunShow");
        auto* red = gauge->AddComponent<RedGunShow>();
        GameObject* bar = GameObject::CreateUI("bar", gauge->transform());
        bar->SetActive(false);
        red->redGunShow = bar;
        Step();
        // Checked before the shot as well: the bar waits for the first fire even where it is
        // allowed.
        EXPECT_FALSE(bar->activeSelf());
        Post(msg::kFire);
        Step(2);
        EXPECT_EQ(bar->activeSelf(), c.shown);
        Destroy(gauge);
        Step();
    }
}

TEST_F(Presentation, HeadDisplaysGoAwayWithTheirBattle) {
    // The battle puts them under the shared parents, which outlive every scene.
    SceneManager::Register("battle", -1, [](Scene&) {});
    SceneManager::Register("menu", -1, [](Scene&) {});
    SceneManager::LoadScene("battle");
    Step();
    GameObject* keep = GameObject::Create("EffectParent");
    // Keeps the parent through the scene change, so loading the menu does not remove the displays
    // by itself. They have to notice that their battle has gone and destroy themselves.
    DontDestroyOnLoad(keep);
    // A Ref turns false once its object is destroyed; a plain pointer could not be asked after the
    // scene change.
    Ref<GameObject> head(GameObject::Create("headShow", keep->transform()));
    head->AddComponent<WarnShow>();
    Ref<GameObject> gauge(GameObject::CreateUI("redGunShow", keep->transform()));
    gauge->AddComponent<RedGunShow>();
    // Some frames in their own scene first, to show that the displays do not leave too early.
    Step(3);
    EXPECT_TRUE(head && gauge);
    SceneManager::LoadScene("menu");
    Step(3);
    EXPECT_FALSE(head);
    EXPECT_FALSE(gauge);
}

// ---- the menu's reward box ----

TEST_F(Presentation, RewardBoxJumpsToTheChestAndBurstsThere) {
    Resources::Register("Skill/energy_baozha", Prefab{"energy_baozha", [](Transform* parent) {
        return GameObject::Create("energy_baozha", parent);
    }});
    Resources::Register("little/boxCoinFly", Prefab{"boxCoinFly", [](Transform* parent) {
        GameObject* go = GameObject::Create("boxCoinFly", parent);
        go->SetActive(false);
        go->AddComponent<BoxCoinFly>();
        return go;
    }});
    Sys& sys = Sys::Instance();
    GameObject* box = sys.Get("boxCoinFly", "little/boxCoinFly", nullptr);
    // This spot is 15 units from the origin, where the burst is expected at the end, so the jump
    // has real ground to cover.
    box->transform()->SetPosition({12, 0, 9});
    box->SetActive(true);
    auto* fly = box->GetComponent<BoxCoinFly>();

    Run(1.9f);   // bouncing where the enemy fell
    EXPECT_FALSE(fly->jumpInit);
    EXPECT_EQ(box->transform()->position(), Vector3(12, 0, 9));
    // 1.9 s still bounces and 2.1 s has jumped, which places the start of the jump at about 2 s.
    Run(0.2f);
    EXPECT_TRUE(fly->jumpInit);
    float highest = 0.0f;
    // Ends when the box hides itself, with 2 s as the limit, and keeps the highest point on the
    // way as proof of an arc.
    for (int i = 0; i < 120 && box->activeSelf(); ++i) {
        Step();
        highest = std::max(highest, box->transform()->position().y);
    }
    EXPECT_FALSE(box->activeSelf());
    // The box goes back to the pool and will be used again, so the jump flag has to be cleared or
    // the next reward would begin in the middle of its jump.
    EXPECT_FALSE(fly->jumpInit);
    EXPECT_GT(highest, 10.0f);   // 30 t (1 - t) x 2 peaks at 15 halfway
    EXPECT_LE(fly->distance, 1.0f);
    ASSERT_EQ(sys.recyclePool["boxCoinFly"].size(), 1u);
    GameObject* burst = GameObject::Find("energy_baozha(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform()->position(), Vector3::zero());
}

TEST_F(Presentation, ArcStepFollowsTheLineAndDropsFastPastTheEnd) {
    auto* fly = GameObject::Create("box")->AddComponent<BoxCoinFly>();
    fly->posStart = {30, 0, 0};
    fly->posEnd = {0, 0, 0};
    struct Case { float dt; Vector3 at; };
    // jumpTimer grows 30 a second; t = jumpTimer / 30.
    const Case cases[] = {
        {0.5f, {15, 15 * 0.5f * 2, 0}},        // t 0.5: halfway, 15 x 0.5 x 2 up
        {0.25f, {7.5f, 22.5f * 0.25f * 2, 0}}, // t 0.75
        {0.5f, {0, 37.5f * -0.25f * 4, 0}},    // t 1.25: at the end, x 4 below
    };
    // JumpStep is called by hand without running frames, so each dt is exact. The timer carries
    // over from case to case, t being 0.5, 0.75 and then 1.25, so the order of the cases matters.
    // In the last one x stops at the end point while y is 37.5 x -0.25 x 4 = -37.5.
    for (const Case& c : cases) {
        fly->JumpStep(c.dt);
        EXPECT_NEAR(fly->transform()->position().x, c.at.x, 1e-3f);
        EXPECT_NEAR(fly->transform()->position().y, c.at.y, 1e-3f);
    }
}

// ---- reward bursts ----

class Burst : public Presentation {
protected:
    // Builds one destination and one icon prefab for each of the three kinds. The kind is the
    // index into both flyObjList and _toPosList, so the two lists must be filled in the same
    // order. The closing Step lets the listener and the burst component start before a test posts.
    Burst() {
        canvasGo = GameObject::CreateUI("Canvas");
        canvasGo->AddComponent<Canvas>();
        for (int kind = 0; kind < 3; ++kind) {
            GameObject* dest = GameObject::CreateUI("dest" + std::to_string(kind), canvasGo->transform());
            static_cast<RectTransform*>(dest->transform())->SetAnchoredPosition({-300.0f + 300.0f * static_cast<float>(kind), 850});
            targets.push_back(dest->transform());
        }
        GameObject* go = GameObject::Create("coinFly");
        fly = go->AddComponent<CoinFly>();
        fly->parentObj = Prefab{"burst", [](Transform* parent) { return GameObject::CreateUI("burst", parent); }};
        for (int kind = 0; kind < 3; ++kind)
            fly->flyObjList.push_back(Prefab{"icon", [](Transform* parent) {
                GameObject* icon = GameObject::CreateUI("icon", parent);
                icon->AddComponent<Image>();
                icon->SetActive(false);
                return icon;
            }});
        for (Transform* t : targets) fly->_toPosList.emplace_back(t);
        fly->count = 6;
        Listen();
        Step();
    }
    // The destinations carry no Image, so the number is that of the burst's icons alone.
    int Icons() const { return static_cast<int>(canvasGo->GetComponentsInChildren<Image>().size()); }

    GameObject* canvasGo = nullptr;
    CoinFly* fly = nullptr;
    std::vector<Transform*> targets;
};

TEST_F(Burst, PostsOneCollectMessagePerArrivingIcon) {
    struct Case { std::string_view type; std::string_view arrival; int icons; };
    const Case cases[] = {
        {msg::kCoinFlyEffect, msg::kCollectCoin, 6},
        {msg::kCoinFlyEffectBig, msg::kCollectCoin, 12},
        {msg::kHandboomEffect, msg::kCollectHandBoom, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type));
        // The first two cases share an arrival message, so the count has to begin anew for each
        // case.
        heard.clear();
        Post(c.type, {540, 700, 0});
        Step(2);
        EXPECT_EQ(Icons(), c.icons);
        Step(5);
        EXPECT_EQ(Heard(c.arrival), 0);   // still springing out
        // Time for the whole burst: springing out, the flight, 0.06 s of delay per icon and a
        // margin. The delays come to 0.36 s for 6 icons and 0.72 s for 12.
        Run(fly->boomTime + fly->flyTime + 0.06f * static_cast<float>(c.icons) + 0.2f);
        EXPECT_EQ(Heard(c.arrival), c.icons);
        EXPECT_EQ(Heard(msg::kCollectFight), 0);
        EXPECT_EQ(Icons(), 0);
        EXPECT_EQ(canvasGo->transform()->childCount(), 3u);   // the container went with its last icon
    }
}

TEST_F(Burst, IconsSpringOutThenLeaveOneAfterAnother) {
    fly->adNum = 1;
    // Called directly, the burst begins at once with no frames lost to the bus, so the times below
    // count from here.
    fly->CoinsFly({540, 700, 0}, CoinFly::kFight);
    ASSERT_EQ(fly->coinList.size(), 6u);
    for (size_t i = 0; i < fly->boomPos.size(); ++i) {
        EXPECT_EQ(fly->fromPos[i], Vector3(540, 700, 0));
        // The icons spread only in the plane of the canvas, within range of the starting point, so
        // the distance leaves out z.
        EXPECT_LE(Vector2::Distance({fly->boomPos[i].x, fly->boomPos[i].y}, {540, 700}), fly->range + 1e-3f);
        EXPECT_EQ(fly->boomPos[i].z, 0.0f);
    }
    Run(fly->boomTime + 0.02f);
    for (size_t i = 1; i < fly->coinList.size(); ++i)   // the first has already left
        EXPECT_EQ(fly->coinList[i]->transform()->position(), fly->boomPos[i]);
    Run(fly->flyTime + 0.04f);
    EXPECT_EQ(Heard(msg::kCollectFight), 1);   // the first has arrived, the rest follow 0.06 s apart
    // Five icons are left at 0.06 s each, which makes 0.3 s for the last one to arrive.
    Run(0.3f);
    EXPECT_EQ(Heard(msg::kCollectFight), 6);
}

TEST_F(Burst, NoBurstWithoutAComponentToShowIt) {
    // With the only receiver gone, the message is delivered to nobody who makes icons. The
    // listener still runs, so an arrival message would be noticed.
    Destroy(fly->gameObject());
    Step();
    Post(msg::kCoinFlyEffect, {540, 700, 0});
    Run(2.0f);
    EXPECT_EQ(Icons(), 0);
    EXPECT_EQ(Heard(msg::kCollectCoin), 0);
}

// ---- the top bar ----

class TopBar : public Presentation {
protected:
    // The order of the icons is fixed: 0 for fight power, 1 for coins, 2 for grenades, and ScaleOf
    // is asked by these numbers. No frame is run here, so a test can set the stored balances
    // before the bar starts; each test therefore steps once itself.
    TopBar() {
        GameObject* bar = GameObject::CreateUI("headInfor");
        head = bar->AddComponent<HeadInfor>();
        auto text = [&](const char* name) {
            return GameObject::CreateUI(name, bar->transform())->AddComponent<Text>();
        };
        head->fightNumText = text("fight");
        head->goldNumText = text("gold");
        head->handBoomNumText = text("grenades");
        for (int i = 0; i < 3; ++i)
            head->images.emplace_back(GameObject::CreateUI("icon" + std::to_string(i), bar->transform())->AddComponent<Image>());
        Listen();
    }
    float ScaleOf(int icon) const { return head->images[static_cast<size_t>(icon)]->transform()->localScale().x; }
    HeadInfor* head = nullptr;
};

TEST_F(TopBar, TextsFollowBalanceChanges) {
    Date& d = GameDate::Instance().date;
    d.goldNum = 100;
    d.maxHeroLv = 2;
    d.skillLevels = {{0, 3}, {2, 1}};
    d.handboomNum = 1;
    Step();
    EXPECT_EQ(head->fightNumText->text, "700");   // 100 + 100 x 2 + 100 x 4
    EXPECT_EQ(d.fightNum, 700);
    EXPECT_EQ(head->goldNumText->text, "100");
    EXPECT_EQ(head->handBoomNumText->text, "1");

    struct Case { int type; int num; double dnum; const char* gold; const char* grenades; };
    // The cases build on each other from 100 coins and 1 grenade: 100 + 1234 = 1334 shows as 1.3K,
    // 1334 - 1300 leaves 34, and 1 + 2 makes 3 grenades. The last case changes nothing and must
    // leave the texts alone.
    const Case cases[] = {
        {0, 0, 1234, "1.3K", "1"},
        {3, 2, 0, "1.3K", "3"},
        {0, 0, -1300, "34", "3"},
        {4, 0, 0, "34", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameDate::Instance().DateNumChange(c.type, c.num, c.dnum);
        Step(2);
        EXPECT_EQ(head->goldNumText->text, c.gold);
        EXPECT_EQ(head->handBoomNumText->text, c.grenades);
    }
    // The skill levels now add up to 3 + 1 + 5 = 9, so the power is 100 + 200 + 900 = 1200. The
    // record is changed directly, so the call with zero amounts is what makes the bar work it out
    // again.
    d.skillLevels[4] = 5;
    GameDate::Instance().DateNumChange(4, 0, 0);
    Step(2);
    EXPECT_EQ(head->fightNumText->text, "1.2K");
}

TEST_F(TopBar, ArrivalsPulseTheirIconOncePerPulse) {
    Step();
    Post(msg::kCollectCoin);
    Step(2);   // delivered: the pulse has begun
    EXPECT_TRUE(head->is_playgold);
    EXPECT_GT(ScaleOf(1), 1.0f);
    // This arrival falls into the running pulse and must be dropped, neither raising the icon
    // further nor leaving it enlarged afterwards.
    Post(msg::kCollectCoin);   // within the 0.06 s of the pulse
    Step(1);
    Step(1);
    float top = ScaleOf(1);
    for (int i = 0; i < 6; ++i) {
        Step();
        EXPECT_LE(ScaleOf(1), std::max(top, 1.5f));
        top = std::min(top, ScaleOf(1));
    }
    EXPECT_EQ(ScaleOf(1), 1.0f);
    EXPECT_FALSE(head->is_playgold);

    // Grenade and power share one flag: a power arrival during a grenade pulse is dropped.
    Post(msg::kCollectHandBoom);
    Step(1);
    Post(msg::kCollectFight);
    Step(2);
    EXPECT_TRUE(head->is_playdiamond);
    EXPECT_GT(ScaleOf(2), 1.0f);
    // The power icon has not moved although its message was delivered while the grenade icon was
    // pulsing.
    EXPECT_EQ(ScaleOf(0), 1.0f);
    Run(0.2f);
    EXPECT_FALSE(head->is_playdiamond);
    EXPECT_EQ(ScaleOf(2), 1.0f);
    // Once the shared flag is down, the same message pulses its icon, so an arrival during a pulse
    // is lost but does not block later ones.
    Post(msg::kCollectFight);
    Step(2);
    EXPECT_GT(ScaleOf(0), 1.0f);
}

TEST_F(TopBar, PulsesDoNotSpillIntoEachOther) {
    // A burst of 12 coins arriving 0.06 s apart pulses the coin every time, back to 1 between.
    Step();
    int pulses = 0;
    bool up = false;
    for (int i = 0; i < 12; ++i) {
        Post(msg::kCollectCoin);
        // Four frames are about 0.067 s, just over the 0.06 s of a pulse, so each coin comes when
        // the pulse before it is over.
        for (int f = 0; f < 4; ++f) {
            Step();
            const bool nowUp = ScaleOf(1) > 1.0f;
            // Counts only the change from resting to enlarged. Two pulses that ran together would
            // count as one and leave the total below 12.
            if (nowUp && !up) ++pulses;
            up = nowUp;
        }
    }
    Run(0.2f);
    EXPECT_EQ(pulses, 12);
    EXPECT_EQ(ScaleOf(1), 1.0f);
}

TEST_F(TopBar, ShopButtonAsksForTheShopOnlyWhenAllowed) {
    Step();
    struct Case { std::string_view gate; int asks; };
    // The gate stays as the last message left it, so the order matters: open from the start, then
    // closed, then opened again.
    const Case cases[] = {{{}, 1}, {msg::kShopNotOpen, 0}, {msg::kShopCanOpen, 1}};
    for (const Case& c : cases) {
        heard.clear();
        if (!c.gate.empty()) {
            Post(c.gate);
            Step(2);
        }
        // Called directly as the button's action; the request itself still goes through the bus
        // and is counted there.
        head->ShopOpen();
        Step(2);
        EXPECT_EQ(Heard(msg::kShopOpen), c.asks) << c.gate;
    }
}

// ---- grid fit ----

TEST_F(Presentation, ElementScalesToTheGridCell) {
    GameObject* gridGo = GameObject::CreateUI("grid");
    auto* grid = gridGo->AddComponent<GridLayoutGroup>();
    grid->cellSize = {150, 150};
    GameObject* tile = GameObject::CreateUI("tile");
    // The width decides and both axes take its factor: 150 / 200 = 0.75. The height alone would
    // give 150 / 220, about 0.68, so the two sizes differ on purpose to show which one is used.
    static_cast<RectTransform*>(tile->transform())->SetSizeDelta({200, 220});
    tile->AddComponent<GridSize>()->layoutGroup = grid;
    Step();
    EXPECT_FLOAT_EQ(tile->transform()->localScale().x, 0.75f);
    EXPECT_FLOAT_EQ(tile->transform()->localScale().y, 0.75f);
}

}  // namespace
}  // namespace rh::test
