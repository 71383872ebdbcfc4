#pragma once
// The drop-in helicopter that opens every battle: it flies in from one side, lowers the hero to
// the centre of the battlefield, flies out on the other side and destroys itself. The battle
// controller carries the hero model at the hanging point (heroPositon / heroRotation) until it
// touches down.
//
// Timeline after the approach (which ends within 1 unit of midPos): "move" on the rig; 0.7 s
// later the rig turns to (0, 90, 0) and "技能动画" is posted; 1 s later "英雄落下" (m_int 3);
// 2 s later "back" and the flight out.
#include "engine/anim/Animator.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rh {

class Helicopter : public Component {
public:
    static constexpr float kPropellerSpeed = 800.0f;   // degrees per second about its facing axis
    static constexpr float kApproachRate = 1.5f;       // share of the remaining way per second in
    static constexpr float kLeaveRate = 1.0f;          // ... and out

    // The hanging point in world space, copied at the end of every frame while a helicopter flies.
    static inline Vector3 heroPositon;
    static inline Quaternion heroRotation;

    Ref<Transform> helicopyterFather;   // the body that moves (template)
    Ref<Transform> propeller;           // the rotor (template)
    Ref<Animator> landAnim;             // the lowering rig: triggers "move" (lower) and "back" (raise)
    Ref<Transform> heroMoveBone;        // where the hero hangs on the rig (template)

    Vector3 beginPos[2] = {{40, 15, 0}, {-40, 15, 0}};           // local start positions by side
    Vector3 helicopyterAngle[2] = {{0, 0, 0}, {0, 180, 0}};      // body rotations by side
    Vector3 endPoses[2] = {{-40, 15, 0}, {40, 15, 0}};           // exits: the opposite side
    Vector3 midPos{0, 15, 0};                                     // above the hero
    Vector3 endPos;                                               // the chosen exit

    void Start() override;
    void Update() override;       // the rotor
    void LateUpdate() override;   // the hanging point, once everything has moved this frame

private:
    Co Flight();
};

}  // namespace rh
