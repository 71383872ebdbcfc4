// The analytics component and its three local services: start-up (answers on later frames),
// the events and their parameters, the play-time count and its milestones, the sink.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/services/AnalyseSDK.h"
#include "game/services/Analytics.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

// Drives the analytics component frame by frame and checks which events the three services accept,
// with which parameters and in what order. Most tests call Started() to get past the start-up
// answers, note the size of the shared event list, trigger something and read the events from that
// index on. The play-time tests let frames pass instead and follow playerTime in the game's
// record, which the component raises in steps of five seconds. The two AnalyticsPlayTime tests
// check the milestone and first-day rules as plain functions, without engine or component.
class AnalyticsTest : public CoreTest {
protected:
    // The log history is static, so without this the HistoryContains checks could match lines left
    // by an earlier test.
    AnalyticsTest() { Log::ClearHistory(); }

    static Analytics& Services() { return Analytics::Get(); }
    static Date& Record() { return GameDate::Instance().date; }
    // "<service>:<name>" of every accepted event from `from` on.
    static std::vector<std::string> Names(size_t from = 0) {
        std::vector<std::string> out;
        const auto& events = Services().events();
        for (size_t i = from; i < events.size(); ++i) out.push_back(std::to_string(events[i].service) + ":" + events[i].name);
        return out;
    }
    // The component, started and with both asynchronous answers in.
    AnalyseSDK* Started() {
        AnalyseSDK* sdk = AnalyseSDK::Instance();
        // The first frame runs Start and asks for the dependency check, the second brings its
        // answer; the third is a spare.
        Step(3);
        return sdk;
    }
    // Seconds of game time in frames of 1/60 s.
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(AnalyticsTest, StartUpAnswersOnLaterFramesAndConfiguresServiceOne) {
    AnalyseSDK* sdk = AnalyseSDK::Instance();
    EXPECT_FALSE(Services().app.IsInitialized()) << "service 2 starts on a later frame";
    EXPECT_TRUE(Names().empty());
    Step();   // Start: the dependency check is asked; service 2's start-up is answered
    EXPECT_TRUE(Services().app.IsInitialized());
    EXPECT_EQ(Names(), (std::vector<std::string>{"2:activate_app", "2:app_activated"}));
    EXPECT_FALSE(sdk->ready()) << "the dependency check answers on a later frame";
    EXPECT_TRUE(Services().custom.initialized());
    Step();
    EXPECT_TRUE(sdk->ready());
    EXPECT_EQ(sdk->dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(Services().general.collectionEnabled());
    EXPECT_EQ(Services().general.userProperties().at("sign_up_method"), "Apple");
    EXPECT_EQ(Services().general.sessionTimeoutSeconds(), 20 * 60);
    EXPECT_EQ(Names(2), std::vector<std::string>{"1:app_open"});
}

TEST_F(AnalyticsTest, AFailedDependencyCheckIsAnErrorLineAndLeavesServiceOneUnconfigured) {
    // Has to be set before the component's first frame, because Start asks for the check.
    Services().general.checkAnswer = DependencyStatus::UnavailableOther;
    AnalyseSDK* sdk = Started();
    EXPECT_FALSE(sdk->ready());
    EXPECT_EQ(sdk->dependencyStatus, DependencyStatus::UnavailableOther);
    EXPECT_TRUE(Log::HistoryContains("unavailable (other reason)"));
    EXPECT_TRUE(Services().general.userProperties().empty());
    // app_open is absent: it is sent only when the check succeeds.
    EXPECT_EQ(Names(), (std::vector<std::string>{"2:activate_app", "2:app_activated"}));
    // Events still reach service 1 as they are.
    sdk->SendCustomEvent("App Launch");
    EXPECT_EQ(Names(2), (std::vector<std::string>{"2:App Launch", "1:App Launch"}));
}

TEST_F(AnalyticsTest, ServiceTwoDropsEventsUntilItIsInitialised) {
    // No frame is stepped in this test, so service 2 stays uninitialised throughout.
    AnalyseSDK* sdk = AnalyseSDK::Instance();
    sdk->SendCustomEvent("App Launch");
    // Sent past the component, and still not kept: the service itself does the dropping.
    Services().app.LogAppEvent("straight to the service");
    EXPECT_EQ(Names(), std::vector<std::string>{"1:App Launch"});
}

TEST_F(AnalyticsTest, OneComponentServesTheWholeRun) {
    AnalyseSDK* sdk = Started();
    Ref<GameObject> later = GameObject::Create("a later copy");
    later->AddComponent<AnalyseSDK>();
    Step(2);
    EXPECT_EQ(AnalyseSDK::Instance(), sdk) << "a later copy does not replace the first";
    SceneManager::Register("next", -1, [](Scene&) {});
    SceneManager::LoadScene("next");
    Step(2);
    // The copy went with its scene, so the reference now tests false, while the first component
    // outlives the load.
    EXPECT_FALSE(later);
    EXPECT_EQ(AnalyseSDK::Instance(), sdk);
    // One play-time count, not two.
    const int before = Record().playerTime;
    // The extra 0.1 s carries the run clear of the five-second mark and is far too short for a
    // second step. A second counter would show as 10 instead of 5.
    Run(5.1);
    EXPECT_EQ(Record().playerTime, before + 5);
}

TEST_F(AnalyticsTest, CustomEventsCarryWhoWhenAndWhere) {
    AnalyseSDK* sdk = Started();
    const size_t from = Services().events().size();
    sdk->SendCustomEvent("Tutorial Complete");
    const auto& e = Services().events();
    ASSERT_EQ(Names(from), (std::vector<std::string>{"2:Tutorial Complete", "1:Tutorial Complete"}));
    const AnalyticsParameters who = {
        {"player", Record().UUID}, {"time", GameClock::NowText()}, {"platform", Application::platform}};
    EXPECT_EQ(e[from].parameters, who);
    // Service 2 gets the dictionary flat; service 1 gets it nested under "items" with the report
    // source beside it.
    EXPECT_EQ(e[from + 1].parameters, (AnalyticsParameters{{"items", who}, {"report_source", "app_manual"}}));
    EXPECT_EQ(e[from].time, GameClock::NowText());
    EXPECT_TRUE(Log::HistoryContains("SendCustomEvent:Tutorial Complete"));
}

TEST_F(AnalyticsTest, LevelAchievedAddsTheNumberedEventForThreeFiveAndTen) {
    struct Case { int level; std::vector<std::string> names; };
    const Case cases[] = {
        {2, {"2:Level Achieved", "1:Level Achieved"}},
        {3, {"2:Level Achieved", "1:Level Achieved", "2:Level Achieved 3", "1:Level Achieved 3"}},
        {4, {"2:Level Achieved", "1:Level Achieved"}},
        {5, {"2:Level Achieved", "1:Level Achieved", "2:Level Achieved 5", "1:Level Achieved 5"}},
        {10, {"2:Level Achieved", "1:Level Achieved", "2:Level Achieved 10", "1:Level Achieved 10"}},
    };
    AnalyseSDK* sdk = Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const size_t from = Services().events().size();
        sdk->SendLevelAchievedEvent(c.level);
        EXPECT_EQ(Names(from), c.names);
        // The key here is "times", while custom events use "time".
        const AnalyticsParameters dictionary = {{"player", Record().UUID}, {"times", GameClock::NowText()},
                                                {"platform", Application::platform}, {"level ID", c.level}};
        // Events come in pairs, service 2 at i and service 1 at i + 1. Level 3 gives two pairs,
        // and the numbered one must carry the same parameters as the plain one.
        for (size_t i = from; i < Services().events().size(); i += 2) {
            EXPECT_EQ(Services().events()[i].parameters, dictionary);
            EXPECT_EQ(Services().events()[i + 1].parameters, (AnalyticsParameters{{"items", dictionary}, {"level ID", c.level}}));
        }
    }
}

TEST_F(AnalyticsTest, StageEventsGoToServiceThreeAsTexts) {
    AnalyseSDK* sdk = Started();
    const size_t from = Services().events().size();
    sdk->GameStart(4);
    sdk->GameFail(4);
    sdk->GameWin(2);
    // A win also reports the level achieved; stage 2 has no numbered event, so a single pair
    // follows GameWin.
    EXPECT_EQ(Names(from), (std::vector<std::string>{"3:GameStart", "3:GameFail", "3:GameWin", "2:Level Achieved", "1:Level Achieved"}));
    const AnalyticsParameters four = {{"ChapterId", "4"}, {"player", Record().UUID}, {"AppVersion", Application::version}};
    EXPECT_EQ(Services().events()[from].parameters, four);
    EXPECT_EQ(Services().events()[from + 2].parameters["ChapterId"], "2");
}

// A milestone's window is as wide as one play-time step: 300 to 304 match, 305 does not. A count
// that moves by five therefore lands in it exactly once, whatever its offset: 298 goes to 303,
// which matches, then to 308, which does not. Beyond 2400 the next multiple, 2700, gives nothing.
TEST(AnalyticsPlayTime, MilestoneWindows) {
    struct Case { int playTime; std::optional<int> milestone; };
    const Case cases[] = {
        {0, {}}, {295, {}}, {299, {}}, {300, 300}, {303, 300}, {304, 300}, {305, {}}, {599, {}}, {600, 600},
        {2100, 2100}, {2400, 2400}, {2404, 2400}, {2405, {}}, {2700, {}}, {-300, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playTime);
        EXPECT_EQ(AnalyseSDK::PlayTimeMilestone(c.playTime), c.milestone);
    }
}

// Both ends are inclusive, 0 and 86400 seconds; a negative age, a first start in the future, does
// not count.
TEST(AnalyticsPlayTime, OnlyTheFirstDayAfterTheFirstStartCounts) {
    struct Case { int64_t since; bool counts; };
    const Case cases[] = {{-1, false}, {0, true}, {5, true}, {86400, true}, {86401, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        EXPECT_EQ(AnalyseSDK::CountsPlayTime(c.since), c.counts);
    }
}

// The sequence itself: every 5 s of game time, saved, with each milestone once.
TEST_F(AnalyticsTest, PlayTimeGrowsEveryFiveSecondsAndReportsMilestonesOnce) {
    struct Case {
        const char* name;
        int start;                 // Date::playerTime before
        int steps;                 // 5 s steps played
        int end;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"295 to 300 reports 5 minutes", 295, 1, 300, {"2:GameTime 5M", "1:GameTime 5M"}},
        {"300 to 305 reports nothing", 300, 1, 305, {}},
        {"298 to 303 once, 308 nothing", 298, 2, 308, {"2:GameTime 5M", "1:GameTime 5M"}},
        {"2395 to 2405: 40 minutes once", 2395, 2, 2405, {"2:GameTime 40M", "1:GameTime 40M"}},
    };
    Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the record is reset; the same component and its timer run on through all the cases.
        Record().playerTime = c.start;
        const size_t from = Services().events().size();
        Run(5.0 * c.steps);
        EXPECT_EQ(Record().playerTime, c.end);
        EXPECT_EQ(Names(from), c.events);
        // Reads the stored text rather than the live record, so a count that grew without being
        // saved fails here.
        EXPECT_NE(PlayerPrefs::GetString(KeepString::keepStr).find("\"playerTime\":" + std::to_string(c.end)), std::string::npos)
            << "each step saves the record";
    }
    EXPECT_TRUE(Log::HistoryContains("playTime:300"));
}

TEST_F(AnalyticsTest, PlayTimeStandsStillOutsideTheFirstDayAndWhilePaused) {
    // firstStartAgo is in seconds, and -1 is a marker for no first start, stored below as timeSpan
    // 0. The paused case uses 0, an age that would count, so that only the time scale can stop it.
    struct Case { const char* name; int64_t firstStartAgo; float timeScale; };
    const Case cases[] = {
        {"a day and a second after the first start", 86401, 1.0f},
        {"no first-start time", -1, 1.0f},
        {"a first start in the future", -600, 1.0f},
        {"the game paused", 0, 0.0f},
    };
    Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t now = GameClock::UtcNow().SecondsSinceEpoch();
        Record().timeSpan = c.firstStartAgo == -1 ? 0 : now - c.firstStartAgo;
        // One step short of 300, so a single unwanted step would show both in the count and as a
        // milestone event.
        Record().playerTime = 295;
        Time::timeScale = c.timeScale;
        const size_t from = Services().events().size();
        Run(10.0);
        // The time scale is global, so it is put back before the next case and later tests.
        Time::timeScale = 1.0f;
        EXPECT_EQ(Record().playerTime, 295);
        EXPECT_TRUE(Names(from).empty());
    }
}

TEST_F(AnalyticsTest, TheListenerSeesEachEventAsItIsKept) {
    std::vector<std::string> lines;
    // Set before the component starts, so that the start-up events are heard too and the two sizes
    // can match.
    Services().SetListener([&](const AnalyticsEvent& e) { lines.push_back(e.ToJson().dump()); });
    AnalyseSDK* sdk = Started();
    sdk->GameStart(0);
    ASSERT_EQ(lines.size(), Services().events().size());
    // The JSON object sorts its keys by byte value, which puts AppVersion and ChapterId before the
    // lower-case player. Stage 0 is reported like the others, as the text "0".
    EXPECT_EQ(lines.back(), "{\"name\":\"GameStart\",\"parameters\":{\"AppVersion\":\"" + Application::version +
                                "\",\"ChapterId\":\"0\",\"player\":\"" + Record().UUID + "\"},\"service\":3,\"time\":\"" +
                                GameClock::NowText() + "\"}");
}

}  // namespace
}  // namespace rh::test
