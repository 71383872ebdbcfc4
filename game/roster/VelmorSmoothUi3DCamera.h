#pragma once
// Turns a displayed hero or partner model while the player drags a finger across its view: on
// "BeginShowModel" (hero view) or "BeginShowFriendModel" (partner view) it notes where the finger
// is and how the model faces, and every physics step until the matching end message the model's
// yaw follows the finger's travel, `changeX` degrees per canvas unit (to the right turns left).
// A hero view ignores the partner messages and a partner view the hero ones.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/core/IMessage.h"

namespace rh {

class VelmorSmoothUi3DCamera : public Component, public IMessage {
public:
    // ---- scene layout ----
    Ref<Transform> player;       // the model to turn
    bool isHero = true;          // false: the partner view
    float changeX = 0.2f;        // degrees of yaw per canvas unit of finger travel

    // ---- its own ----
    bool BeginMove = false;      // turning in progress
    float nowX = 0.0f;           // finger x (canvas units) when the turning began
    float playerY = 0.0f;        // model yaw (degrees) when the turning began
    float changeNowx = 0.0f;     // finger travel so far (canvas units)

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void message(const s_message& message) override;

    // The pointer's x in canvas units of the 1080-wide reference screen.
    static float PointerX();

private:
    bool registered_ = false;
};

}  // namespace rh
