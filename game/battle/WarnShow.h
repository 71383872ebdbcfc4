#pragma once
// The overheat sign over the hero's head: always turned like the main camera (a billboard),
// shown while the gun's gauge Sys::redGunNum is at 100 or more. Part of the head display
// "UI/headShow" that the battle controller places at the world origin, where the hero stands.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace rh {

class WarnShow : public Component {
public:
    static constexpr float kHot = 100.0f;   // gauge value from which the sign shows

    Ref<GameObject> show;   // the sign (template; hidden at first)
    bool isShow = false;    // the state last set on `show`

    void Update() override;
};

}  // namespace rh
