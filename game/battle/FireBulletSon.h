#pragma once
// One bullet of a group: moves along its own forward axis every physics step at `speed`.
// Passes through every enemy on its way (flame).
#include "engine/core/Component.h"

namespace rh {

class FireBulletSon : public Component {
public:
    float speed = 30.0f;   // world units per second

    void FixedUpdate() override;
};

}  // namespace rh
