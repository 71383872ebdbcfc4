#include "game/services/AnalyseSDK.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/GameClock.h"
#include "game/core/GameDate.h"

namespace rh {

Ref<AnalyseSDK> AnalyseSDK::instance_;

namespace {

constexpr int kFirstMilestone = 300;     // s of play: "GameTime 5M"
constexpr int kLastMilestone = 2400;     // "GameTime 40M"
constexpr int kMilestoneWindow = 4;      // s after a milestone in which it is still reported

// {"player", <timeKey>, "platform"}: who, when (local time) and on what.
AnalyticsParameters Who(std::string_view timeKey) {
    AnalyticsParameters p = AnalyticsParameters::object();
    p["player"] = GameDate::Instance().GetPlayerName();
    p[std::string(timeKey)] = GameClock::NowText();
    p["platform"] = Application::platform;
    return p;
}

// The same event to service 2 (when it is initialised; it drops events otherwise) and service 1,
// whose parameters carry the dictionary under its items parameter, then `extra`.
void ToBoth(std::string_view eventName, const AnalyticsParameters& dictionary, AnalyticsParameters extra) {
    Analytics& a = Analytics::Get();
    if (a.app.IsInitialized()) a.app.LogAppEvent(eventName, dictionary);
    AnalyticsParameters p = AnalyticsParameters::object();
    p[std::string(GeneralEvents::kItemsParameter)] = dictionary;
    for (auto& [key, value] : extra.items()) p[key] = value;
    a.general.LogEvent(eventName, std::move(p));
}

}  // namespace

AnalyseSDK* AnalyseSDK::Instance() {
    if (AnalyseSDK* sdk = instance_.get()) return sdk;
    GameObject* go = GameObject::Create("AnalyseSDK");
    return go->AddComponent<AnalyseSDK>();   // Awake publishes it
}

void AnalyseSDK::Awake() {
    if (instance_) return;
    instance_ = this;
    DontDestroyOnLoad(gameObject());
    AppEvents& app = Analytics::Get().app;
    if (app.IsInitialized()) {
        app.ActivateApp();
        return;
    }
    app.Initialize([] {
        AppEvents& started = Analytics::Get().app;
        started.ActivateApp();
        started.LogAppEvent(AppEvents::kAppActivatedEvent);
    });
}

void AnalyseSDK::Start() {
    if (instance_.get() == this) InitAllSdks();
}

void AnalyseSDK::InitAllSdks() {
    // 1. Service 1 answers its dependency check on a later frame.
    Ref<AnalyseSDK> self(this);
    Analytics& a = Analytics::Get();
    a.general.CheckAndFixDependencies([self](DependencyStatus status) {
        if (self) self->OnDependencies(status);
    });
    // 2.
    a.custom.Initialize();
    // 3.
    StartCoroutine(PlayTime());
}

void AnalyseSDK::OnDependencies(DependencyStatus status) {
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        Log::Error("analytics: service 1 cannot be used: its dependencies are {}", DependencyStatusName(status));
        return;
    }
    Log::Debug("analytics: service 1 dependencies are available");
    GeneralEvents& general = Analytics::Get().general;
    general.SetCollectionEnabled(true);
    general.SetUserProperty(GeneralEvents::kSignUpMethod, kSignUpMethod);
    general.SetSessionTimeout(kVisitTimeout);
    ready_ = true;
    general.LogEvent(GeneralEvents::kAppOpenEvent, AnalyticsParameters::object());
}

// Every 5 s of game time (a paused battle pauses the count) for the life of the component.
Co AnalyseSDK::PlayTime() {
    co_await NextFrame();
    for (;;) {
        co_await WaitForSeconds(static_cast<float>(kPlayTimeStep));
        AddPlayTime();
    }
}

void AnalyseSDK::AddPlayTime() {
    GameDate& g = GameDate::Instance();
    // Only the first day after the first start counts; a first-start time of 0 or in the future
    // (a clock turned back) counts nothing.
    if (!CountsPlayTime(GameClock::UtcNow().SecondsSinceEpoch() - g.GetTimeSpan())) return;
    g.AddGamePlayTime(kPlayTimeStep);
    const int playTime = g.GetGamePlayTime();
    const std::optional<int> milestone = PlayTimeMilestone(playTime);
    if (!milestone) return;
    if (*milestone == kFirstMilestone) Log::Debug("playTime:{}", playTime);
    SendCustomEvent("GameTime " + std::to_string(*milestone / 60) + "M");
}

std::optional<int> AnalyseSDK::PlayTimeMilestone(int playTime) {
    if (playTime < kFirstMilestone || playTime > kLastMilestone + kMilestoneWindow) return std::nullopt;
    const int n = playTime / kFirstMilestone * kFirstMilestone;
    if (playTime - n > kMilestoneWindow) return std::nullopt;
    return n;
}

void AnalyseSDK::SendCustomEvent(std::string_view eventName) {
    Log::Debug("SendCustomEvent:{}", eventName);
    AnalyticsParameters extra = AnalyticsParameters::object();
    extra["report_source"] = "app_manual";
    ToBoth(eventName, Who("time"), std::move(extra));
}

void AnalyseSDK::SendLevelAchievedEvent(int level) {
    AnalyticsParameters dictionary = Who("times");
    dictionary["level ID"] = level;
    auto report = [&](const std::string& eventName) {
        AnalyticsParameters extra = AnalyticsParameters::object();
        extra["level ID"] = level;
        ToBoth(eventName, dictionary, std::move(extra));
    };
    report("Level Achieved");
    if (level == 3 || level == 5 || level == 10) report("Level Achieved " + std::to_string(level));
}

void AnalyseSDK::SendChapterEvent(std::string_view eventName, int chapter) {
    const std::map<std::string, std::string> parameters = {
        {"ChapterId", std::to_string(chapter)},
        {"player", GameDate::Instance().GetPlayerName()},
        {"AppVersion", Application::version},
    };
    Analytics::Get().custom.SendCustomEvent(eventName, parameters);
}

void AnalyseSDK::GameStart(int chapter) { SendChapterEvent("GameStart", chapter); }

void AnalyseSDK::GameWin(int chapter) {
    SendChapterEvent("GameWin", chapter);
    SendLevelAchievedEvent(chapter);
}

void AnalyseSDK::GameFail(int chapter) { SendChapterEvent("GameFail", chapter); }

}  // namespace rh
