#pragma once
// What the shop's three panels share besides their claim state: the click sound, the reward
// request through the gate, the burst of coins or grenades from where a payout was made, and the
// turning ring behind a reward.
#include <string>
#include <string_view>

namespace rh {
class Transform;
}

namespace rh::shop {

// The button click, when the sound front end is there.
void ClickSound();
// Asks the reward gate for `code`; its message follows on the next bus step.
void RequestReward(int code);
// Posts `type` ("CoinFlyEffect" or "HandboomEffect") with m_pos = the position of `from`
// (the origin when there is none).
void PostBurst(std::string_view type, const Transform* from);
// Turns `ring` by `degreesPerSecond` x `seconds` about its facing axis.
void Turn(Transform* ring, float degreesPerSecond, float seconds);
// "mm:ss" (two digits each, "{0:D2}:{1:D2}") of `seconds` (>= 0): 299 is "04:59".
std::string Countdown(int seconds);

}  // namespace rh::shop
