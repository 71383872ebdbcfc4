#pragma once
// The ape boss's missile as it comes down on the hero or a partner: every time the effect is
// shown its animation "kingMissile" plays from the start.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace rh {

class KingMissile : public Component {
public:
    Ref<Animator> Anim;   // state "kingMissile" (template)

    void OnEnable() override;
};

}  // namespace rh
