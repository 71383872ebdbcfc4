#pragma once
// Jitters the battle camera's viewport when a boss missile lands ("friendShake"): for 1 s the
// view jumps 30 times a second to a random offset of up to 0.8 % of the screen, then returns
// to the full screen (0, 0, 1, 1). Independent of FightCamera's shakes; both may run at once.
// A player who turned the jitter off (PlayerSettings::viewJitter) sees the view stay still.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "game/core/IMessage.h"

namespace rh {

class ScreenShake : public Component, public IMessage {
public:
    // Rest values, restored after every shake.
    static constexpr float kShakeTime = 1.0f;
    static constexpr float kFps = 30.0f;
    static constexpr float kFrameTime = 0.03f;
    static constexpr float kShakeDelta = 0.008f;

    Ref<Camera> cam;                  // the camera whose viewport moves (scene)
    bool isshakeCamera = false;       // a jitter runs
    float shakeTime = kShakeTime;     // seconds of jitter left
    float fps = kFps;                 // jitter steps per second, > 0
    float frameTime = kFrameTime;     // seconds since the last step
    float shakeDelta = kShakeDelta;   // largest viewport offset, share of the screen

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    void Restore();
    bool registered_ = false;
};

}  // namespace rh
