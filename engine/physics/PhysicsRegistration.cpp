// Colliders and bodies joining and leaving the world, and the slots that stand for them: the
// flat arrays by slot, the layers' member lists, the link from a transform pool entry to the
// slots on that transform, and each slot's shape as refreshed from its transform (phase 2 of
// the step, RefreshMoved).
//
// Invariants: a slot is registered from Register to ReleaseSlot; a released slot is reused only
// after the next event merge (PhysicsEvents.cpp). Every registered slot is in exactly one
// layer's members (at slots_[s].member) and on the chain of its transform's entry
// (slotOfEntry_, then Slot::next); kPlain on an entry means one slot alone on a root sphere.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Lanes.h"
#include "engine/physics/PhysicsSlotData.h"
#include "engine/physics/Rigidbody.h"

namespace rh {

using namespace physics;
using namespace lanes;

namespace {

uint8_t LayerIndex(int layer) {
    return static_cast<uint8_t>(layer >= 0 && layer < PhysicsWorld::kLayerCount ? layer : 0);
}

bool Finite(const ShapeData& s) {
    return std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.center.z) &&
           std::isfinite(s.extents.x) && std::isfinite(s.extents.y) && std::isfinite(s.extents.z);
}

// A sphere without offset on a root object: its world shape comes straight from the local
// values, without working out (and writing) the transform's cached world values.
inline bool RootSphere(const Transform& t, const LocalShape& l) {
    return l.kind == ShapeKind::Sphere && !t.parent() && l.center.x == 0.0f && l.center.y == 0.0f && l.center.z == 0.0f;
}
inline float ScaledRadius(float radius, const Vector3& s) {
    return radius * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}

}  // namespace

void PhysicsWorld::SyncLayers() {
    for (uint32_t s = 0; s < slots_.size(); ++s) {
        if (!Alive(s)) continue;
        const uint8_t layer = LayerIndex(info_[s].object->layer);
        if (layer == slots_[s].layer) continue;
        const float r = BallOf(s).r;
        const uint8_t kind = KindOf(s);
        Leave(s);
        Join(s, layer);
        Members& m = layers_[layer];
        const uint32_t at = slots_[s].member;
        m.r[at] = r;
        m.kind[at] = kind;
    }
}

void PhysicsWorld::Register(Collider* c) {
    if (c->slot_ >= 0) return;
    uint32_t s;
    if (!free_.empty()) {
        s = free_.back();
        free_.pop_back();
    } else {
        s = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        transforms_.emplace_back();
        heads_.emplace_back();
        local_.emplace_back();
        boxOf_.emplace_back();
        info_.emplace_back();
        centre_.emplace_back();
    }
    GameObject* go = c->gameObject();
    if (go->layer != LayerIndex(go->layer))
        Log::Error("collider on \"{}\": layer {} is not in 0..{}; it counts as layer 0", go->name, go->layer,
                   kLayerCount - 1);
    Transform* const t = c->transform();
    transforms_[s] = {t, t->parent()};
    Slot& sl = slots_[s];
    sl.next = kNoSlot;
    sl.entry = t->entry();
    heads_[s] = Head{kRegistered, 0, nullptr, c};
    info_[s].object = go;
    local_[s] = c->localShape();
    c->slot_ = static_cast<int>(s);
    ++liveColliders_;
    // The first collider on a transform stands for it; the others on it hang on to that one.
    const uint32_t e = sl.entry;
    if (slotOfEntry_.size() <= e)   // whole groups of eight, as RefreshMoved reads them
        slotOfEntry_.resize((std::max(size_t{e} + 1, TransformPool::Get().capacity()) + 7) & ~size_t{7}, kUntracked);
    if (slotOfEntry_[e] != kUntracked) {
        Slot& first = slots_[slotOfEntry_[e] & ~kPlain];
        sl.next = first.next;
        first.next = s;
    } else {
        slotOfEntry_[e] = s;
    }
    Join(s, LayerIndex(go->layer));
    ResolveBody(s);
    Refresh(s);   // and NotePlain
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->slot_ < 0) return;
    ReleaseSlot(static_cast<uint32_t>(c->slot_));
    c->slot_ = -1;
}

void PhysicsWorld::ReleaseSlot(uint32_t s) {
    Slot& sl = slots_[s];
    const uint32_t e = sl.entry;
    const uint32_t first = slotOfEntry_[e] & ~kPlain;
    if (first == s) {   // the next collider on the transform, if any, stands for it now
        slotOfEntry_[e] = sl.next == kNoSlot ? kUntracked : sl.next;
    } else {
        uint32_t p = first;
        while (slots_[p].next != s) p = slots_[p].next;
        slots_[p].next = sl.next;
    }
    sl.next = kNoSlot;
    if (slotOfEntry_[e] != kUntracked) NotePlain(e);
    Leave(s);
    sl = Slot{};
    transforms_[s] = SlotTransform{};
    heads_[s] = Head{};
    Info& in = info_[s];
    in.object = in.bodyObject = nullptr;
    in.body = nullptr;
    in.receiversKnown = false;
    in.receiverCount = 0;
    in.moreReceivers.clear();
    --liveColliders_;
    released_.push_back(s);   // reused only after the next event merge (see the header)
}

// Members of a layer are kept in slot order, lazily: a change that breaks the order marks the
// layer, and the next step sorts it.
void PhysicsWorld::Join(uint32_t s, uint8_t layer) {
    Members& m = layers_[layer];
    if (!m.slot.empty() && m.slot.back() > s) unsortedLayers_ |= 1u << layer;
    slots_[s].layer = layer;
    slots_[s].member = static_cast<uint32_t>(m.slot.size());
    m.slot.push_back(s);
    m.entry.push_back(slots_[s].entry);
    m.r.push_back(0.0f);
    m.kind.push_back(0);
}

void PhysicsWorld::Leave(uint32_t s) {
    const uint8_t layer = slots_[s].layer;
    Members& m = layers_[layer];
    const uint32_t at = slots_[s].member;
    const uint32_t last = static_cast<uint32_t>(m.slot.size() - 1);
    if (at != last) {   // the last member moves into the gap
        m.slot[at] = m.slot[last];
        m.entry[at] = m.entry[last];
        m.r[at] = m.r[last];
        m.kind[at] = m.kind[last];
        slots_[m.slot[at]].member = at;
        unsortedLayers_ |= 1u << layer;
    }
    m.slot.pop_back();
    m.entry.pop_back();
    m.r.pop_back();
    m.kind.pop_back();
}

void PhysicsWorld::SortMembers() {
    ForEachBit(unsortedLayers_, [&](int l) {
        Members& m = layers_[l];
        const uint32_t n = static_cast<uint32_t>(m.slot.size());
        // (slot, place) pairs in slot order tell where each member comes from.
        Grow(sortScratch_, n);
        uint64_t* const order = sortScratch_.data();
        for (uint32_t i = 0; i < n; ++i) order[i] = uint64_t{m.slot[i]} << 32 | i;
        std::sort(order, order + n);
        Grow(floatScratch_, n);
        float* const tmp = floatScratch_.data();
        for (uint32_t i = 0; i < n; ++i) tmp[i] = m.r[static_cast<uint32_t>(order[i])];
        std::copy(tmp, tmp + n, m.r.begin());
        Grow(cellOfMember_, n);
        uint32_t* const kinds = cellOfMember_.data();
        for (uint32_t i = 0; i < n; ++i) kinds[i] = m.kind[static_cast<uint32_t>(order[i])];
        for (uint32_t i = 0; i < n; ++i) m.kind[i] = static_cast<uint8_t>(kinds[i]);
        for (uint32_t i = 0; i < n; ++i) kinds[i] = m.entry[static_cast<uint32_t>(order[i])];
        std::copy(kinds, kinds + n, m.entry.begin());
        for (uint32_t i = 0; i < n; ++i) {
            m.slot[i] = static_cast<uint32_t>(order[i] >> 32);
            slots_[m.slot[i]].member = i;
        }
    });
    unsortedLayers_ = 0;
}

PhysicsWorld::Ball PhysicsWorld::BallOf(uint32_t s) const {
    const Members& m = layers_[slots_[s].layer];
    const uint32_t i = slots_[s].member;
    const Vector3& c = CentreOf(m, i, TransformPool::Get().localPositions());
    return {c.x, c.y, c.z, m.r[i]};
}

uint8_t PhysicsWorld::KindOf(uint32_t s) const { return layers_[slots_[s].layer].kind[slots_[s].member]; }

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (c->slot_ < 0) return;
    const uint32_t s = static_cast<uint32_t>(c->slot_);
    local_[s] = c->localShape();
    Refresh(s);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider* c) const {
    return c->slot_ >= 0 ? info_[static_cast<size_t>(c->slot_)].body : nullptr;
}

Rigidbody* PhysicsWorld::FindBodyFor(const Transform* t) {
    for (; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* b = dynamic_cast<Rigidbody*>(c.get()); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

void PhysicsWorld::ResolveBody(uint32_t s) {
    Info& in = info_[s];
    in.body = FindBodyFor(transforms_[s].transform);
    GameObject* bo = in.body ? in.body->gameObject() : nullptr;
    in.bodyObject = bo != in.object ? bo : nullptr;
    in.receiversKnown = false;
    heads_[s].state &= kRegistered;   // receivers checked again at the next event
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (b->index_ >= 0) return;
    b->index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    bodyEntries_.push_back(b->transform()->entry());
    ResolveBodiesBelow(b);
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (b->index_ < 0) return;
    const size_t i = static_cast<size_t>(b->index_);
    bodies_[i] = bodies_.back();
    bodyEntries_[i] = bodyEntries_.back();
    bodies_[i]->index_ = static_cast<int>(i);
    bodies_.pop_back();
    bodyEntries_.pop_back();
    b->index_ = -1;
    ResolveBodiesBelow(b);
}

// A body came or went: the colliders at and below its object may now belong to another body.
void PhysicsWorld::ResolveBodiesBelow(const Rigidbody* body) {
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (c->slot_ < 0) continue;
        const uint32_t s = static_cast<uint32_t>(c->slot_);
        transforms_[s].parent = transforms_[s].transform->parent();
        ResolveBody(s);
    }
}

// Takes the world shape from the transform as it stands now and the settings kept in local_.
void PhysicsWorld::Refresh(uint32_t s) {
    Slot& sl = slots_[s];
    SlotTransform& st = transforms_[s];
    const Transform& t = *st.transform;
    const LocalShape& l = local_[s];
    const bool root = RootSphere(t, l);
    const ShapeData sh = root ? MakeSphere(t.localPosition(), ScaledRadius(l.radius, t.localScale())) : WorldShapeOf(t, l);
    if (t.parent() != st.parent) {   // moved under another object: maybe another body
        st.parent = t.parent();
        ResolveBody(s);
    }
    const bool sphere = sh.kind == ShapeKind::Sphere;
    Members& m = layers_[sl.layer];
    const uint32_t at = sl.member;
    centre_[s] = sh.center;
    m.r[at] = sphere ? sh.radius : std::max(sh.extents.x, sh.extents.z);
    m.kind[at] = static_cast<uint8_t>((l.trigger ? kTriggerKind : 0) | (sphere ? 0 : kBoxKind) |
                                      (sphere || Finite(sh) ? 0 : kInvalidKind) | (root ? kRootKind : 0));
    if (!sphere) boxOf_[s] = sh;
    NotePlain(sl.entry);
}

void PhysicsWorld::NotePlain(uint32_t e) {
    const uint32_t first = slotOfEntry_[e] & ~kPlain;
    const bool alone = slots_[first].next == kNoSlot;
    slotOfEntry_[e] = first | (alone && (KindOf(first) & kRootKind) ? kPlain : 0);
}

// The colliders whose transforms changed since the last look take their new shape. A plain
// sphere on a root object that stays a root (the usual case) and only moved has nothing to take:
// its centre is read from the pool, and its radius stays, as its scale did.
void PhysicsWorld::RefreshMoved() {
    const uint32_t* const slotOf = slotOfEntry_.data();
    const uint32_t tracked = static_cast<uint32_t>(slotOfEntry_.size());   // a multiple of eight
    const Slot* const slots = slots_.data();
    const auto refresh = [&](uint32_t e, uint8_t marks) {
        const uint32_t first = slotOf[e];
        const bool onlyMoved = marks == TransformPool::kMoved;
        if (first & kPlain) [[likely]] {
            if (!onlyMoved) Refresh(first & ~kPlain);
            return;
        }
        if (first == kUntracked) return;
        // Several colliders on the transform, or not a plain sphere; every slot on the chain is
        // registered.
        for (uint32_t s = first; s != kNoSlot; s = slots[s].next)
            if (!onlyMoved || !(KindOf(s) & kRootKind)) Refresh(s);
    };
    constexpr uint64_t kAllMoved = 0x0101010101010101u * TransformPool::kMoved;
    TransformPool::Get().TakeMarks([&](uint32_t first, uint64_t marks) {
        if (first >= tracked) return;
        if (marks == kAllMoved) {   // eight that only moved: the usual case in a battle
            U4 a, b;
            std::memcpy(&a, slotOf + first, sizeof a);
            std::memcpy(&b, slotOf + first + 4, sizeof b);
            if (Mask4(reinterpret_cast<I4>(a & b)) == 0xF) return;   // all plain: nothing to take
        }
        for (uint32_t j = 0; j < 8; ++j)
            if (const uint8_t m = static_cast<uint8_t>(marks >> (8 * j))) refresh(first + j, m);
    });
}

bool PhysicsWorld::ValidMember(const Members& m, uint32_t i) const {
    const uint8_t kind = m.kind[i];
    if (kind & kBoxKind) return !(kind & kInvalidKind);
    const Vector3& c = CentreOf(m, i, TransformPool::Get().localPositions());
    return Finite(c.x, c.y, c.z, m.r[i]);
}

bool PhysicsWorld::Valid(uint32_t s) const { return ValidMember(layers_[slots_[s].layer], slots_[s].member); }

// A sphere is all in its ball; a box keeps its full shape aside.
ShapeData PhysicsWorld::ShapeOf(uint32_t s) const {
    if (KindOf(s) & kBoxKind) return boxOf_[s];
    const Ball b = BallOf(s);
    return MakeSphere({b.x, b.y, b.z}, b.r);
}

}  // namespace rh
