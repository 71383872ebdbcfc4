#include "game/battle/ScreenShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/Messages.h"
#include "game/core/PlayerSettings.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {
constexpr Rect kFullScreen{0, 0, 1, 1};
}

void ScreenShake::Start() {
    RegisterHandler(this);
    registered_ = true;
}

void ScreenShake::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void ScreenShake::message(const s_message& message) {
    // The player may keep the view still (PlayerSettings).
    if (message.m_type == msg::kFriendShake && gameObject()->activeInHierarchy() && PlayerSettings::Get().viewJitter()) isshakeCamera = true;
}

void ScreenShake::Update() {
    Camera* camera = cam;
    if (isshakeCamera && shakeTime > 0.0f) {
        // 1. Count the jitter down; step to a new offset 30 times a second.
        shakeTime -= Time::deltaTime;
        if (shakeTime > 0.0f) {
            frameTime += Time::deltaTime;
            if (frameTime > 1.0f / fps) {
                frameTime = 0.0f;
                const float u = Random::value(), v = Random::value();
                // With u and v in 0..1 each offset stays within shakeDelta either way: u = 0.75
                // gives +0.5 x shakeDelta, u = 0 gives -shakeDelta.
                if (camera) camera->rect = Rect(shakeDelta * (2 * u - 1), shakeDelta * (2 * v - 1), 1, 1);
            }
            return;
        }
        Restore();   // 2. the time ran out
    } else if (camera && camera->rect != kFullScreen) {
        Restore();   // 2. no jitter runs, yet the view is off
    }
}

void ScreenShake::Restore() {
    if (Camera* camera = cam) camera->rect = kFullScreen;
    isshakeCamera = false;
    // The refill arms the next shake, since Update jitters only while shakeTime is above zero.
    shakeTime = kShakeTime;
    fps = kFps;
    frameTime = kFrameTime;
    shakeDelta = kShakeDelta;
}

}  // namespace rh
