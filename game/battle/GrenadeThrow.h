#pragma once
// The partners' grenade in flight: set off at once in the thrower's hand (HandBoomControl), it
// flies along the hand's facing for the first kFlight of its animation "move", in an arc kThrow
// units long, and blasts where it lands. The event "land" hides the flying grenade, plays the
// blast and switches the damaging volume `range` (placed kThrow ahead) on; "landEnd" switches it
// off, so that the enemies inside it as it appears are hit once. Everything is off whenever the
// grenade is shown anew.
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace rh {

class GrenadeThrow : public Component {
public:
    static constexpr float kThrow = 6.5f;        // units ahead of the hand where it lands
    static constexpr float kFlight = 0.45f;      // share of "move" (1 s) in the air
    static constexpr float kBlastTime = 0.15f;   // share of "move" the damaging volume exists
    static constexpr float kArcHeight = 2.5f;    // top of the arc above the hand

    Ref<Animator> anim;               // "move" with the events "land" and "landEnd" (template)
    Ref<Transform> flying;            // the grenade in the air (template)
    Ref<ParticleSystem> landBlast;    // the blast where it lands (template)
    Ref<GameObject> range;            // the damaging volume, tagged as a flame (template)

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;       // the flying grenade where the animation has got to
};

}  // namespace rh
