#pragma once
// The overheat sign over the hero's head: always turned like the main camera (a billboard),
// shown while the gun's gauge Sys::redGunNum is at 100 or more. Part of the head display
// "UI/headShow" that the battle controller places at the world origin, where the hero stands.
//
// The controller puts the display under the shared effect parent, which outlives every scene,
// and nothing takes it back; so the display removes itself once the scene it was shown in has
// been replaced, instead of piling up over the menu and the following battles.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace rh {

class WarnShow : public Component {
public:
    static constexpr float kHot = 100.0f;   // gauge value from which the sign shows

    Ref<GameObject> show;   // the sign (template; hidden at first)
    bool isShow = false;    // the state last set on `show`

    void Start() override;
    void Update() override;

private:
    uint64_t scene_ = 0;    // scenes activated so far when it started
};

}  // namespace rh
