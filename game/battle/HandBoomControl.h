#pragma once
// A hand grenade, thrown by partners (pool key "handboom") and the grenade barrage (a key of its
// own, so that neither is handed the other's copy: `keepStr`). It goes off where it is placed:
// the blast effect plays, the mesh disappears, the animation "move" carries the blast (and the
// damaging volume), and 1 s later the grenade returns to the pool. Like a bullet group it
// carries its damage as its object name, set by whoever throws it.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace rh {

class HandBoomControl : public Component {
public:
    static constexpr float kLife = 1.0f;   // s from the blast to the pool

    Ref<ParticleSystem> boomEffect;   // the blast (template)
    Ref<Animator> boomAnim;           // state "move": the blast's course (template)
    Ref<GameObject> handBoomModel;    // the grenade's visible mesh (template)
    std::string keepStr = "handboom"; // the pool key it returns under (template)

    // Both set the grenade off at once; the position is not used (it explodes where it is).
    void BeginJump(const Vector3& endPos);
    void EndPos();

    void OnEnable() override;

private:
    Co Fade();
};

}  // namespace rh
