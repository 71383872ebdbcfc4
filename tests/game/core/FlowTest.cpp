// The scene flow a player sees at start: boot scene, loading scene with its bar, then the scene
// the saved progress asks for; and later changes of scene through the loading scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

std::filesystem::path FixtureData() { return RINGHOLD_FIXTURES_DIR; }

struct Observed {
    std::vector<std::string> scenes;   // in order of activation
    int loadingFrames = 0;             // frames the loading scene was the active one
    std::vector<float> bar;            // the bar's value at the end of each of those frames
};

// Steps until `target` is active (at most 10 s of game time), watching the loading screen.
Observed BootTo(Harness& h, const std::string& target) {
    Observed o;
    h.Boot();
    for (int frame = 0; frame < 600 && h.ActiveScene() != target; ++frame) {
        h.Step();
        if (o.scenes.empty() || o.scenes.back() != h.ActiveScene()) o.scenes.push_back(h.ActiveScene());
        if (h.ActiveScene() == "beginLoading") {
            ++o.loadingFrames;
            if (GameObject* bar = h.Find("Canvas/LoadingBar")) o.bar.push_back(bar->GetComponent<Slider>()->value());
        }
    }
    return o;
}

std::unique_ptr<Harness> MakeHarness(const std::filesystem::path& dataDir = {}, std::string clock = "2026-01-01 09:00:00") {
    HarnessOptions options;
    options.assets = FixtureData();
    options.dataDir = dataDir;
    options.clock = std::move(clock);
    options.language = "en";
    return std::make_unique<Harness>(options);
}

TEST(SceneFlow, TheSavedTutorialValueChoosesTheFirstScene) {
    struct Case {
        const char* name;
        float tutorial;   // < 0: no saved record (a first start)
        const char* opens;
    };
    const Case cases[] = {
        {"first start", -1, "teacher"},
        {"battle lesson 3", 3, "teacher"},
        {"tutorial finished", 0, "beingUI"},
        {"menu lessons", 6, "beingUI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = MakeHarness();
        if (c.tutorial >= 0) {
            Date saved;
            saved.newHandTeacherNum = c.tutorial;
            saved.UUID = "player";
            PlayerPrefs::SetString(KeepString::keepStr, DateToJson(saved));
        }
        Observed o = BootTo(*h, c.opens);
        EXPECT_EQ(o.scenes, (std::vector<std::string>{"beginLogo", "beginLoading", c.opens}));
        EXPECT_EQ(SceneManager::History(), o.scenes);
    }
}

TEST(SceneFlow, TheLoadingBarFillsSteadilyForTwoSeconds) {
    auto h = MakeHarness();
    Observed o = BootTo(*h, "teacher");
    ASSERT_EQ(h->ActiveScene(), "teacher");
    // The scenes here load at once; the screen still stays for two seconds of frames.
    EXPECT_GE(o.loadingFrames, 120);
    EXPECT_LE(o.loadingFrames, 123);
    ASSERT_GE(o.bar.size(), 120u);
    EXPECT_FLOAT_EQ(o.bar[60], o.bar[59] + 0.5f / 60.0f);   // half the frame time per frame
    EXPECT_LT(o.bar[110], 1.0f);
    EXPECT_GT(o.bar.back(), 0.99f);   // full in the frame that lets the next scene in
}

TEST(SceneFlow, LaterChangesGoThroughTheLoadingScene) {
    auto h = MakeHarness();
    h->ExpectErrorLine("no scene \"noSuchBattle\"");
    ASSERT_TRUE((BootTo(*h, "teacher"), h->ActiveScene() == "teacher"));
    // Past the tutorial: the menu sends a player whose tutorial is not over back to it.
    GameDate::Instance().date.newHandTeacherNum = 0.0f;
    GameDate::Instance().SaveInfor();
    struct Case {
        const char* sceneName;
        const char* opens;
        float timeScale;   // as the leaving scene left it
    };
    // A battle scene named by the stage table, the menu, a name that no scene has, and a change
    // made while the game was left paused.
    for (Case c : {Case{"snowBattle", "snowBattle", 1}, Case{"beingUI", "beingUI", 1}, Case{"noSuchBattle", "beingUI", 1},
                   Case{"cityBattle", "cityBattle", 0}}) {
        SCOPED_TRACE(c.sceneName);
        Log::ClearHistory();
        Time::timeScale = c.timeScale;
        Sys::Instance().sceneName = c.sceneName;
        SceneManager::LoadScene(1);
        EXPECT_TRUE(h->RunUntilScene("beginLoading", 1.0));
        EXPECT_TRUE(h->RunUntilScene(c.opens, 5.0));
        EXPECT_EQ(Log::HistoryContains("no scene \"noSuchBattle\""), std::string(c.sceneName) == "noSuchBattle");
    }
}

TEST(SceneFlow, TheDayCounterCountsCalendarDaysOnce) {
    TempFolder dir;
    struct Case {
        const char* clock;
        const char* total;   // "dayTotalNumString" afterwards
        const char* logged;  // "" none
    };
    // The counter runs when the boot scene ends, two seconds after each start.
    const Case cases[] = {
        {"2026-01-01 09:00:00", "2026-01-01 09:00:02", "天数打点"},
        {"2026-01-01 21:00:00", "2026-01-01 09:00:02", ""},          // the same day again: nothing new
        {"2026-01-02 10:00:00", "2026-01-02 00:00:00", "天数打点:Day1"},
        {"2026-01-02 23:00:00", "2026-01-02 00:00:00", ""},
        {"2026-01-05 08:00:00", "2026-01-05 00:00:00", "天数打点:Day3"},   // 3 days 23 hours since the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        auto h = MakeHarness(dir.path, c.clock);
        Log::ClearHistory();
        BootTo(*h, "teacher");
        EXPECT_EQ(PlayerPrefs::GetString(KeepString::dayTotalNums), c.total);
        EXPECT_EQ(PlayerPrefs::GetString(KeepString::dayBeginNums), "2026-01-01 09:00:02");
        if (*c.logged) EXPECT_TRUE(Log::HistoryContains(c.logged));
        else EXPECT_FALSE(Log::HistoryContains("天数打点"));
    }
}

}  // namespace
}  // namespace rh
