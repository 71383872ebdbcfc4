// Trigger events (phase 5 of the step, after PhysicsPairSort): this step's sorted pairs merged
// with the previous step's, and Enter, Stay and Exit delivered to the receivers of both sides
// in the order PhysicsWorld.h gives; who receives a slot's events, cached per slot.
//
// Invariants: a slot's receivers (Head and Info) hold while its Head::state carries the current
// epoch; the epoch grows whenever any component list of the engine changed since it began.
// Handlers cannot change either pair list. Slots released before a merge are reusable once it
// is over; slots released during it wait for the next one.
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSlotData.h"

namespace rh {

using namespace physics;

// Calls one handler of an event; a handler that throws is reported and the step goes on.
template <int kKind>
[[gnu::always_inline]] inline void PhysicsWorld::Call(Component* c, Collider& them) {
    try {
        if constexpr (kKind == kEnter) c->OnTriggerEnter(them);
        else if constexpr (kKind == kStay) c->OnTriggerStay(them);
        else c->OnTriggerExit(them);
    } catch (const std::exception& e) {
        Log::Error("a trigger handler of a component on \"{}\" failed: {}", c->name(), e.what());
    }
}

// Calls the handlers on the side of slot `self` (it has some) with the other collider, until
// `self` leaves the world (a handler may make it leave). The receivers are read afresh for each
// call, as handlers may register colliders (moving the slot arrays); nothing a handler does can
// empty or reorder them while the slot is registered.
template <int kKind>
[[gnu::always_inline]] inline void PhysicsWorld::SendSide(uint32_t self, Collider& them) {
    const Head& head = heads_[self];
    const uint32_t count = head.receiverCount;
    Call<kKind>(head.firstReceiver, them);   // the usual single receiver
    if (count > 1) [[unlikely]] SendRest<kKind>(self, them);
}

// The receivers after the first, for SendSide.
template <int kKind>
[[gnu::noinline]] void PhysicsWorld::SendRest(uint32_t self, Collider& them) {
    for (uint32_t k = 1; k < heads_[self].receiverCount; ++k) {
        if (!(heads_[self].state & kRegistered)) return;
        const Info& in = info_[self];
        Call<kKind>(k < kInlineReceivers ? in.receivers[k] : in.moreReceivers[k - kInlineReceivers], them);
    }
}

// Both sides of one event, the lower slot's first. A side whose objects have no trigger handlers
// costs a look at its state only. A side that a handler took out of the world hears nothing more
// of the pair; the other side is still told of the touch that happened this step (a bullet stops
// at the zombie it killed even when the zombie went back to its pool in its own handler), with
// the other collider as it is now: gone from the world, its object still alive until the frame
// ends. An Exit needs both sides in the world.
template <int kKind>
[[gnu::always_inline]] inline void PhysicsWorld::Deliver(uint32_t a, uint32_t b) {
    static_assert(kEnter == 0 && kStay == 1 && kExit == 2);
    constexpr uint32_t kHears = kHearsEnter << kKind;
    uint32_t stateA = heads_[a].state, stateB = heads_[b].state;
    if (!(stateA & stateB & kRegistered)) return;
    const uint32_t fresh = epoch_ << kEpochShift;
    if (Engine::Current()->componentListChanges() != seenChanges_ || (stateA >> kEpochShift << kEpochShift) != fresh ||
        (stateB >> kEpochShift << kEpochShift) != fresh) [[unlikely]] {
        Recheck(a, b);
        stateA = heads_[a].state;
        stateB = heads_[b].state;
    }
    Collider& colliderA = *heads_[a].collider;   // still the one to tell b about if a's handlers let it go
    if (stateA & kHears) {
        SendSide<kKind>(a, *heads_[b].collider);
        if (!(stateB & kHears)) return;
        if (!(heads_[b].state & kRegistered) || (kKind == kExit && !(heads_[a].state & kRegistered))) return;
    } else if (!(stateB & kHears)) {
        return;
    }
    SendSide<kKind>(b, colliderA);
}

// The receivers of slots a and b as of now, after some component list changed.
void PhysicsWorld::Recheck(uint32_t a, uint32_t b) {
    const uint64_t changes = Engine::Current()->componentListChanges();
    if (changes != seenChanges_) NewEpoch(changes);
    CheckReceivers(a);
    CheckReceivers(b);
}

// The engine's component lists changed: every check of receivers is out of date.
void PhysicsWorld::NewEpoch(uint64_t changes) {
    seenChanges_ = changes;
    if (++epoch_ > kMaxEpoch) {   // after a billion changes: stamps start over
        for (Head& h : heads_) h.state &= kRegistered | kHearsAny;
        epoch_ = 1;
    }
}

// Merges this step's sorted pairs with the previous step's and calls the handlers. Handlers
// cannot change either list: only the step finds pairs.
void PhysicsWorld::DispatchEvents() {
    if (prevKeyBits_ != keyBits_) {   // more slots than before: re-encode the old keys (same order)
        const uint64_t mask = (uint64_t{1} << prevKeyBits_) - 1;
        for (uint32_t i = 0; i < prevPairCount_; ++i)
            prevPairs_[i] = (prevPairs_[i] >> prevKeyBits_) << keyBits_ | (prevPairs_[i] & mask);
        prevKeyBits_ = keyBits_;
    }
    // Slots released before this point were released before this step's pairs were found, so
    // they appear only in the old list, where they mean "left silently". They become reusable
    // once the merge is over; slots that handlers release meanwhile wait for the next merge.
    recycling_.swap(released_);

    const uint64_t mask = (uint64_t{1} << keyBits_) - 1;
    const int shift = keyBits_;
    const uint64_t* const prev = prevPairs_.data();
    const uint64_t* const now = pairs_.data();
    const uint32_t na = prevPairCount_, nb = pairCount_;
    uint32_t a = 0, b = 0;
    while (a < na && b < nb) {
        const uint64_t old = prev[a], key = now[b];
        const uint64_t first = std::min(old, key);
        const uint32_t lo = static_cast<uint32_t>(first >> shift), hi = static_cast<uint32_t>(first & mask);
        if (old < key) {
            ++a;
            Deliver<kExit>(lo, hi);
            continue;
        }
        ++b;
        if (old == key) ++a;
        else Deliver<kEnter>(lo, hi);
        Deliver<kStay>(lo, hi);
    }
    for (; a < na; ++a) Deliver<kExit>(static_cast<uint32_t>(prev[a] >> shift), static_cast<uint32_t>(prev[a] & mask));
    for (; b < nb; ++b) {
        const uint32_t lo = static_cast<uint32_t>(now[b] >> shift), hi = static_cast<uint32_t>(now[b] & mask);
        Deliver<kEnter>(lo, hi);
        Deliver<kStay>(lo, hi);
    }

    free_.insert(free_.end(), recycling_.begin(), recycling_.end());
    recycling_.clear();
}

// Makes sure the receivers of slot s are those of its objects' current component lists; touches
// the objects only when some component list in the engine changed since the last check.
void PhysicsWorld::CheckReceivers(uint32_t s) {
    Info& in = info_[s];
    if (!in.receiversKnown || in.object->componentsVersion() != in.objectVersion ||
        (in.bodyObject && in.bodyObject->componentsVersion() != in.bodyVersion)) {
        in.receiverCount = 0;
        in.hooks = 0;
        in.moreReceivers.clear();
        auto add = [&in](GameObject* go) {
            for (const auto& c : go->components()) {
                if (!c->triggerHooks()) continue;
                in.hooks |= c->triggerHooks();
                if (in.receiverCount < kInlineReceivers) in.receivers[in.receiverCount] = c.get();
                else in.moreReceivers.push_back(c.get());
                ++in.receiverCount;
            }
        };
        add(in.object);
        in.objectVersion = in.object->componentsVersion();
        if (in.bodyObject) {
            add(in.bodyObject);
            in.bodyVersion = in.bodyObject->componentsVersion();
        }
        in.receiversKnown = true;
    }
    Head& h = heads_[s];
    h.state = kRegistered | uint32_t{in.hooks} >> kHookShift | epoch_ << kEpochShift;
    h.receiverCount = in.receiverCount;
    h.firstReceiver = in.receiverCount > 0 ? in.receivers[0] : nullptr;
}

}  // namespace rh
