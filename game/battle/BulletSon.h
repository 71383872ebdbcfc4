#pragma once
// One bullet of a group: moves along its own forward axis every physics step at `bulletSpeed`.
// Hides itself on the first enemy it touches (normal bullets stop at one enemy).
//
// The bullet hides at the start of the next physics step (or in this frame's Update, whichever
// comes first), not inside its own trigger call: deactivating a collider there would end the pair
// before the enemy heard of it, and the hit would be lost.
#include "engine/core/Component.h"

namespace rh {

class BulletSon : public Component {
public:
    float bulletSpeed = 20.0f;   // world units per second

    void OnEnable() override { hit_ = false; }
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool hit_ = false;   // touched an enemy this step; hides before the next one
};

}  // namespace rh
