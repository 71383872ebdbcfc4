#pragma once
// A boss missile coming down from the sky onto the place it was shown, in the time between its
// appearing and the blast on the hero (Player::MissileHit waits kFallSeconds between the two).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rh {

class MissileFall : public Component {
public:
    static constexpr float kFallSeconds = 0.4f;   // from the sky to the ground
    static constexpr float kFromHeight = 14.0f;   // local height it starts at
    static constexpr float kToHeight = 0.6f;      // local height it ends at, its nose on the ground

    Ref<Transform> missile;   // the falling body (template)

    void OnEnable() override;
};

}  // namespace rh
