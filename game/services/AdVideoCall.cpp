/*
 * Runs a load, show and reload cycle for two advertisement formats on top of the shared
 * AdMediation service. Awake claims the single instance and fills in the settings; Start then
 * installs a start-up callback and initialises the service, and that callback sets the listeners
 * of each format and requests its first load. From there the listeners drive the cycle: a failed
 * load schedules LoadAfter, while a failed display or a closed advertisement loads again at once.
 * The listeners hold a Ref to the component and test it before use.
 */
#include "game/services/AdVideoCall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/AdSettings.h"
#include "game/services/AdVideoPlay.h"

namespace rh {

Ref<AdVideoCall> AdVideoCall::instance_;

// The count is capped before the power is taken, so the wait stops growing: interstitials wait 2,
// 4, 8 and 8 s after failures 1 to 4, rewarded ones 2, 4, 8 and 16 s.
float AdVideoCall::RetryDelay(AdFormat format, int failures) {
    const int cap = format == AdFormat::Interstitial ? 3 : 4;
    return std::ldexp(1.0f, std::min(cap, failures));
}

bool AdVideoCall::RewardedAdReady() {
    if (!instance_) AdVideoPlay::Instance();   // the first question starts the service
    return AdMediation::Get().IsReady(AdFormat::Rewarded, rewardedAdUnitId);
}

void AdVideoCall::Awake() {
    if (instance_ && instance_.get() != this) return;
    instance_ = this;
    DontDestroyOnLoad(gameObject());
    // The key alone decides: when it is already present, neither the unit ids nor the service's
    // timings are taken from the file.
    if (serviceKey.empty()) {   // not filled by content: the build's settings
        AdSettings s = LoadAdSettings(AdSettingsPath());
        serviceKey = s.serviceKey;
        interstitialAdUnitId = s.interstitialAdUnitId;
        rewardedAdUnitId = s.rewardedAdUnitId;
        AdMediation& service = AdMediation::Get();
        service.startSeconds = s.startSeconds;
        service.loadSeconds = s.loadSeconds;
        service.fill = s.fill;
    }
}

void AdVideoCall::Start() {
    if (instance_.get() != this) return;
    // 1. Without a key there is no service; the game plays on, as no reward depends on it.
    if (serviceKey.empty()) {
        Log::Error("ads: the ad-mediation service key is empty; advertisements are not started");
        return;
    }
    // 2. Started already (an earlier copy in this engine did it).
    AdMediation& service = AdMediation::Get();
    if (service.IsInitialized()) return;
    // 3. Start-up callback, consent, no creative debugger, start.
    Ref<AdVideoCall> self(this);
    // Registered before Initialize, so that the completion finds a handler.
    service.SetInitializedCallback([self] {
        if (self) self->OnServiceStarted();
    });
    service.SetHasUserConsent(true);
    service.SetCreativeDebuggerEnabled(false);
    service.Initialize();
}

// 4. The service has started: keep one advertisement of each kind loaded.
void AdVideoCall::OnServiceStarted() {
    isMaxInit = true;
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

// `failures` is a pointer to member, so the same lambdas serve either counter and the two formats
// back off independently.
AdListeners AdVideoCall::RetryingListeners(AdFormat format, int AdVideoCall::*failures) {
    Ref<AdVideoCall> self(this);
    AdListeners l;
    l.loaded = [self, failures](const std::string&) {
        if (self) self.get()->*failures = 0;
    };
    l.loadFailed = [self, format, failures](const std::string&, const std::string&) {
        if (!self) return;
        int& n = self.get()->*failures;
        // Counted before the delay is computed, so the first failure gives n = 1 and a wait of 2
        // s, not 1 s.
        n += 1;
        self->StartCoroutine(self->LoadAfter(format, RetryDelay(format, n)));
    };
    return l;
}

void AdVideoCall::InitializeInterstitialAds() {
    Ref<AdVideoCall> self(this);
    AdListeners l = RetryingListeners(AdFormat::Interstitial, &AdVideoCall::retryAttempt);
    l.displayFailed = [self](const std::string&, const std::string&) {
        if (self) self->LoadInterstitial();
    };
    l.hidden = [self](const std::string&) {
        if (self) self->LoadInterstitial();
    };
    // The listeners go in before the first load, so its outcome is not missed.
    AdMediation::Get().SetListeners(AdFormat::Interstitial, std::move(l));
    LoadInterstitial();
}

void AdVideoCall::InitializeRewardedAds() {
    Ref<AdVideoCall> self(this);
    AdListeners l = RetryingListeners(AdFormat::Rewarded, &AdVideoCall::retryAttempt2);
    auto reload = [self](const std::string&) {
        if (self) self->LoadRewardedAd();
    };
    // `reload` takes one argument and displayFailed passes two, so this wrapper drops the second.
    l.displayFailed = [reload](const std::string& unit, const std::string&) { reload(unit); };
    l.clicked = reload;
    l.hidden = reload;
    AdMediation::Get().SetListeners(AdFormat::Rewarded, std::move(l));
    LoadRewardedAd();
}

void AdVideoCall::LoadInterstitial() { AdMediation::Get().Load(AdFormat::Interstitial, interstitialAdUnitId); }

void AdVideoCall::LoadRewardedAd() { AdMediation::Get().Load(AdFormat::Rewarded, rewardedAdUnitId); }

// Load failures wait on real time: a paused battle does not hold up the advertisements.
Co AdVideoCall::LoadAfter(AdFormat format, float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    if (format == AdFormat::Interstitial) LoadInterstitial();
    else LoadRewardedAd();
}

void AdVideoCall::ShowInsAd() {
    AdMediation& service = AdMediation::Get();
    // Without a ready advertisement the request is dropped, not queued for the next load.
    if (service.IsReady(AdFormat::Interstitial, interstitialAdUnitId))
        service.Show(AdFormat::Interstitial, interstitialAdUnitId);
}

}  // namespace rh
