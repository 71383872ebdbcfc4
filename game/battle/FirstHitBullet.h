#pragma once
// The flight shared by the bullets that stop at the first enemy they touch (BulletSon,
// LightingBulletSon): the bullet moves along its own forward axis every physics step and hides
// once it has touched an enemy ("enemy" or "enemy2").
//
// The bullet hides at the start of the next physics step (or in this frame's Update, whichever
// comes first), not inside its own trigger call: deactivating a collider there would end the pair
// before the enemy heard of it, and the hit would be lost.
#include "engine/core/Component.h"

namespace rh {

class FirstHitBullet : public Component {
public:
    void OnEnable() override { hit_ = false; }
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

protected:
    virtual float FlightSpeed() const = 0;   // world units per second
    // Once, on the first enemy touched (the bullet hides before the next step).
    virtual void OnFirstHit() {}

private:
    bool hit_ = false;   // touched an enemy this step; hides before the next one
};

}  // namespace rh
