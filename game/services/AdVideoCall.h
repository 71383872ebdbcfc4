#pragma once
// Starts the ad-mediation service (AdMediation) and keeps one interstitial and one rewarded
// advertisement loaded, retrying failed loads with a growing wait. One for the whole run: the
// first copy that starts becomes `Instance` and survives scene loads; later copies stay inert.
//
// The key and the two ad unit ids are build settings from "ads.json" in the streaming assets
// (AdSettings.h), read when the component wakes unless content has already filled them.
#include <string>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "game/services/AdMediation.h"

namespace rh {

class AdVideoCall : public Component {
public:
    static AdVideoCall* Instance() { return instance_.get(); }

    std::string serviceKey;                       // empty: the service is not started
    std::string interstitialAdUnitId;
    static inline std::string rewardedAdUnitId;   // the merge board asks whether it is ready
    int retryAttempt = 0;                         // failed interstitial loads in a row
    int retryAttempt2 = 0;                        // failed rewarded loads in a row
    bool isMaxInit = false;                       // the service has finished starting

    // The question game logic asks: is a rewarded advertisement ready for `rewardedAdUnitId`?
    // Asked before any service was placed, it starts one (and answers false until it loaded).
    static bool RewardedAdReady();
    // Shows the loaded interstitial if there is one (no game code calls it).
    void ShowInsAd();

    // Seconds to wait before loading again after `failures` failed loads in a row:
    // 2^min(cap, failures), the cap being 3 for interstitials and 4 for rewarded ones.
    static float RetryDelay(AdFormat format, int failures);

    void Awake() override;
    void Start() override;

private:
    void OnServiceStarted();
    // The listeners both kinds share: a load resets the count of failures in a row, a failure
    // counts and loads again after RetryDelay.
    AdListeners RetryingListeners(AdFormat format, int AdVideoCall::*failures);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    Co LoadAfter(AdFormat format, float seconds);

    static Ref<AdVideoCall> instance_;   // defined in the .cpp, where the type is complete
};

}  // namespace rh
