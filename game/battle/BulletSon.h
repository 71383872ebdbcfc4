#pragma once
// One bullet of a group: moves along its own forward axis every physics step at `bulletSpeed`.
// Hides itself on the first enemy it touches (normal bullets stop at one enemy), before the next
// physics step so that the enemy takes the hit (FirstHitBullet).
#include "game/battle/FirstHitBullet.h"

namespace rh {

class BulletSon : public FirstHitBullet {
public:
    float bulletSpeed = 20.0f;   // world units per second

protected:
    float FlightSpeed() const override { return bulletSpeed; }
};

}  // namespace rh
