/*
 * Advances the object in its own space by speed times the step's time: 10 x 0.02 s gives 0.2
 * units.
 */
#include "game/battle/StormLightBulletSon.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace rh {

void StormLightBulletSon::FixedUpdate() { transform()->Translate(Vector3::forward() * (speed * Time::deltaTime), Space::Self); }

}  // namespace rh
