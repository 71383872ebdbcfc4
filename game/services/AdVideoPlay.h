#pragma once
// The reward gate. A feature that offers a bonus stores its reward code in `adNum` and calls
// PlayAdVideo(); the gate grants every request at once, without showing anything, by posting the
// code's message (msg::RewardCodeMessage), which the waiting feature handles on the next bus
// step. The gate also keeps the spacing of full-screen interstitial requests (120 s).
//
// One gate for the whole run: the first one made becomes `Instance` and survives scene loads,
// and starts the ad-mediation service (AdVideoCall) beside it when no scene placed one.
// Instance() makes the gate on a persistent object when no scene has placed one yet, so a feature
// never finds it missing.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"

namespace rh {

class AdVideoPlay : public Component {
public:
    static constexpr float kInsSpacing = 120.0f;   // seconds between counted interstitial requests

    static AdVideoPlay* Instance();

    int adNum = 0;               // reward code of the current request, set by the requesting feature
    float adInsTime = 120.0f;    // seconds since the last granted reward or counted interstitial request
    bool adOpen = true;          // advertisements switched on (see AdOpenControl)
    bool isGoogle = true;        // the store build flag; set on this build

    // Grants the request in `adNum` (PlaySuccess); `adNum` keeps its value.
    void PlayAdVideo();
    void PlaySuccess();
    // An interstitial request (leaving the game-over panel): counts only with advertisements on,
    // on the store build and more than 120 s after the last reward or counted request.
    void PlayInsAdVideo();
    void PlayInsTimeToZero();
    // Reads the switch file "ad.txt" of the streaming assets: its third character, a decimal
    // digit, switches advertisements on (non-zero) or off (0). An unreadable file, or a third
    // character that is missing or not a digit, leaves the switch as it is. For the host; no game
    // code calls it.
    void AdOpenControl();
    // The switch that the text of "ad.txt" holds: its third character (after a byte-order mark),
    // '0' off and any other digit on; nullopt when that character is not a digit.
    static std::optional<bool> AdSwitchOf(std::string_view text);

    void Awake() override;
    void Update() override;

private:
    static Ref<AdVideoPlay> instance_;   // defined in the .cpp, where the type is complete
};

}  // namespace rh
