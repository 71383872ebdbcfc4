#pragma once
// The ape boss's missile as it comes down on the hero or a partner: every time the effect is
// shown its animation "kingMissile" plays from the start, and the missile's body streaks down
// with it, nose first, from high up off to one side onto the place the effect was put. The blast
// follows when the fall is over (Player and FriendControl wait kFallSeconds for it).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rh {

class KingMissile : public Component {
public:
    static constexpr float kFallSeconds = 0.4f;           // the length of "kingMissile": sky to ground
    static constexpr Vector3 kFrom{4.0f, 18.0f, 7.0f};    // local start of the body, up in the sky
    static constexpr Vector3 kTo{0.0f, 0.6f, 0.0f};       // local end, its nose on the ground

    Ref<Animator> Anim;       // state "kingMissile" (template)
    Ref<Transform> missile;   // the falling body, nose along its local -y (template)

    void OnEnable() override;
    void LateUpdate() override;   // the body where the animation has got to (accelerating)
};

}  // namespace rh
