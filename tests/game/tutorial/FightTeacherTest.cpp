// The tutorial battle's rules on a bare engine: what each kill count asks of a lesson, how a
// saved value starts the scene, the overheat lesson's heating and cooling by band with the times
// they give, its states and panels, the hero's outline and the gauge's fill, and the hint hand.
// (The lessons played whole, with their payments and defeats, are tests/integration.)
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/Sys.h"
#include "game/tutorial/FightTeacher.h"
#include "tests/game/battle/BattleFixture.h"

namespace rh::test {
namespace {

using Step = FightTeacher::Step;

TEST(FightTeacherRules, EachKillCountAsksItsStepOfTheLesson) {
    struct Case {
        int lesson, kills;
        Step step;
    };
    const Case cases[] = {
        {1, 1, Step::None},         {1, 4, Step::None},          {1, 5, Step::MoreDummies},   {1, 6, Step::None},
        {1, 10, Step::MoreDummies}, {1, 14, Step::None},         {1, 15, Step::LessonWon},    {1, 16, Step::LessonWon},
        {2, 1, Step::LessonWon},    {2, 2, Step::LessonWon},
        {3, 4, Step::None},         {3, 5, Step::PatternA},      {3, 10, Step::PatternB},     {3, 15, Step::PatternA},
        {3, 20, Step::PatternB},    {3, 25, Step::PatternB},     {3, 30, Step::PatternA},     {3, 34, Step::None},
        {3, 35, Step::LessonWon},   {3, 36, Step::None},         {3, 37, Step::None},         {3, 38, Step::CrowdLesson},
        {3, 39, Step::None},        {3, 65, Step::None},         {3, 66, Step::LessonWon},    {3, 70, Step::LessonWon},
        {0, 5, Step::None},         {4, 15, Step::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lesson " + std::to_string(c.lesson) + ", " + std::to_string(c.kills) + " kills");
        EXPECT_EQ(FightTeacher::KillStep(c.lesson, c.kills), c.step);
    }
}

TEST(FightTeacherRules, TheSavedValueChoosesTheLesson) {
    struct Case {
        float value;
        int lesson;
        bool handOver, mended;
    };
    const Case cases[] = {
        {1, 1, false, false},   {2, 2, false, false},   {3, 3, false, false},
        {2.5f, 2, false, true}, {0.5f, 1, false, true}, {1.01f, 1, false, true},
        {3.5f, 0, true, true},  {4, 0, true, true},     {5, 0, true, true},     {5.99f, 0, true, true},
        // never sent to this scene: nothing starts
        {0, 0, false, false},   {6, 0, false, false},   {8.5f, 0, false, false}, {-1, 0, false, false},
        {std::numeric_limits<float>::quiet_NaN(), 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const FightTeacher::LessonStart s = FightTeacher::StartFor(c.value);
        EXPECT_EQ(s.lesson, c.lesson);
        EXPECT_EQ(s.handOver, c.handOver);
        EXPECT_EQ(s.mended, c.mended);
    }
}

TEST(FightTeacherRules, TheHeatLessonsBossOutlivesTheFirstOverheat) {
    // 7.5 s of firing at five bullets a second comes to 38 bullets; the boss takes 60.
    for (int damage : {1, 10, 250}) EXPECT_EQ(FightTeacher::BossHp(damage), 60 * damage);
    EXPECT_EQ(FightTeacher::BossHp(0), 60);   // a gun that does no harm still meets a boss
}

// A controller with the layout pieces its per-frame rule touches, on an inactive object so that
// the scene itself (helicopter, lessons) does not start; the test calls the rule itself.
class FightTeacherTest : public BattleTestBase {
protected:
    FightTeacherTest() {
        GameObject* holder = GameObject::Create("FightTeacher");
        holder->SetActive(false);
        teacher = holder->AddComponent<FightTeacher>();
        auto piece = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(false);
            return go;
        };
        teacher->redTeacherObjs = {piece("redTeacherObj0"), piece("redTeacherObj1"), piece("redTeacherObj2")};
        teacher->redTeacherMask = piece("redTeacherMask");
        teacher->redHand = piece("redHand");
        teacher->warn = piece("warn");
        teacher->redGunSlider = GameObject::Create("fill")->AddComponent<Image>();
        for (int i = 0; i < 30; ++i) materials.push_back(std::make_shared<Material>("Toon/Basic", "m" + std::to_string(i)));
        teacher->heroMaterials = materials;
        stick = GameObject::Create("YaoGan")->AddComponent<YaoGanControl>();
        Step();   // the joystick takes its place
    }

    // `seconds` of the rule at 60 frames a second, the joystick held or not, the hero firing or not.
    void Run(float seconds, bool held, bool firing) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0f)); i < n; ++i) Frame(held, firing);
    }
    void Frame(bool held, bool firing) {
        stick->isturn = held;
        sys().isEnemy = firing;
        teacher->RedGunNumCount(kFrame);
    }
    // Seconds until `done`, frame by frame (at most a minute).
    float SecondsUntil(bool held, bool firing, const std::function<bool()>& done) {
        for (int i = 1; i <= 3600; ++i) {
            Frame(held, firing);
            if (done()) return static_cast<float>(i) * kFrame;
        }
        return -1.0f;
    }
    static float Gauge() { return sys().redGunNum; }
    bool Shown(size_t panel) const { return teacher->redTeacherObjs[panel]->activeSelf(); }

    FightTeacher* teacher = nullptr;
    YaoGanControl* stick = nullptr;
    std::vector<MaterialRef> materials;
};

TEST_F(FightTeacherTest, AnIncompleteSceneSaysWhatItLacks) {
    Log::ClearHistory();
    GameObject::Create("bare")->AddComponent<FightTeacher>();
    Step(2);
    for (const char* what : {"no hero (player)", "no four lesson panels", "no three overheat panels", "no skill lesson overlay",
                             "no lesson-won panel", "no overheat gauge", "no joystick mask", "no hint hand"})
        EXPECT_TRUE(Log::HistoryContains(what)) << what;
    EXPECT_TRUE(Log::HistoryContains("Skill/helicopter")) << "the missing template is named";
}

TEST_F(FightTeacherTest, HeatRisesAndFallsByBandAtEachRate) {
    struct Case {
        int rate;
        float from;
        bool heating;
        float perSecond;   // the gauge's change in a second within the band
    };
    const Case cases[] = {
        {20, 10, true, 20},  {20, 75, true, 10},  {20, 92, true, 5},     // heating: 1, 0.5, 0.25 of the rate
        {10, 10, true, 10},  {10, 75, true, 5},   {10, 92, true, 2.5f},
        {20, 50, false, -40}, {20, 80, false, -20}, {20, 97, false, -4},  // cooling: 2, 1, 0.2
        {10, 50, false, -20}, {10, 80, false, -10}, {10, 97, false, -2},
    };
    teacher->redTeacherNum = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + (c.heating ? " heating from " : " cooling from ") + std::to_string(c.from));
        teacher->redGunAddNum = c.rate;
        teacher->redGunTime = 0;
        sys().redGunNum = c.from;
        Run(0.05f, c.heating, c.heating);   // three frames: within the band
        EXPECT_NEAR(Gauge() - c.from, c.perSecond * 0.05f, 0.01f);
    }
}

TEST_F(FightTeacherTest, AtRate20TheGaugeFillsIn7Point5SAndEmptiesIn6Point25S) {
    struct Case {
        int rate;
        float fill, empty;   // seconds of firing from 0 to 100; from the release back to 0, with the 1 s pause
    };
    for (const Case c : {Case{20, 7.5f, 6.25f}, Case{10, 15.0f, 11.5f}}) {
        SCOPED_TRACE(c.rate);
        teacher->redTeacherNum = 3;
        teacher->redGunAddNum = c.rate;
        sys().redGunNum = 0;
        EXPECT_NEAR(SecondsUntil(true, true, [] { return Gauge() >= 100.0f; }), c.fill, 3 * kFrame);   // up to a frame at each band's edge
        EXPECT_FLOAT_EQ(teacher->redGunTime, 1.0f);   // it boiled over
        EXPECT_NEAR(SecondsUntil(false, false, [] { return Gauge() <= 0.0f; }), c.empty, 3 * kFrame);
    }
}

TEST_F(FightTeacherTest, TheGaugeRisesOnlyWhileTheHeroFiresAndNeverPasses100) {
    teacher->redTeacherNum = 3;
    Run(2.0f, true, false);   // the joystick held, nothing in range
    EXPECT_EQ(Gauge(), 0.0f);
    Run(20.0f, true, true);
    EXPECT_EQ(Gauge(), 100.0f);
    EXPECT_TRUE(teacher->warn->activeSelf());
    // Held at the top it stays there; the pause begins again at each frame.
    Run(3.0f, true, true);
    EXPECT_EQ(Gauge(), 100.0f);
    Run(0.9f, false, false);
    EXPECT_EQ(Gauge(), 100.0f);   // still the pause
    Run(0.2f, false, false);
    EXPECT_LT(Gauge(), 100.0f);
    EXPECT_FALSE(teacher->warn->activeSelf());
}

TEST_F(FightTeacherTest, OutsideTheHeatLessonsTheGaugeStandsStill) {
    for (int state : {0, 2}) {
        SCOPED_TRACE(state);
        teacher->redTeacherNum = state;
        sys().redGunNum = 50;
        Run(1.0f, true, true);
        EXPECT_EQ(Gauge(), 50.0f);
    }
    teacher->redTeacherNum = 0;
    Run(1.0f, false, false);
    EXPECT_EQ(Gauge(), 50.0f);   // in state 0 it does not cool either
}

TEST_F(FightTeacherTest, TheFirstOverheatOpensItsPanelOnceAndTheCooledGunTheNext) {
    teacher->redTeacherNum = 1;
    teacher->redGunAddNum = 20;
    Run(8.0f, true, true);
    EXPECT_EQ(teacher->redTeacherNum, 2);
    EXPECT_TRUE(Shown(1));
    Step(2);   // the joystick is let go
    EXPECT_EQ(Heard(msg::kReleaseFireStick), 1);
    // Cooling: the mask keeps the joystick shut while the panel is up.
    Run(0.1f, false, false);
    EXPECT_TRUE(teacher->redTeacherMask->activeSelf());
    EXPECT_NEAR(SecondsUntil(false, false, [this] { return teacher->redTeacherNum == 3; }), 6.15f, 3 * kFrame);
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(teacher->redGunAddNum, 10);
    teacher->RedGunTeacherThreeClick();
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(teacher->redTeacherMask->activeSelf());
    // The next overheat only warns.
    Run(16.0f, true, true);
    EXPECT_EQ(Gauge(), 100.0f);
    EXPECT_TRUE(teacher->warn->activeSelf());
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(teacher->redTeacherNum, 3);
}

TEST_F(FightTeacherTest, TheGaugeFillsFromAThirdToTwoThirdsOfItsPicture) {
    teacher->redTeacherNum = 3;
    for (float v : {0.0f, 25.0f, 70.0f, 100.0f}) {
        SCOPED_TRACE(v);
        sys().redGunNum = v;
        teacher->redGunTime = 1.0f;   // paused: the reading stays
        Frame(false, false);
        EXPECT_NEAR(teacher->redGunSlider->fillAmount(), v / 100.0f * 0.32f + 0.33f, 1e-5f);
    }
}

TEST_F(FightTeacherTest, TheHerosOutlineTurnsRedAtTheTopAndSpares23To29) {
    struct Case {
        float gauge;
        Color color;
        float width;
    };
    for (const Case& c : {Case{0, Color(1, 1, 1, 1), 0.00035f}, Case{99.9f, Color(1, 1, 1, 1), 0.00035f},
                          Case{100, Color(1, 0, 0, 1), 0.0035f}}) {
        SCOPED_TRACE(c.gauge);
        const FightTeacher::Outline o = FightTeacher::OutlineFor(c.gauge);
        EXPECT_EQ(o.color, c.color);
        EXPECT_FLOAT_EQ(o.width, c.width);
    }
    // Into band 3 while heating, every frame: the materials follow, but 23..29.
    teacher->redTeacherNum = 3;
    sys().redGunNum = 99.99f;
    Frame(true, true);
    for (size_t i = 0; i < materials.size(); ++i) {
        SCOPED_TRACE(i);
        const bool kept = i >= 23 && i <= 29;
        EXPECT_EQ(materials[i]->shader, kept ? "Toon/Basic" : "Toon/Basic Outline");
        EXPECT_EQ(materials[i]->HasProperty("_OutlineColor"), !kept);
        if (!kept) {
            EXPECT_EQ(materials[i]->GetColor("_OutlineColor"), Color(1, 0, 0, 1));
        }
    }
}

TEST_F(FightTeacherTest, TheHintHandShowsASecondAfterTheJoystickIsLetGo) {
    GameObject* hand = teacher->redHand;
    teacher->handCanShow = true;
    Run(0.5f, true, false);
    EXPECT_FALSE(hand->activeSelf());
    Run(0.95f, false, false);
    EXPECT_FALSE(hand->activeSelf());
    Run(0.1f, false, false);
    EXPECT_TRUE(hand->activeSelf());
    Frame(true, false);   // a finger on the joystick
    EXPECT_FALSE(hand->activeSelf());
    Run(1.1f, false, false);
    EXPECT_TRUE(hand->activeSelf());
    teacher->handCanShow = false;   // a panel is up
    Frame(false, false);
    EXPECT_FALSE(hand->activeSelf());
    // While the gun cools after its first overheat the player waits: no hand.
    teacher->handCanShow = true;
    teacher->redTeacherNum = 2;
    sys().redGunNum = 100;
    teacher->redGunTime = 1;
    Frame(true, false);
    Run(1.5f, false, false);
    EXPECT_FALSE(hand->activeSelf());
}

}  // namespace
}  // namespace rh::test
