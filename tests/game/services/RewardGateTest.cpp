/*
 * Drives the AdVideoPlay gate through real engine frames and checks which messages it posts, when
 * it counts interstitial requests and how it reads its switch file. A test sets the gate's public
 * fields, calls it, and reads the result from the MessageLog, the Log history or the fields. Cases
 * in a table share one gate, so each sets up again the state it depends on.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/services/AdVideoPlay.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/services/MessageLog.h"

namespace rh {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The engine is declared first, so it exists before the constructor body creates objects in it and
// is the last member destroyed. The fixture never deletes the two pointers itself.
class RewardGateTest : public ::testing::Test {
protected:
    RewardGateTest() {
        log = MessageLog::Make();
        gate = AdVideoPlay::Instance();
        // MessageLog registers with the bus in Start, so without this frame it would miss the
        // first messages.
        engine.Frame(kFrame);   // handlers start
    }
    void Run(float seconds, float step = 0.5f) {
        for (float t = 0; t < seconds; t += step) engine.Frame(step);
    }
    Engine engine;
    MessageLog* log = nullptr;
    AdVideoPlay* gate = nullptr;
};

TEST_F(RewardGateTest, EachCodePostsItsMessageOnTheNextBusStep) {
    struct Case { int code; const char* expected; };
    const Case cases[] = {
        {0, nullptr}, {1, "adSuccessPlay"}, {2, "FriendUIAD"}, {3, "GameOverUIAD"}, {4, "SignAD"},
        {5, "UpThreeLvAD"}, {6, "FlyGiftGive"}, {7, "GiveMoreThing"}, {8, "adSuccessPlay"},
        {9, "给予双倍攻击力"}, {10, "给予双倍挂机奖励"}, {11, "复活确认"}, {12, "自动合成确认"},
        {13, "双倍攻击力确认"}, {14, "技能升级两次确认"}, {15, nullptr}, {-1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        log->types.clear();
        AdVideoPlay::Instance()->adNum = c.code;
        AdVideoPlay::Instance()->PlayAdVideo();
        EXPECT_TRUE(log->types.empty()) << "the answer is never delivered synchronously";
        engine.Frame(kFrame);
        if (c.expected) EXPECT_EQ(log->types, std::vector<std::string>{c.expected});
        else EXPECT_TRUE(log->types.empty());
        EXPECT_EQ(gate->adNum, c.code) << "adNum keeps its value";
        // The frame just run may already have added 1/60 s, about 0.017, so the check allows a
        // little above zero.
        EXPECT_LT(gate->adInsTime, 0.1f) << "every grant restarts the interstitial spacing";
    }
}

TEST_F(RewardGateTest, OneGateSurvivesSceneLoads) {
    Ref<GameObject> second = GameObject::Create("a later gate");
    second->AddComponent<AdVideoPlay>();
    EXPECT_EQ(AdVideoPlay::Instance(), gate) << "a later gate does not replace the first";
    SceneManager::Register("next", -1, [](Scene&) {});
    SceneManager::LoadScene("next");
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_FALSE(second) << "the later gate went with its scene";
    EXPECT_EQ(AdVideoPlay::Instance(), gate);
}

// An interstitial request counts only 120 s after the last reward or counted request.
TEST_F(RewardGateTest, InterstitialSpacing) {
    struct Case {
        const char* name;
        bool rewardFirst;     // a reward is granted, then `wait` seconds pass
        float wait;
        bool adOpen, isGoogle;
        bool counts;
    };
    const Case cases[] = {
        {"first request after start-up", false, 0.5f, true, true, true},
        {"119 s after a reward", true, 119.0f, true, true, false},
        {"121 s after a reward", true, 121.0f, true, true, true},
        {"advertisements switched off", false, 0.5f, false, true, false},
        {"not the store build", false, 0.5f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at the limit, so a 0.5 s wait carries the cases without a reward past it, to
        // 120.5. A reward restarts the count, which leaves about 119 or 121.
        gate->adInsTime = 120.0f;
        gate->adOpen = c.adOpen;
        gate->isGoogle = c.isGoogle;
        if (c.rewardFirst) {
            gate->adNum = 3;
            gate->PlayAdVideo();
        }
        Run(c.wait);
        Log::ClearHistory();
        // A reading above zero beforehand shows that the zero afterwards came from this call.
        const float before = gate->adInsTime;
        gate->PlayInsAdVideo();
        EXPECT_EQ(gate->adInsTime == 0.0f && before > 0.0f, c.counts);
        EXPECT_EQ(Log::HistoryContains("播放插屏"), c.counts);
        if (c.counts) {
            Log::ClearHistory();
            gate->PlayInsAdVideo();   // the spacing restarted
            EXPECT_FALSE(Log::HistoryContains("播放插屏"));
        }
    }
}

// The switch file's third character: a non-zero digit switches advertisements on, 0 off,
// anything else leaves the switch as it was.
TEST_F(RewardGateTest, SwitchFile) {
    struct Case { const char* name; const char* text; bool before; bool after; };
    // The byte-order mark case splits its literal because the `a` would otherwise be read as
    // another hex digit of \xBF. The mark takes three bytes, so counting raw bytes would pick \xBF
    // instead of the 0.
    const Case cases[] = {
        {"0 switches off", "ad0", true, false},
        {"1 switches on", "ad1\n", false, true},
        {"any other digit is on", "xx7", false, true},
        {"two characters only", "ad", true, true},
        {"two characters only (off stays off)", "ad", false, false},
        {"a letter", "adx", false, false},
        {"a byte-order mark is no character", "\xEF\xBB\xBF" "ad0", true, false},
        {"no file", nullptr, false, false},
    };
    TempFolder folder;
    // The path is shared static state. The loop uses only EXPECT checks, which carry on after a
    // failure, so the restore below is still reached.
    const std::string saved = Application::streamingAssetsPath;
    Application::streamingAssetsPath = folder.path.string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.path / "ad.txt");
        // Binary mode keeps the bytes as written, and the temporary stream closes at the end of
        // the statement, so the file is complete before the gate reads it.
        if (c.text) std::ofstream(folder.path / "ad.txt", std::ios::binary) << c.text;
        gate->adOpen = c.before;
        gate->AdOpenControl();
        EXPECT_EQ(gate->adOpen, c.after);
    }
    Application::streamingAssetsPath = saved;
}

}  // namespace
}  // namespace rh
