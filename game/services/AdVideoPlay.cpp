/*
 * Turns a stored reward code into a message on the bus and times the gap between interstitial
 * requests. PlayAdVideo goes straight to PlaySuccess, so adNum must be set before the call. Update
 * adds frame time to adInsTime, which a grant, a counted request and PlayInsTimeToZero each reset,
 * so a reward also pushes back the next interstitial. Awake of the first gate also brings up
 * AdVideoCall on the same object if there is none yet.
 */
#include "game/services/AdVideoPlay.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"
#include "game/services/AdVideoCall.h"

namespace rh {

Ref<AdVideoPlay> AdVideoPlay::instance_;

AdVideoPlay* AdVideoPlay::Instance() {
    if (AdVideoPlay* gate = instance_.get()) return gate;
    GameObject* go = GameObject::Create("AdVideoPlay");
    return go->AddComponent<AdVideoPlay>();   // Awake publishes it
}

void AdVideoPlay::Awake() {
    if (instance_) return;   // a later gate does not replace the first
    instance_ = this;
    DontDestroyOnLoad(gameObject());
    // The service wrapper lives beside the first gate unless a scene placed one already.
    if (!AdVideoCall::Instance()) gameObject()->AddComponent<AdVideoCall>();
}

void AdVideoPlay::Update() { adInsTime += Time::deltaTime; }

void AdVideoPlay::PlayAdVideo() { PlaySuccess(); }

void AdVideoPlay::PlaySuccess() {
    adInsTime = 0.0f;
    // A code without a message posts nothing, yet the spacing has already been reset.
    std::string_view type = msg::RewardCodeMessage(adNum);
    if (!type.empty()) cmessage_center::Post(type);
}

void AdVideoPlay::PlayInsAdVideo() {
    // The comparison is strict: at exactly 120 s, which is also the starting value, a request is
    // refused until Update has added some time.
    if (!(adOpen && adInsTime > kInsSpacing && isGoogle)) return;
    adInsTime = 0.0f;
    if (GameDate::Instance().date.insAdNum != 2) Log::Info("播放插屏");
}

void AdVideoPlay::PlayInsTimeToZero() { adInsTime = 0.0f; }

void AdVideoPlay::AdOpenControl() {
    const std::filesystem::path file = std::filesystem::path(Application::streamingAssetsPath) / "ad.txt";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("{}: cannot be read; advertisements stay {}", file.string(), adOpen ? "on" : "off");
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<bool> on = AdSwitchOf(text);
    if (!on) {
        Log::Warning("{}: no digit at its third character; advertisements stay {}", file.string(), adOpen ? "on" : "off");
        return;
    }
    adOpen = *on;
}

std::optional<bool> AdVideoPlay::AdSwitchOf(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);   // a byte-order mark is not a character
    // The length test comes first, so text[2] is not read past the end: "ab0" gives false, "ab7"
    // true and "ab" nullopt.
    if (text.size() < 3 || text[2] < '0' || text[2] > '9') return std::nullopt;
    return text[2] != '0';
}

}  // namespace rh
