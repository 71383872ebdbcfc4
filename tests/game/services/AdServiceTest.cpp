/*
 * Checks how adverts are loaded, retried, shown and started, using the local service behind
 * AdMediation. A test writes an ads.json into a temporary streaming assets folder, creates the
 * caller component and steps the engine in fixed frames, so long waits cost no real time. Results
 * are read from the component's counters and from the service's event history. The settings file
 * has to exist before the caller starts. The last tests run without the fixture, because they need
 * an engine per case or only the settings loader.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/AdMediation.h"
#include "game/services/AdSettings.h"
#include "game/services/AdVideoCall.h"
#include "game/services/AdVideoPlay.h"
#include "tests/engine/platform/TempFolder.h"

namespace rh {
namespace {

// Timers can fire only on a frame boundary, so this step also sets how exact the measured waits
// can be.
constexpr float kFrame = 1.0f / 60.0f;

// An engine whose streaming assets hold the given "ads.json".
class AdServiceTest : public ::testing::Test {
protected:
    // `saved_` is initialised before the body runs, so it holds the path from before the redirect.
    // The path is static and would otherwise leak into later tests.
    AdServiceTest() : saved_(Application::streamingAssetsPath) {
        Application::streamingAssetsPath = folder.path.string();
    }
    ~AdServiceTest() override { Application::streamingAssetsPath = saved_; }

    // The temporary stream closes at the end of the statement, so the file is complete on return.
    void WriteSettings(const std::string& json) { std::ofstream(folder.path / "ads.json") << json; }
    AdVideoCall* StartCaller() { return GameObject::Create("AdVideoCall")->AddComponent<AdVideoCall>(); }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30 frames even if the float quotient
        // lands just below 30.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Frame(kFrame);
    }
    // Seconds from each failed load of `format` to the next load request.
    std::vector<double> RetryGaps(AdFormat format) const {
        std::vector<double> gaps;
        // -1 means that no failure is waiting for its retry. The very first request therefore adds
        // no gap, and each failure is paired with one request at most.
        double failedAt = -1.0;
        for (const AdEvent& e : AdMediation::Get().history()) {
            if (e.format != format) continue;
            if (e.kind == AdEvent::Kind::LoadFailed) failedAt = e.at;
            if (e.kind == AdEvent::Kind::LoadRequested && failedAt >= 0.0) {
                gaps.push_back(e.at - failedAt);
                failedAt = -1.0;
            }
        }
        return gaps;
    }
    int Count(AdEvent::Kind kind, AdFormat format) const {
        int n = 0;
        // The condition is a bool and adds 0 or 1.
        for (const AdEvent& e : AdMediation::Get().history()) n += e.kind == kind && e.format == format;
        return n;
    }

    // Declared before `engine`, so it is destroyed after it and the folder outlives the running
    // services.
    TempFolder folder;
    Engine engine;

private:
    std::string saved_;
};

// With `fill` false each load fails after 0.25 s, which drives the retry path.
constexpr const char* kNoFill = R"({"serviceKey": "key_1", "interstitialAdUnitId": "00000000000000aa",
    "rewardedAdUnitId": "00000000000000bb", "localService": {"startSeconds": 0, "loadSeconds": 0.25, "fill": false}})";

TEST_F(AdServiceTest, FailedLoadsAreRetriedWithGrowingWaits) {
    WriteSettings(kNoFill);
    AdVideoCall* caller = StartCaller();
    // Long enough for the slower format: the rewarded waits add up to 2 + 4 + 8 + 16 + 16 = 46 s,
    // and five failing loads of 0.25 s bring the fifth retry to about 47.25 s.
    Run(70.0f);
    EXPECT_TRUE(caller->isMaxInit);

    struct Case { AdFormat format; std::vector<double> delays; };
    // The wait doubles with each failure up to a limit of its own per format: 2^3 = 8 s for
    // interstitials and 2^4 = 16 s for rewarded adverts.
    const Case cases[] = {
        {AdFormat::Interstitial, {2, 4, 8, 8, 8}},
        {AdFormat::Rewarded, {2, 4, 8, 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format == AdFormat::Interstitial ? "interstitial" : "rewarded");
        const std::vector<double> gaps = RetryGaps(c.format);
        // More gaps than listed may fit into the run, but fewer would make the loop read past the
        // end.
        ASSERT_GE(gaps.size(), c.delays.size());
        for (size_t i = 0; i < c.delays.size(); ++i)
            EXPECT_NEAR(gaps[i], c.delays[i], 1.5 * kFrame) << "retry " << i + 1;
    }
    EXPECT_GE(caller->retryAttempt, 5);
    EXPECT_GE(caller->retryAttempt2, 5);
}

TEST_F(AdServiceTest, ALoadedAdvertisementEndsTheRetriesAndIsReady) {
    WriteSettings(kNoFill);
    AdVideoCall* caller = StartCaller();
    // Loads fail at about 0.25 s and 2.5 s, and the third request is not due until 6.5 s, so the
    // counter stands at exactly 2.
    Run(4.0f);   // two failures each
    EXPECT_EQ(caller->retryAttempt, 2);
    EXPECT_FALSE(AdVideoCall::RewardedAdReady());

    AdMediation::Get().fill = true;
    // The change takes effect with the request at about 6.5 s, well inside this run. A successful
    // load must set both counters back to 0, so that a later failure starts again from the
    // shortest wait.
    Run(10.0f);
    EXPECT_EQ(caller->retryAttempt, 0);
    EXPECT_EQ(caller->retryAttempt2, 0);
    EXPECT_TRUE(AdVideoCall::RewardedAdReady());
    EXPECT_EQ(AdVideoCall::rewardedAdUnitId, "00000000000000bb");
}

TEST_F(AdServiceTest, AShownInterstitialIsLoadedAgainAtOnce) {
    WriteSettings(R"({"serviceKey": "key_1", "interstitialAdUnitId": "00000000000000aa",
        "rewardedAdUnitId": "00000000000000bb", "localService": {"startSeconds": 0, "loadSeconds": 0.25}})");
    AdVideoCall* caller = StartCaller();
    Run(1.0f);
    ASSERT_TRUE(AdMediation::Get().IsReady(AdFormat::Interstitial, caller->interstitialAdUnitId));
    caller->ShowInsAd();
    // Showing uses up the loaded advert at once, before any frame has run.
    EXPECT_FALSE(AdMediation::Get().IsReady(AdFormat::Interstitial, caller->interstitialAdUnitId));
    Run(1.0f);
    EXPECT_EQ(Count(AdEvent::Kind::Hidden, AdFormat::Interstitial), 1);
    // One request from the start and one after the advert was shown.
    EXPECT_EQ(Count(AdEvent::Kind::LoadRequested, AdFormat::Interstitial), 2);
    EXPECT_TRUE(AdMediation::Get().IsReady(AdFormat::Interstitial, caller->interstitialAdUnitId));
}

TEST_F(AdServiceTest, StartUpGivesConsentAndSwitchesTheDebuggerOff) {
    WriteSettings(kNoFill);
    StartCaller();
    StartCaller();   // a later copy stays inert
    Run(0.5f);
    const AdMediation& service = AdMediation::Get();
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_TRUE(service.hasUserConsent());
    EXPECT_FALSE(service.creativeDebuggerEnabled());
    // The first load fails at 0.25 s and its retry is due at about 2.25 s, so within this half
    // second a second request could only come from the second caller.
    EXPECT_EQ(Count(AdEvent::Kind::LoadRequested, AdFormat::Rewarded), 1);
}

TEST_F(AdServiceTest, TheFirstGateStartsTheServiceWhenNoSceneDid) {
    WriteSettings(R"({"serviceKey": "key_1", "interstitialAdUnitId": "00000000000000aa",
        "rewardedAdUnitId": "00000000000000bb", "localService": {"startSeconds": 0.2, "loadSeconds": 0.5}})");
    // No caller exists yet, so the query itself has to create one. It answers false because
    // loading takes 0.2 + 0.5 = 0.7 s, which the run below covers.
    EXPECT_FALSE(AdVideoCall::RewardedAdReady()) << "asked first: it starts loading";
    ASSERT_NE(AdVideoCall::Instance(), nullptr);
    EXPECT_EQ(AdVideoCall::Instance()->gameObject(), AdVideoPlay::Instance()->gameObject());
    Run(1.0f);
    EXPECT_TRUE(AdVideoCall::RewardedAdReady());
}

TEST(AdVideoCall, WithoutAKeyTheServiceIsNotStarted) {
    struct Case { const char* name; const char* json; };
    const Case cases[] = {
        {"empty key", R"({"serviceKey": "", "interstitialAdUnitId": "00000000000000aa"})"},
        {"no settings file", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string saved = Application::streamingAssetsPath;
        Application::streamingAssetsPath = folder.path.string();
        // A null `json` stands for the case in which no file is written at all.
        if (c.json) std::ofstream(folder.path / "ads.json") << c.json;
        Engine engine;
        // The log history is shared between cases: without clearing it, the first case's message
        // would satisfy the check in the second.
        Log::ClearHistory();
        AdVideoCall* caller = GameObject::Create("AdVideoCall")->AddComponent<AdVideoCall>();
        for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
        EXPECT_FALSE(caller->isMaxInit);
        EXPECT_FALSE(AdMediation::Get().IsInitialized());
        EXPECT_TRUE(Log::HistoryContains("service key is empty"));
        EXPECT_FALSE(AdVideoCall::RewardedAdReady());
        Application::streamingAssetsPath = saved;
    }
}

// A bad field is logged and keeps its default, here an empty key and 1 s of loading, while the
// valid fields beside it still apply. A file that is not JSON gives defaults throughout.
TEST(AdSettings, BadFieldsAreReportedAndTheRestIsUsed) {
    TempFolder folder;
    const auto file = folder.path / "ads.json";
    std::ofstream(file) << R"({"serviceKey": 12, "rewardedAdUnitId": "00000000000000bb",
        "localService": {"loadSeconds": -1, "fill": false}})";
    Log::ClearHistory();
    const AdSettings s = LoadAdSettings(file);
    EXPECT_EQ(s.serviceKey, "");
    EXPECT_EQ(s.rewardedAdUnitId, "00000000000000bb");
    EXPECT_FLOAT_EQ(s.loadSeconds, 1.0f);
    EXPECT_FALSE(s.fill);
    EXPECT_TRUE(Log::HistoryContains("ads.json: serviceKey: expected a text, found 12"));
    EXPECT_TRUE(Log::HistoryContains("ads.json: localService.loadSeconds: expected a number >= 0, found -1"));

    // Opening the stream again truncates the file, so nothing of the first document remains.
    std::ofstream(file) << "{ not json";
    Log::ClearHistory();
    EXPECT_EQ(LoadAdSettings(file).serviceKey, "");
    EXPECT_TRUE(Log::HistoryContains("expected a JSON object"));
}

TEST(AdSettings, TheShippedFileHoldsAKeyAndTwoUnitIds) {
    Engine engine;   // the data folder is the engine's
    const AdSettings s = LoadAdSettings(Resources::DataFolder() / "StreamingAssets/ads.json");
    // Only lengths are compared: an empty or cut value fails, while another value of the same
    // length passes.
    EXPECT_EQ(s.serviceKey.size(), 86u);
    EXPECT_EQ(s.interstitialAdUnitId.size(), 16u);
    EXPECT_EQ(s.rewardedAdUnitId.size(), 16u);
}

}  // namespace
}  // namespace rh
