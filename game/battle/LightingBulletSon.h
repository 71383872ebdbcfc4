#pragma once
// One bullet of a group: moves along its own forward axis every physics step at `speed`.
// Hides itself on the first enemy it touches; while the hero's gun is the lightning gun it first
// posts "lighting" at its position, which starts a chain between the enemies near it (a partner's
// lightning bullet in a battle whose hero fires another kind only hides itself). Like BulletSon
// it hides before the next physics step, so the enemy it touched takes the hit (FirstHitBullet).
#include "game/battle/FirstHitBullet.h"

namespace rh {

class LightingBulletSon : public FirstHitBullet {
public:
    float speed = 30.0f;   // world units per second

protected:
    float FlightSpeed() const override { return speed; }
    void OnFirstHit() override;
};

}  // namespace rh
