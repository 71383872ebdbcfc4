#pragma once
// The grenade's damaging volume follows its animation: the events of "move" switch the child
// `range` on as the blast starts ("blast") and off a quarter in ("blastEnd"), so that the enemies
// inside it when it appears are hit once. The volume is off whenever the grenade is shown anew.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace rh {

class GrenadeBlast : public Component {
public:
    Ref<Animator> anim;       // carries the events "blast" and "blastEnd" (template)
    Ref<GameObject> range;    // the trigger volume tagged as a flame (template)

    void Awake() override;
    void OnEnable() override;

private:
    void Show(bool on);
};

}  // namespace rh
