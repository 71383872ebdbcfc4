/*
 * Gathers forces between fixed steps and turns them into motion once per step. AddForce sums into
 * two accumulators, one scaled by the step time and one applied whole; Integrate folds both into
 * velocity and clears them before it moves the transform. A pending MovePosition target replaces
 * that move for one step. Enabling registers the body with the physics world, whose step calls
 * Integrate, and disabling drops what is pending.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace rh {

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    // With a mass of zero or less, Force and Impulse add nothing.
    float invMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force: acceleration_ += force * invMass; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: velocityChange_ += force * invMass; break;
        case ForceMode::VelocityChange: velocityChange_ += force; break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    moveTarget_ = p;
    hasMoveTarget_ = true;
}

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(this); }

void Rigidbody::OnDisable() {
    acceleration_ = velocityChange_ = Vector3::zero();
    hasMoveTarget_ = false;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(this);
}

void Rigidbody::Integrate(float dt, const Vector3& gravity, uint32_t e) {
    if (isKinematic) {
        acceleration_ = velocityChange_ = Vector3::zero();
    } else {
        Vector3 a = acceleration_;
        if (useGravity) a += gravity;
        velocity += a * dt + velocityChange_;
        acceleration_ = velocityChange_ = Vector3::zero();
        // The clamp lets strong drag stop the body instead of reversing it: drag 60 at dt 0.02
        // gives 1 - 1.2, taken as 0.
        if (drag > 0.0f) velocity *= std::max(0.0f, 1.0f - drag * dt);
    }
    TransformPool& pool = TransformPool::Get();
    if (hasMoveTarget_) {
        hasMoveTarget_ = false;
        pool.owner(e)->SetPosition(moveTarget_);
    } else if (!isKinematic && (velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f)) {
        if (pool.flags(e) & TransformPool::kHasParent) {
            Transform* t = pool.owner(e);
            t->SetPosition(t->position() + velocity * dt);
        } else {   // the same, without the world cache
            pool.SetLocalPosition(e, pool.localPosition(e) + velocity * dt);
        }
    }
}

}  // namespace rh
