#pragma once
// One bullet of a group: moves along its own forward axis every physics step at `speed`.
// Passes through every enemy on its way (storm).
#include "engine/core/Component.h"

namespace rh {

class StormLightBulletSon : public Component {
public:
    float speed = 10.0f;   // world units per second

    void FixedUpdate() override;
};

}  // namespace rh
