#pragma once
// One bullet of a group: moves along its own forward axis every physics step at `bulletSpeed`.
// Hides itself on the first enemy it touches (normal bullets stop at one enemy).
#include "engine/core/Component.h"

namespace rh {

class BulletSon : public Component {
public:
    float bulletSpeed = 20.0f;   // world units per second

    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rh
