/*
 * Ties a collider's settings to the physics world. Setters store the value first and then notify
 * the world, while world-space shapes are computed from the transform on each call.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace rh {

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // An unregistered collider has nothing to renew in the world.
    if (slot_ >= 0)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->ShapeChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (slot_ >= 0)
        if (PhysicsWorld* w = PhysicsWorld::Find()) return w->BodyOf(this);
    // Without a registered slot, the body is looked up from the transform instead.
    return PhysicsWorld::FindBodyFor(transform());
}

LocalShape Collider::localShape() const {
    LocalShape l;
    l.center = center_;
    l.trigger = isTrigger_;
    return l;
}

ShapeData Collider::WorldShape() const { return WorldShapeOf(*transform(), localShape()); }

Bounds Collider::bounds() const {
    ShapeData s = WorldShape();
    Bounds b;
    b.center = s.center;
    b.extents = s.extents;
    return b;
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(this); }

void Collider::OnDisable() {
    // Find may answer null, and then there is nothing to leave.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(this);
}

}  // namespace rh
