#pragma once
// How the physics world's flat arrays describe a registered collider, and the small helpers that
// its files (PhysicsRegistration, PhysicsGrid, PhysicsNarrowPhase, PhysicsEvents, ...) share.
// For those files only.
//
// Invariants: a member's kind is rewritten by every refresh of its slot (Refresh); kRoot holds
// exactly while the collider is a sphere without offset on a root object, and then its centre
// is its transform's local position in the transform pool, not centre_. A slot's Head::state
// carries kRegistered from registration to release.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/TransformPool.h"
#include "engine/physics/PhysicsWorld.h"

namespace rh::physics {

// Bits of PhysicsWorld::Members::kind.
constexpr uint8_t kTriggerKind = 1, kBoxKind = 2;
constexpr uint8_t kInvalidKind = 4;                // a box whose shape is not finite: it meets nothing
// A sphere without offset on a root object: its centre is its transform's local position, read
// from the transform pool (centre_ is not kept for it).
constexpr uint8_t kRootKind = 8;
// Bits of PhysicsWorld::Head::state: registered, and which events some receiver of the slot
// overrides the hook of (kHearsEnter << event kind: the Component::kTrigger bits shifted down);
// above them the epoch of the slot's last check of receivers.
constexpr uint32_t kRegistered = 1, kHearsEnter = 2, kHearsStay = 4, kHearsExit = 8;
constexpr uint32_t kHearsAny = kHearsEnter | kHearsStay | kHearsExit;
constexpr int kHookShift = 2;   // Component::kTriggerEnter >> kHookShift == kHearsEnter
static_assert(Component::kTriggerEnter >> kHookShift == kHearsEnter && Component::kTriggerStay >> kHookShift == kHearsStay &&
              Component::kTriggerExit >> kHookShift == kHearsExit);
constexpr int kEpochShift = 4;
constexpr uint32_t kMaxEpoch = (1u << (32 - kEpochShift)) - 1;

constexpr size_t kMinCapacity = 1024;              // so that small worlds do not grow in small steps

// Makes room for n elements with some to spare, so that a count that wavers from step to step
// does not allocate each time it reaches a new high.
template <class T>
void Grow(std::vector<T>& v, size_t n) {
    if (n > v.size()) v.resize(std::max(n + n / 2, kMinCapacity));
}

// x - x is 0 for every finite x and NaN otherwise.
inline bool Finite(float x, float y, float z, float r) { return (x - x) + (y - y) + (z - z) + (r - r) == 0.0f; }

template <class F>
void ForEachBit(uint32_t bits, F&& f) {
    while (bits) {
        int b = std::countr_zero(bits);
        bits &= bits - 1;
        f(b);
    }
}

}  // namespace rh::physics

namespace rh {

inline const Vector3& PhysicsWorld::CentreOf(const Members& m, uint32_t i, const Vector3* pool) const {
    return m.kind[i] & physics::kRootKind ? pool[m.entry[i]] : centre_[m.slot[i]];
}

}  // namespace rh
