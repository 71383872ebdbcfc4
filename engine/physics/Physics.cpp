/*
 * Forwards static calls to the PhysicsWorld service of the running engine and keeps no state here,
 * so settings last as long as that world does.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace rh {

// The collider stays null in a fresh hit that no ray has filled.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore); }
// A layer outside 0..31 gives false, as if the pair interacts.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // A miss leaves `hit` untouched, so a reused one still names its earlier collider; go by the
    // return value.
    return PhysicsWorld::Get().Raycast(ray, hit, maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // The world appends to `out` without clearing it.
    PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, q, out);
    return out;
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
// Matters only to queries passing UseGlobal.
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }
Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity; }
// Bodies get the new value at the next physics step.
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().gravity = g; }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
void Physics::SyncLayers() { PhysicsWorld::Get().SyncLayers(); }

}  // namespace rh
