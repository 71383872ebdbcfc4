/*
 * Small stateless helpers that join the shop panels to the click sound, the reward gate and the
 * message bus, and format or animate what they show.
 */
#include "game/shop/ShopFx.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "game/core/AudioManager.h"
#include "game/core/cmessage_center.h"
#include "game/services/AdVideoPlay.h"

namespace rh::shop {

void ClickSound() {
    if (AudioManager* a = AudioManager::Instance) a->ClickButtonMusic();
}

void RequestReward(int code) {
    AdVideoPlay* gate = AdVideoPlay::Instance();
    // PlayAdVideo takes no argument, so the code has to be in adNum before the call.
    gate->adNum = code;
    gate->PlayAdVideo();
}

void PostBurst(std::string_view type, const Transform* from) {
    auto burst = std::make_shared<s_message>(type);
    if (from) burst->m_pos = from->position();
    cmessage_center::Post(burst);
}

void Turn(Transform* ring, float degreesPerSecond, float seconds) {
    if (ring) ring->Rotate(Vector3(0.0f, 0.0f, degreesPerSecond * seconds));
}

// Minutes are not wrapped into hours: 3661 gives "61:01".
std::string Countdown(int seconds) { return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60); }

}  // namespace rh::shop
