// The physics world as a whole: its making, settings, the order of the step's phases, the first
// phase (bodies move) and the queries of Physics.h. The other phases are in PhysicsRegistration
// (shapes), PhysicsGrid (broad phase), PhysicsNarrowPhase, PhysicsPairSort and PhysicsEvents.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSlotData.h"
#include "engine/physics/Rigidbody.h"

namespace rh {

using namespace physics;

PhysicsWorld::PhysicsWorld() {
    // Every bit starts set, so each layer meets every layer, itself included, until
    // IgnoreLayerCollision clears a pair.
    std::fill(std::begin(interacts_), std::end(interacts_), ~0u);
    Engine::Get().AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Current() may be null while the engine goes away, and then there is nothing to be removed
    // from.
    if (Engine* e = Engine::Current()) e->RemoveSystem(this);
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetCellSize(float units) {
    // Written as !(units > 0) so that NaN is refused too; infinity needs the second test. The
    // previous size stays in force.
    if (!(units > 0.0f) || !std::isfinite(units)) {
        Log::Error("Physics: cell size {} ignored; it must be a positive number of world units", units);
        return;
    }
    cellSize_ = units;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Error("IgnoreLayerCollision({}, {}): layers are 0 to {}", a, b, kLayerCount - 1);
        return;
    }
    // Both rows change together to keep the table symmetric, so a lookup gives the same answer for
    // (a, b) and (b, a).
    if (ignore) {
        interacts_[a] &= ~(1u << b);
        interacts_[b] &= ~(1u << a);
    } else {
        interacts_[a] |= 1u << b;
        interacts_[b] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (interacts_[a] & (1u << b)) == 0;
}

// ---- the step ----

// The phases of PhysicsWorld.h, in order; each lives in the file named after it.
void PhysicsWorld::PhysicsStep() {
    // Bodies move before RefreshMoved, so their colliders are tested at this step's positions
    // rather than the last one's.
    Integrate(Time::fixedDeltaTime);   // 1. bodies (here)
    RefreshMoved();                    // 2. shapes (PhysicsRegistration.cpp)
    SortMembers();
    PlanPairs();                       // 3. broad phase (PhysicsGrid.cpp)
    BuildGrids();
    FindPairs();                       // 4. narrow phase (PhysicsNarrowPhase.cpp)
    SortPairs();                       // 5. events (PhysicsPairSort.cpp, PhysicsEvents.cpp)
    DispatchEvents();
}

void PhysicsWorld::Integrate(float dt) {
    // bodyEntries_ runs parallel to bodies_, so one index must name the same body in both.
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Integrate(dt, gravity, bodyEntries_[i]);
}

// ---- queries ----

void PhysicsWorld::SyncTransforms() { RefreshMoved(); }

bool PhysicsWorld::QueryAccepts(uint32_t s, int layerMask, QueryTriggerInteraction q) const {
    if (!Alive(s) || !Valid(s)) return false;
    // The shift binds tighter than the &, and the cast keeps layer 31 clear of the sign bit. A
    // mask of 5 (layers 0 and 2) accepts layer 2, as 5 >> 2 is 1, and refuses layer 1, as 5 >> 1
    // is 2.
    if (!(static_cast<uint32_t>(layerMask) >> slots_[s].layer & 1u)) return false;
    if (KindOf(s) & kTriggerKind) {
        const bool hitTriggers = q == QueryTriggerInteraction::Collide ||
                                 (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
        if (!hitTriggers) return false;
    }
    return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction q) {
    const Ray r(ray.origin, ray.direction);   // the direction may have been set without normalising
    // The negated test also turns away a NaN distance. On a false return hit is left as the caller
    // passed it.
    if (r.direction.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    // Picks up transforms changed since the last step, which would otherwise be tested at their
    // old place.
    SyncTransforms();
    bool found = false;
    float best = maxDistance;
    const uint32_t n = static_cast<uint32_t>(slots_.size());
    for (uint32_t s = 0; s < n; ++s) {
        if (!QueryAccepts(s, layerMask, q)) continue;
        float d;
        Vector3 normal;
        // best is both the range given to the shape test and the distance to beat. With
        // maxDistance 10 and hits at 7, 7 and 4 in slot order, the first 7 is taken, the second is
        // not nearer and the 4 replaces it. Until something is found, a hit at exactly maxDistance
        // still counts.
        if (RaycastShape(ShapeOf(s), r, best, d, normal) && (!found || d < best)) {
            found = true;
            best = d;
            hit.distance = d;
            hit.point = r.GetPoint(d);
            hit.normal = normal;
            hit.collider = heads_[s].collider;
        }
    }
    return found;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q,
                                 std::vector<Collider*>& out) {
    // Matches are appended in slot order and out is not cleared, so a caller that reuses the
    // vector must empty it first.
    SyncTransforms();
    const ShapeData probe = MakeSphere(center, radius);
    const uint32_t n = static_cast<uint32_t>(slots_.size());
    for (uint32_t s = 0; s < n; ++s)
        if (QueryAccepts(s, layerMask, q) && ShapesOverlap(probe, ShapeOf(s))) out.push_back(heads_[s].collider);
}

}  // namespace rh
