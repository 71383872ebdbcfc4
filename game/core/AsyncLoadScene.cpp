#include "game/core/AsyncLoadScene.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"
#include "game/core/Globe.h"
#include "game/core/KeepString.h"
#include "game/core/SceneFlow.h"
#include "game/core/Sys.h"

namespace rh {

namespace {
constexpr int kHighLoadingPriority = 4;   // the engine's "high" background-loading priority
}

void AsyncLoadScene::Awake() { Log::SetEnabled(false); }

void AsyncLoadScene::Start() {
    Time::timeScale = 1.0f;
    Application::targetFrameRate = 60;

    // Reading the record makes the save holder (and, on a first run, the new record).
    Sys& sys = Sys::Instance();
    sys.sceneName = std::string(flow::kMenuScene);
    const float tutorial = GameDate::Instance().date.newHandTeacherNum;
    if (tutorial > 0.0f && tutorial < 6.0f) sys.sceneName = std::string(flow::kTutorialScene);

    Globe::nextSceneName = "beginLoading";
    Application::backgroundLoadingPriority = kHighLoadingPriority;
    if (SceneManager::GetActiveScene().name() == "beginLogo") {
        operation = SceneManager::LoadSceneAsync(Globe::nextSceneName);
        operation->allowSceneActivation = false;
        progress = 0.0f;
        StartCoroutine(Load());
    }
}

Co AsyncLoadScene::Load() {
    // Every frame: hold the activation, advance the shown progress by half the frame time, and
    // let the scene in once it is loaded and the progress has reached 1 (two seconds at least).
    do {
        co_await NextFrame();
    } while (!flow::AdvanceHeldLoad(*operation, progress, Time::deltaTime));
}

void AsyncLoadScene::OnDestroy() { DayCounter(); }

void AsyncLoadScene::DayCounter() {
    const std::string total(KeepString::dayTotalNums);
    const std::string begin(KeepString::dayBeginNums);
    const DateTime now = GameClock::Now();
    if (!PlayerPrefs::HasKey(total)) {
        PlayerPrefs::SetString(total, FormatDateTime(now));
        PlayerPrefs::SetString(begin, FormatDateTime(now));
        Log::Info("天数打点");
        return;
    }
    std::optional<DateTime> last = ParseDateTime(PlayerPrefs::GetString(total));
    if (!last) {
        Log::Warning("day counter: \"{}\" does not hold a date-time; left as it is", total);
        return;
    }
    if (WholeDaysBetween(*last, now) < 1) return;
    PlayerPrefs::SetString(total, GameClock::TodayText());
    std::optional<DateTime> first = ParseDateTime(PlayerPrefs::GetString(begin));
    Log::Info("天数打点:Day{}", first ? WholeDaysBetween(*first, now) : 0);
}

}  // namespace rh
