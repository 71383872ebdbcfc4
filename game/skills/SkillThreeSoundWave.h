#pragma once
// The sound wave (skill 2, "skill/skillThreeSoundWave"), also the free push-back of a revive.
// Shown, it starts from the radius its template gave its sphere and grows towards the skill's
// pushRage at 30 units per second (until within 0.4 of it), its ring drawn at twice the radius;
// every enemy ("enemy", "enemy2", "boss") the sphere touches is put on the wave front, on the
// line from the hero through it, so the wave shoves the crowd out with it. It holds 1 s, posts
// "技能结束" and returns to the pool.
#include "engine/anim/ParticleSystem.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

namespace rh {

class Collider;

class SkillThreeSoundWave : public Component {
public:
    static constexpr float kGrowth = 30.0f;     // radius units per second
    static constexpr float kShortOf = 0.4f;     // it stops growing this close to its final radius
    static constexpr float kHold = 1.0f;        // s at full size

    Ref<ParticleSystem> soundWaveEffect;   // (template)
    Ref<SphereCollider> skillRange;        // the wave front (template; its radius is the start)
    Ref<Transform> child;                  // the ring, drawn at scale 2 x radius (template)
    float waveDistance = 5.0f;             // the final radius

    void Awake() override;
    void OnEnable() override;
    void OnTriggerStay(Collider& other) override;

private:
    Co Grow();
    void SetRadius(float r);
    float startRadius_ = 0.0f;   // the template's radius
};

}  // namespace rh
