// The tutorial's battle played from a first launch as a new player plays it: the finger on the
// fire joystick and lifted again, each lesson's button pressed once it has appeared, through the
// three lessons and their rewards to the menu's first lesson; defeats that begin the same lesson
// again with the saved value and gold; records whose tutorial value starts no lesson. The data
// are the fixture tables, whose first three stages pay 200, 250 and 300, so that each payment
// shows which stage row it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "content/battle/BattleUi.h"
#include "content/menu/MenuContent.h"
#include "content/tutorial/TutorialContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/KeepString.h"
#include "game/core/SoundList.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/services/Analytics.h"
#include "game/tutorial/FightTeacher.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

constexpr double kStartGold = 100;   // a new player's
constexpr int kAwards[3] = {200, 250, 300};   // the fixture's stage rows 0, 1, 2

HarnessOptions FixtureGame() {
    HarnessOptions o;
    o.assets = RINGHOLD_FIXTURES_DIR;
    return o;
}

class TutorialFlow : public ::testing::Test {
protected:
    TutorialFlow() { NewGame(); }
    ~TutorialFlow() override { LetGo(); }

    // A game of its own, on a fresh memory store (the one before is gone first).
    void NewGame() {
        holding_ = false;
        game_.reset();
        game_ = std::make_unique<Harness>(FixtureGame());
    }
    Harness& h() { return *game_; }

    static Date Stored() { return DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date; }
    static void StoreRecord(float lesson, double gold = kStartGold, int maxLv = 0) {
        Date d;
        d.UUID = "player";
        d.language = 2;
        d.newHandTeacherNum = lesson;
        d.goldNum = gold;
        d.maxLv = maxLv;
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
    }
    static FightTeacher* Teacher() { return FightTeacher::Instance(); }
    static bool Shown(const char* path) { return FindWidget(path) != nullptr; }
    // A lesson's button, once it has appeared (half a second after its panel).
    static bool Appeared(const char* path) {
        const GameObject* go = FindWidget(path);
        return go && go->transform()->localScale().x > 0.0f;
    }
    // Starts of `sound` since the mixer's history was last cleared (it keeps the newest few hundred).
    static int Played(Sound sound) {
        const auto& h = AudioMixer::Get().history();
        return static_cast<int>(std::count_if(h.begin(), h.end(), [sound](const PlayedSound& p) { return p.clip == SoundNumber(sound); }));
    }
    static int Queued(const char* key) {
        const auto it = Sys::Instance().recyclePool.find(key);
        return it == Sys::Instance().recyclePool.end() ? 0 : static_cast<int>(it->second.size());
    }
    // How often the custom event `name` was sent (each send reaches services 2 and 1).
    static int Reported(const std::string& name) {
        const auto& events = Analytics::Get().events();
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) { return e.name == name && e.service == 2; }));
    }
    static std::string TextAt(const char* path) {
        const GameObject* go = FindWidget(path, true);
        return go ? go->GetComponent<rh::Text>()->text : "<nothing at " + std::string(path) + ">";
    }
    static int TeacherLoads() {
        const auto& scenes = SceneManager::History();
        return static_cast<int>(std::count(scenes.begin(), scenes.end(), "teacher"));
    }

    // Boots and waits until the hero stands and the lesson has begun.
    void BootToLesson(int lesson) {
        h().Boot();
        ASSERT_TRUE(h().RunUntilScene("teacher", 10));
        ASSERT_TRUE(h().RunUntil([] { return Teacher() && Teacher()->lesson() != 0; }, 15)) << "the hero never landed";
        ASSERT_EQ(Teacher()->lesson(), lesson);
    }
    // The player's thumb on the joystick until `done`; a press the joystick did not take (the
    // first 5.5 s, or a panel that let go of it) is made again.
    bool FireUntil(const std::function<bool()>& done, double maxSeconds) {
        int unfired = 0;
        for (long f = 0, n = std::lround(maxSeconds * 60.0); f < n; ++f) {
            const YaoGanControl* stick = YaoGanControl::Instance();
            if (!holding_ || (stick && !stick->isturn && ++unfired > 20)) {
                LetGo();
                h().Hold(content::kJoystick);
                holding_ = true;
                unfired = 0;
            } else {
                h().Step();
            }
            if (done()) {
                LetGo();
                return true;
            }
        }
        LetGo();
        return false;
    }
    void LetGo() {
        if (!holding_) return;
        h().Release();
        holding_ = false;
    }
    // Waits for a lesson's button and presses it, the thumb off the joystick.
    void PressWhenShown(const char* path, double maxSeconds = 10) {
        LetGo();
        ASSERT_TRUE(h().RunUntil([path] { return Appeared(path); }, maxSeconds)) << path << " never appeared";
        const WidgetPointer p = h().Press(path);
        ASSERT_TRUE(p.ok) << p.error;
        ASSERT_EQ(p.hitPath.rfind(path, 0), 0u) << "the press met " << p.hitPath;
    }
    // Fires until the lesson-won panel; answers the reward it shows.
    std::string WinTheLesson(double maxSeconds) {
        EXPECT_TRUE(FireUntil([] { return Shown(content::kTeacherGameOver); }, maxSeconds)) << "the lesson was never won";
        return TextAt(content::kTeacherRewardText);
    }

    std::unique_ptr<Harness> game_;
    bool holding_ = false;
};

TEST_F(TutorialFlow, AFirstLaunchPlaysTheThreeLessonsAndHandsOverToTheMenu) {
    // A fresh store boots into the lesson battle, whose orbs fly to the hero until the skill bar
    // has measured the ground under its energy icon.
    h().Boot();
    ASSERT_TRUE(h().RunUntilScene("teacher", 10));
    AudioMixer::Get().ClearHistory();
    h().Step(2);
    EXPECT_EQ(Sys::Instance().enegyImagePosition, Vector3::zero());
    ASSERT_TRUE(h().RunUntil([] { return Teacher()->lesson() != 0; }, 15)) << "the hero never landed";
    EXPECT_EQ(Played(Sound::StartSignal), 1);
    EXPECT_EQ(Teacher()->lesson(), 1);
    EXPECT_EQ(SceneManager::History(), (std::vector<std::string>{"beginLogo", "beginLoading", "teacher"}));
    EXPECT_EQ(Reported("App Launch"), 1);

    // Lesson 1: fifteen dummies in three fives; the last one clears the pool.
    PressWhenShown(content::kTeacherPanelClose[0]);
    AudioMixer::Get().ClearHistory();
    EXPECT_EQ(WinTheLesson(60), std::to_string(kAwards[0]));
    EXPECT_EQ(Played(Sound::Coin), 1) << "the reward panel's coin";
    EXPECT_EQ(Teacher()->stepNum, 15);
    EXPECT_EQ(Queued("enemy_bazi"), 0);
    PressWhenShown(content::kGameOverPanelButton);
    EXPECT_EQ(Stored().newHandTeacherNum, 2.0f);
    EXPECT_EQ(Stored().goldNum, kStartGold + kAwards[0]);

    // Lesson 2: the boss with its warning; the gauge's panel two seconds later in the warning's
    // place; the first overheat lets go of the joystick and shuts it until the gun has cooled;
    // then the boss falls.
    PressWhenShown(content::kTeacherPanelClose[1]);
    EXPECT_TRUE(Shown(content::kTeacherBossWarning));
    PressWhenShown(content::kRedTeacherButton, 3);
    EXPECT_FALSE(Shown(content::kTeacherBossWarning));
    ASSERT_TRUE(FireUntil([] { return Shown(content::kRedTeacherPanels[1]); }, 15)) << "the gun never boiled over";
    EXPECT_TRUE(Shown(content::kTeacherGaugeWarn));
    h().RunSeconds(0.3);
    EXPECT_FALSE(YaoGanControl::Instance()->isturn);
    EXPECT_TRUE(Shown(content::kRedTeacherMask));
    EXPECT_FALSE(h().Press(content::kJoystick).hitPath.starts_with(content::kJoystick)) << "the mask keeps the joystick shut";
    PressWhenShown(content::kRedGunTeacherThreeButton, 10);
    EXPECT_EQ(Sys::Instance().redGunNum, 0.0f);
    EXPECT_FALSE(Shown(content::kRedTeacherMask));
    EXPECT_EQ(WinTheLesson(40), std::to_string(kAwards[1]));
    PressWhenShown(content::kGameOverPanelButton);
    EXPECT_EQ(Stored().newHandTeacherNum, 3.0f);
    EXPECT_EQ(Stored().goldNum, kStartGold + kAwards[0] + kAwards[1]);

    // Lesson 3: zombies up to 35, a reward and three more; then the crowds, the skill lesson and
    // the soldiers, up to 66.
    EXPECT_EQ(WinTheLesson(90), std::to_string(kAwards[2]));
    EXPECT_EQ(Teacher()->stepNum, 35);
    PressWhenShown(content::kGameOverPanelButton);
    EXPECT_EQ(Stored().goldNum, kStartGold + kAwards[0] + kAwards[1] + kAwards[2]);
    EXPECT_EQ(Stored().newHandTeacherNum, 3.0f);
    ASSERT_TRUE(FireUntil([] { return Shown(content::kTeacherPanels[2]); }, 30));
    EXPECT_EQ(Teacher()->stepNum, 38);
    PressWhenShown(content::kTeacherPanelClose[2]);
    EXPECT_TRUE(Shown(content::kTeacherCrowdWarning)) << "the first crowd's warning";
    ASSERT_TRUE(h().RunUntil([] { return !Shown(content::kTeacherCrowdWarning); }, 3));
    ASSERT_TRUE(h().RunUntil([] { return Shown(content::kTeacherCrowdWarning); }, 5)) << "the second crowd's warning";
    PressWhenShown(content::kTeacherPanelClose[3], 10);
    EXPECT_FALSE(Shown(content::kTeacherCrowdWarning)) << "the skill lesson's panel in its place";
    EXPECT_FALSE(Sys::Instance().fightIsRun);   // the crowds stand while the skill is taught
    AudioMixer::Get().ClearHistory();
    PressWhenShown(content::kSkillClickButton);
    EXPECT_TRUE(Sys::Instance().fightIsRun);
    h().Step(2);
    EXPECT_NE(FindWidget("EffectParent/skillFriend(Clone)"), nullptr) << "the soldiers came in";
    EXPECT_EQ(Played(Sound::SoldiersTeleport), 1) << "with their sound";
    EXPECT_EQ(WinTheLesson(60), std::to_string(kAwards[2]));
    EXPECT_EQ(Teacher()->stepNum, 66);

    // The hand-over; a defeat reported as it begins changes nothing.
    PressWhenShown(content::kGameOverPanelButton);
    cmessage_center::Post(msg::kGameFailed);
    ASSERT_TRUE(h().RunUntilScene("beingUI", 10));
    const Date d = Stored();
    EXPECT_EQ(d.newHandTeacherNum, 6.0f);
    EXPECT_EQ(d.maxLv, 4);
    EXPECT_EQ(d.goldNum, kStartGold + kAwards[0] + kAwards[1] + 2 * kAwards[2]);
    EXPECT_EQ(Sys::Instance().enegyImagePosition, Vector3(-9, 2, -25.3f));
    EXPECT_EQ(TeacherLoads(), 1);
    EXPECT_EQ(Reported("App Launch"), 1);
    h().Step(2);
    EXPECT_TRUE(Shown(content::kTeacherSevenButton)) << "the menu's first lesson";
}

TEST_F(TutorialFlow, ADefeatBeginsTheSameLessonAgainWithTheSavedValueAndGold) {
    // Lesson 1's dummies never walk: an enemy's report is sent twice in one step instead. In
    // lesson 3 the zombies walk up to a hero who does not fire.
    for (const float lesson : {1.0f, 3.0f}) {
        SCOPED_TRACE(lesson);
        NewGame();
        StoreRecord(lesson, 555);
        h().Boot();
        ASSERT_TRUE(h().RunUntil([] { return Teacher() && Teacher()->lesson() != 0; }, 15));
        if (lesson == 1) {
            cmessage_center::Post(msg::kGameFailed);
            cmessage_center::Post(msg::kGameFailed);
        }
        ASSERT_TRUE(h().RunUntilScene("beginLoading", 30)) << "no defeat";
        ASSERT_TRUE(h().RunUntil([] { return Teacher() && Teacher()->lesson() != 0; }, 15));
        EXPECT_EQ(Teacher()->lesson(), static_cast<int>(lesson));
        EXPECT_EQ(TeacherLoads(), 2);   // loaded once again, however many enemies reached the hero
        EXPECT_EQ(Stored().newHandTeacherNum, lesson);
        EXPECT_EQ(Stored().goldNum, 555.0);
        EXPECT_EQ(GameParentManager::enemyParent->childCount() > 0, lesson == 3) << "the old enemies went with the defeat";
    }
}

TEST_F(TutorialFlow, AValueThatStartsNoLessonIsMendedAndSaid) {
    struct Case {
        float value;
        int maxLv;
        const char* scene;   // where the game settles
        float stored;
        int storedMaxLv;
        const char* said;
    };
    const Case cases[] = {
        {2.5f, 0, "teacher", 2, 0, "lesson 2 is played"},
        {0.5f, 0, "teacher", 1, 0, "lesson 1 is played"},
        {4, 0, "beingUI", 6, 4, "starts no lesson"},
        {5, 9, "beingUI", 6, 9, "starts no lesson"},   // stages beyond the tutorial's are kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        NewGame();
        Log::ClearHistory();
        StoreRecord(c.value, 321, c.maxLv);
        h().Boot();
        ASSERT_TRUE(h().RunUntilScene("teacher", 10));
        ASSERT_TRUE(h().RunUntilScene(c.scene, 10));
        h().RunSeconds(6);   // the hero lands
        EXPECT_EQ(h().ActiveScene(), c.scene);
        EXPECT_EQ(Stored().newHandTeacherNum, c.stored);
        EXPECT_EQ(Stored().maxLv, c.storedMaxLv);
        EXPECT_EQ(Stored().goldNum, 321.0) << "no reward";
        EXPECT_TRUE(Log::HistoryContains(c.said));
        if (std::string(c.scene) == "teacher") {
            EXPECT_EQ(Teacher()->lesson(), static_cast<int>(c.stored));
        }
    }
}

TEST_F(TutorialFlow, AFinishedTutorialAndTheMenusLessonsBootIntoTheMenu) {
    for (float value : {0.0f, 6.0f, 8.5f, 10.0f}) {
        SCOPED_TRACE(value);
        NewGame();
        StoreRecord(value);
        h().Boot();
        ASSERT_TRUE(h().RunUntilScene("beingUI", 10));
        EXPECT_EQ(TeacherLoads(), 0);
    }
}

TEST_F(TutorialFlow, LaterOverheatsOnlyWarn) {
    // Lesson 3 after a restart heats at 20 again; its gun boils over without the lesson's panel.
    StoreRecord(3);
    BootToLesson(3);
    ASSERT_TRUE(FireUntil([] { return Shown(content::kTeacherGaugeWarn); }, 20)) << "the gun never boiled over";
    h().RunSeconds(0.5);
    EXPECT_FALSE(Shown(content::kRedTeacherPanels[1]));
    EXPECT_FALSE(Shown(content::kRedTeacherMask));
    EXPECT_EQ(Teacher()->redTeacherNum, 3);
}

}  // namespace
}  // namespace rh
