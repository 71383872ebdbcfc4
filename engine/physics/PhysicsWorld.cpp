#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace rh {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;            // cellOfMember_: not in the grid this step
constexpr uint8_t kTriggerKind = 1, kBoxKind = 2;
constexpr uint8_t kInvalidKind = 4;                // a box whose shape is not finite: it meets nothing
// A sphere without offset on a root object: its centre is its transform's local position, read
// from the transform pool (centre_ is not kept for it).
constexpr uint8_t kRootKind = 8;
// PhysicsWorld::Head::state: registered, and which events some receiver of the slot overrides
// the hook of (kHearsEnter << event kind, the Component::kTrigger bits shifted down).
constexpr uint32_t kRegistered = 1, kHearsEnter = 2, kHearsStay = 4, kHearsExit = 8;
constexpr uint32_t kHearsAny = kHearsEnter | kHearsStay | kHearsExit;
constexpr int kHookShift = 2;   // Component::kTriggerEnter >> kHookShift == kHearsEnter
static_assert(Component::kTriggerEnter >> kHookShift == kHearsEnter && Component::kTriggerStay >> kHookShift == kHearsStay &&
              Component::kTriggerExit >> kHookShift == kHearsExit);
constexpr int kEpochShift = 4;
constexpr uint32_t kMaxEpoch = (1u << (32 - kEpochShift)) - 1;
// A layer's grid may have max(kMinCells, kCellsPerCollider × its colliders) cells; a layer
// spread wider than that gets coarser cells instead of an ever larger table.
constexpr double kMinCells = 4096.0;
constexpr double kCellsPerCollider = 4.0;
constexpr float kFrameMargin = 2.0f;               // cells added around the measured extent
constexpr uint32_t kRemeasureSteps = 16;
// Colliders whose centre lies further than this from the origin along x or z stay out of the
// grids (they go to the wide lists): one far-flung collider must not stretch a layer's grid over
// an empty plain. The battlefield is a disc of radius 35 or so.
constexpr float kGridReach = 128.0f;
constexpr int kDigitBits = 11;                     // radix sort digit: 2048 counters fit in L1
constexpr uint32_t kRadixMin = 256;                // below this many pairs std::sort is quicker
constexpr size_t kMinCapacity = 1024;              // so that small worlds do not grow in small steps
constexpr uint32_t kInsertionSortMax = 16;         // partners of one collider: usually one or two

// Makes room for n elements with some to spare, so that a count that wavers from step to step
// does not allocate each time it reaches a new high.
template <class T>
void Grow(std::vector<T>& v, size_t n) {
    if (n > v.size()) v.resize(std::max(n + n / 2, kMinCapacity));
}

uint8_t LayerIndex(int layer) {
    return static_cast<uint8_t>(layer >= 0 && layer < PhysicsWorld::kLayerCount ? layer : 0);
}

bool Finite(const ShapeData& s) {
    return std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.center.z) &&
           std::isfinite(s.extents.x) && std::isfinite(s.extents.y) && std::isfinite(s.extents.z);
}

// x - x is 0 for every finite x and NaN otherwise.
inline bool Finite(float x, float y, float z, float r) { return (x - x) + (y - y) + (z - z) + (r - r) == 0.0f; }

// A sphere without offset on a root object: its world shape comes straight from the local
// values, without working out (and writing) the transform's cached world values.
inline bool RootSphere(const Transform& t, const LocalShape& l) {
    return l.kind == ShapeKind::Sphere && !t.parent() && l.center.x == 0.0f && l.center.y == 0.0f && l.center.z == 0.0f;
}
inline float ScaledRadius(float radius, const Vector3& s) {
    return radius * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}

// A cell coordinate: (v - origin) × inv clamped to [0, last]. For finite values; the vector
// version below gives the same.
inline float CellCoord(float v, float origin, float inv, float last) {
    return std::min(std::max(0.0f, (v - origin) * inv), last);
}

template <class F>
void ForEachBit(uint32_t bits, F&& f) {
    while (bits) {
        int b = std::countr_zero(bits);
        bits &= bits - 1;
        f(b);
    }
}

template <class T>
void InsertionSort(T* v, uint32_t n) {
    for (uint32_t i = 1; i < n; ++i) {
        const T x = v[i];
        uint32_t j = i;
        for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
        v[j] = x;
    }
}

// ---- four at a time ----
// In GCC/Clang vector types: the same IEEE operations in the same order as one at a time, so the
// results are the same bits.

constexpr uint32_t kLanes = 4;
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));

inline F4 Load4(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(uint32_t* p, U4 v) { std::memcpy(p, &v, sizeof v); }

// Per lane: a > b ? a : b, and a < b ? a : b.
inline F4 Max4(F4 a, F4 b) {
#if defined(__SSE__)
    return _mm_max_ps(a, b);
#else
    const I4 m = a > b;
    return reinterpret_cast<F4>((m & reinterpret_cast<I4>(a)) | (~m & reinterpret_cast<I4>(b)));
#endif
}
inline F4 Min4(F4 a, F4 b) {
#if defined(__SSE__)
    return _mm_min_ps(a, b);
#else
    const I4 m = a < b;
    return reinterpret_cast<F4>((m & reinterpret_cast<I4>(a)) | (~m & reinterpret_cast<I4>(b)));
#endif
}
inline F4 Abs4(F4 a) { return reinterpret_cast<F4>(reinterpret_cast<I4>(a) & 0x7FFFFFFF); }
// Bit j set when lane j is true (all ones).
inline uint32_t Mask4(I4 m) {
#if defined(__SSE__)
    return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
    return static_cast<uint32_t>((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

// The grid entries as the narrow phase reads them.
struct Cells {
    const PhysicsGridEntry* at;
    const float *y, *r;
};

// Entries i to i + 3 turned into lanes: x and z of each (and the slots when asked for).
struct Group {
    F4 x, z;
    U4 slot;
};
template <bool kSlots>
[[gnu::always_inline]] inline Group LoadGroup(const PhysicsGridEntry* e) {
    F4 a, b, c, d;
    std::memcpy(&a, e, sizeof a);
    std::memcpy(&b, e + 1, sizeof b);
    std::memcpy(&c, e + 2, sizeof c);
    std::memcpy(&d, e + 3, sizeof d);
    const F4 ab = __builtin_shufflevector(a, b, 0, 1, 4, 5);   // x0 z0 x1 z1
    const F4 cd = __builtin_shufflevector(c, d, 0, 1, 4, 5);   // x2 z2 x3 z3
    Group g;
    g.x = __builtin_shufflevector(ab, cd, 0, 2, 4, 6);
    g.z = __builtin_shufflevector(ab, cd, 1, 3, 5, 7);
    if constexpr (kSlots) {
        const F4 sab = __builtin_shufflevector(a, b, 2, 6, 2, 6), scd = __builtin_shufflevector(c, d, 2, 6, 2, 6);
        g.slot = reinterpret_cast<U4>(__builtin_shufflevector(sab, scd, 0, 1, 4, 5));
    } else {
        g.slot = U4{};
    }
    return g;
}
// A querying sphere, in every lane.
struct Probe {
    F4 x, y, z, r;
    U4 slot;
};

// Appends to `out` the slots of entries [begin, end) whose spheres touch the probe (all of them
// spheres). No branch depends on the outcome of a test, and a row of up to four entries (the
// usual) costs none on its length either: the first group is tested even when the row is empty.
// Writes up to three slots past the last one appended, and reads up to four entries past `end`.
// With kUniform every entry has the grid's height and radius, so only x, z and the slot are read
// (the probe then holds dy² and (r + R)² instead of its height and radius).
template <bool kSameLayer, bool kCheckTrigger, bool kUniform>
[[gnu::always_inline]] inline uint32_t* SpheresInRange(const Probe& q, const Cells& c, uint32_t begin, uint32_t end,
                                                       uint32_t* out) {
    static constexpr uint8_t kLanesBefore[kLanes + 1] = {0, 1, 3, 7, 15};   // by entries left
    uint32_t i = begin;
    do {
        const PhysicsGridEntry* const e = c.at + i;
        const Group g = LoadGroup<kSameLayer>(e);
        const F4 dx = q.x - g.x, dz = q.z - g.z;
        I4 hit;
        if constexpr (kUniform) {
            hit = dx * dx + q.y + dz * dz <= q.r;
        } else {
            const F4 dy = q.y - Load4(c.y + i), r = q.r + Load4(c.r + i);
            hit = dx * dx + dy * dy + dz * dz <= r * r;
        }
        if constexpr (kSameLayer) hit &= g.slot > q.slot;   // each pair from its lower slot
        uint32_t bits = Mask4(hit) & kLanesBefore[std::min(end - i, kLanes)];
        if constexpr (kCheckTrigger) {   // the probe is solid: only triggers count
            bits &= (e[0].kind & kTriggerKind) | (e[1].kind & kTriggerKind) << 1 | (e[2].kind & kTriggerKind) << 2 |
                    (e[3].kind & kTriggerKind) << 3;
        }
        out[0] = e[0].slot;
        out += bits & 1;
        out[0] = e[1].slot;
        out += bits >> 1 & 1;
        out[0] = e[2].slot;
        out += bits >> 2 & 1;
        out[0] = e[3].slot;
        out += bits >> 3;
        i += kLanes;
    } while (i < end);
    return out;
}

// The usual query, a sphere against an all-sphere grid: the partners in the rows [row, lastRow]
// (every nx-th entry of the cell table) and columns [cx0, cx1), appended to `out`.
template <bool kSameLayer, bool kCheckTrigger, bool kUniform>
[[gnu::always_inline]] inline uint32_t* SphereRows(const Probe& p, const Cells& cells, const uint32_t* row,
                                                   const uint32_t* lastRow, int nx, int cx0, int cx1, uint32_t* out) {
    do {
        out = SpheresInRange<kSameLayer, kCheckTrigger, kUniform>(p, cells, row[cx0], row[cx1], out);
        row += nx;
    } while (row <= lastRow);
    return out;
}

}  // namespace

inline const Vector3& PhysicsWorld::CentreOf(const Members& m, uint32_t i, const Vector3* pool) const {
    return m.kind[i] & kRootKind ? pool[m.entry[i]] : centre_[m.slot[i]];
}

PhysicsWorld::PhysicsWorld() {
    std::fill(std::begin(interacts_), std::end(interacts_), ~0u);
    Engine::Get().AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine* e = Engine::Current()) e->RemoveSystem(this);
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetCellSize(float units) {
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

// ---- registration ----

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

// ---- the step ----

void PhysicsWorld::PhysicsStep() {
    Integrate(Time::fixedDeltaTime);
    RefreshMoved();
    SortMembers();
    PlanPairs();
    FindPairs();
    SortPairs();
    DispatchEvents();
}

void PhysicsWorld::Integrate(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Integrate(dt, gravity, bodyEntries_[i]);
}

// Which pairs of layers meet this step, and which side of each gets the grid: the layer with
// more colliders, as the other one walks its colliders through it.
void PhysicsWorld::PlanPairs() {
    uint32_t used = 0;
    for (int l = 0; l < kLayerCount; ++l)
        if (!layers_[l].slot.empty()) used |= 1u << l;
    layerPairCount_ = 0;
    gridLayers_ = 0;
    ForEachBit(used, [&](int k) {
        const uint32_t upper = interacts_[k] & used & ~((1u << k) - 1u);
        ForEachBit(upper, [&](int m) {
            int q = k, t = m;
            if (layers_[m].slot.size() < layers_[k].slot.size()) std::swap(q, t);
            layerPairs_[layerPairCount_++] = {static_cast<uint8_t>(q), static_cast<uint8_t>(t)};
            gridLayers_ |= 1u << t;
        });
    });
}

// A dense grid over the layer's measured extent, for `count` colliders, appended to the cell
// table.
void PhysicsWorld::PlanFrame(Grid& g, uint32_t count) {
    const double cap = std::max(kMinCells, kCellsPerCollider * count);
    // Cells of cellSize_, or twice the layer's mean half width when its colliders are larger.
    double cell = std::max(double(cellSize_), 2.0 * g.meanHalf);
    const double margin = kFrameMargin * cell;
    const double x0 = double(g.minX) - margin, z0 = double(g.minZ) - margin;
    const double spanX = double(g.maxX) + margin - x0, spanZ = double(g.maxZ) + margin - z0;
    double nx = std::floor(spanX / cell) + 1.0, nz = std::floor(spanZ / cell) + 1.0;
    if (nx * nz > cap) {   // spread out: coarser cells, so that the table stays small
        cell = std::max(cell, std::sqrt(spanX * spanZ / cap));
        for (;;) {
            nx = std::floor(spanX / cell) + 1.0;
            nz = std::floor(spanZ / cell) + 1.0;
            if (nx * nz <= cap) break;
            cell *= 1.25;
        }
    }
    g.nx = static_cast<int>(nx);
    g.nz = static_cast<int>(nz);
    g.lastX = float(g.nx - 1);
    g.lastZ = float(g.nz - 1);
    g.originX = static_cast<float>(x0);
    g.originZ = static_cast<float>(z0);
    g.inv = static_cast<float>(1.0 / cell);
    g.cell = static_cast<float>(cell);
    g.cellBase = cellCount_;
    cellCount_ += static_cast<uint32_t>(g.nx * g.nz);
}

// The extent of a layer's colliders' centres within the grids' reach and their mean half width.
void PhysicsWorld::MeasureNow(int layer) {
    Grid& g = grids_[layer];
    const Members& m = layers_[layer];
    float minX = Mathf::Infinity, maxX = -Mathf::Infinity, minZ = Mathf::Infinity, maxZ = -Mathf::Infinity;
    double halves = 0.0;
    uint32_t measured = 0;
    const Vector3* const pool = TransformPool::Get().localPositions();
    for (uint32_t i = 0; i < m.slot.size(); ++i) {
        const Vector3& c = CentreOf(m, i, pool);
        const float x = c.x, z = c.z;
        if (!ValidMember(m, i) || std::max(std::fabs(x), std::fabs(z)) > kGridReach) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
        halves += m.r[i];
        ++measured;
    }
    g.measured = measured;
    g.stepsSinceMeasured = 0;
    if (measured == 0) return;
    g.minX = minX;
    g.maxX = maxX;
    g.minZ = minZ;
    g.maxZ = maxZ;
    g.meanHalf = static_cast<float>(halves / measured);
}

// Counting sort of the layer's colliders into the cells of its frame (wide, far and invalid ones
// aside).
void PhysicsWorld::BuildGrid(int layer) {
    Grid& g = grids_[layer];
    const Members& m = layers_[layer];
    const uint32_t n = static_cast<uint32_t>(m.slot.size());
    Grow(cellOfMember_, n);
    uint32_t* const cellOf = cellOfMember_.data();
    const Vector3* const pool = TransformPool::Get().localPositions();
    const auto centre = [&](uint32_t i) -> const Vector3& { return CentreOf(m, i, pool); };
    const uint32_t* const slot = m.slot.data();
    const float* const r = m.r.data();
    const uint8_t* const kind = m.kind.data();
    const float ox = g.originX, oz = g.originZ, inv = g.inv, lastX = g.lastX, lastZ = g.lastZ, cell = g.cell;
    const uint32_t base = g.cellBase;
    const int nx = g.nx;

    // 1. Each one's cell, four at a time; kNone for those that are not finite, far out or wider
    //    than a cell. On the way: whether they all share the first one's height and radius.
    uint32_t i = 0;
    const float y0 = n > 0 ? centre(0).y : 0.0f, r0 = n > 0 ? r[0] : 0.0f;
    bool uniform = true;
    {
        const F4 vox = F4{} + ox, voz = F4{} + oz, vinv = F4{} + inv, vlastX = F4{} + lastX, vlastZ = F4{} + lastZ;
        const F4 vcell = F4{} + cell, vreach = F4{} + kGridReach, zero = F4{};
        const I4 vnx = I4{} + nx, vbase = I4{} + static_cast<int32_t>(base);
        const F4 vy0 = F4{} + y0, vr0 = F4{} + r0;
        I4 uneven = {};
        for (; i + kLanes <= n; i += kLanes) {
            const Vector3 &c0 = centre(i), &c1 = centre(i + 1), &c2 = centre(i + 2), &c3 = centre(i + 3);
            const F4 px = {c0.x, c1.x, c2.x, c3.x}, py = {c0.y, c1.y, c2.y, c3.y}, pz = {c0.z, c1.z, c2.z, c3.z};
            const F4 pr = Load4(r + i);
            const F4 fx = Min4(Max4((px - vox) * vinv, zero), vlastX);
            const F4 fz = Min4(Max4((pz - voz) * vinv, zero), vlastZ);
            const I4 c = __builtin_convertvector(fz, I4) * vnx + __builtin_convertvector(fx, I4) + vbase;
            const I4 in = (pr <= vcell) & (Abs4(px) <= vreach) & (Abs4(pz) <= vreach) & (py - py == zero);
            uneven |= ((py != vy0) | (pr != vr0)) & in;
            Store4(cellOf + i, reinterpret_cast<U4>(c | ~in));
        }
        uniform = Mask4(uneven) == 0;
    }
    for (; i < n; ++i) {
        const Vector3& c = centre(i);
        const bool in = r[i] <= cell && std::max(std::fabs(c.x), std::fabs(c.z)) <= kGridReach && c.y - c.y == 0.0f;
        cellOf[i] = in ? base + static_cast<uint32_t>(static_cast<int>(CellCoord(c.z, oz, inv, lastZ)) * nx +
                                                      static_cast<int>(CellCoord(c.x, ox, inv, lastX)))
                       : kNone;
        uniform &= !in || (c.y == y0 && r[i] == r0);
    }

    // 2. Count them per cell.
    uint32_t* const counts = cellStart_.data();
    uint32_t odd = 0;
    uint8_t kindsOr = 0, kindsAnd = 0xFF;
    float reach = 0.0f;
    for (i = 0; i < n; ++i) {
        const uint32_t c = cellOf[i];
        const uint8_t k = kind[i];
        if (c == kNone || (k & kInvalidKind)) {
            cellOf[i] = kNone;
            ++odd;
            continue;
        }
        ++counts[c];
        kindsOr |= k;
        kindsAnd &= k;
        reach = std::max(reach, r[i]);
    }
    g.smallCount = n - odd;
    g.reach = reach;
    g.anyBox = (kindsOr & kBoxKind) != 0;
    g.allTriggers = (kindsAnd & kTriggerKind) != 0;
    g.uniform = uniform && !g.anyBox;
    g.height = y0;
    g.radius = r0;
    // The wide ones are tested against every querier instead.
    std::vector<uint32_t>& wide = wide_[layer];
    wide.clear();
    for (i = 0; odd > 0 && i < n; ++i) {
        if (cellOf[i] != kNone) continue;
        --odd;
        if (ValidMember(m, i)) wide.push_back(m.slot[i]);
    }
    // Some in the outermost cells: they moved off the measured extent, so it is measured again
    // for the next step.
    const uint32_t* const cells = counts + base;
    const uint32_t gx = static_cast<uint32_t>(g.nx), gz = static_cast<uint32_t>(g.nz);
    uint32_t onBorder = 0;
    for (uint32_t cx = 0; cx < gx; ++cx) onBorder += cells[cx] + cells[(gz - 1) * gx + cx];
    for (uint32_t cz = 1; cz + 1 < gz; ++cz) onBorder += cells[cz * gx] + cells[cz * gx + gx - 1];
    g.onBorder = onBorder;

    // 3. Running sums give each cell's end; filling backwards moves them to each cell's start and
    //    leaves every cell in member order.
    uint32_t sum = entryCount_;
    for (uint32_t c = base, end = base + gx * gz; c < end; ++c) {
        sum += counts[c];
        counts[c] = sum;
    }
    entryCount_ = sum;
    if (entries_.size() < sum + kLanes) {
        Grow(entries_, sum + kLanes);
        Grow(yAt_, sum + kLanes);
        Grow(rAt_, sum + kLanes);
    }
    PhysicsGridEntry* const entries = entries_.data();
    float* const yAt = yAt_.data();
    float* const rAt = rAt_.data();
    // Heights and radii are kept only when they differ.
    const bool heights = !g.uniform;
    for (i = n; i-- > 0;) {
        const uint32_t c = cellOf[i];
        if (c == kNone) continue;
        const uint32_t at = --counts[c];
        const Vector3& p = centre(i);
        entries[at] = PhysicsGridEntry{p.x, p.z, slot[i], kind[i]};
        if (heights) {
            yAt[at] = p.y;
            rAt[at] = r[i];
        }
    }
}

void PhysicsWorld::FindPairs() {
    prevPairs_.swap(pairs_);
    prevPairCount_ = pairCount_;
    pairCount_ = 0;
    prevKeyBits_ = keyBits_;
    keyBits_ = std::max(1, static_cast<int>(std::bit_width(slots_.size())));
    runs_.clear();

    // The grids, planned from each layer's extent as last measured. It is measured again when
    // the layer had no grid yet, when some of it reached the border of its last frame, and every
    // kRemeasureSteps steps (so that a frame shrinks with its layer).
    cellCount_ = 0;
    ForEachBit(gridLayers_, [&](int l) {
        Grid& g = grids_[l];
        if (g.measured == 0 || g.onBorder > 0 || ++g.stepsSinceMeasured >= kRemeasureSteps) MeasureNow(l);
        PlanFrame(g, static_cast<uint32_t>(layers_[l].slot.size()));
    });
    if (cellStart_.size() < size_t{cellCount_} + 1) Grow(cellStart_, size_t{cellCount_} + 1);
    std::fill(cellStart_.begin(), cellStart_.begin() + cellCount_ + 1, 0u);
    entryCount_ = 0;
    ForEachBit(gridLayers_, [&](int l) { BuildGrid(l); });
    cellStart_[cellCount_] = entryCount_;

    for (int i = 0; i < layerPairCount_; ++i) {
        const LayerPair& lp = layerPairs_[i];
        if (lp.query == lp.grid) QueryLayer<true>(lp.query, lp.grid);
        else QueryLayer<false>(lp.query, lp.grid);
    }
}

// What a layer's queries share: the grid they look at, their partners so far, the run of keys.
struct PhysicsWorld::QueryState {
    const Grid* g;
    const uint32_t* starts;   // the grid's part of the cell table
    Cells cells;
    // The grid's frame, lanes (x0, x1, z0, z1) for the four edges of a querier's reach.
    F4 origin, lastCell, inv;
    uint32_t* hits;           // one querier's partners (room for all and kLanes more)
    uint64_t* keys;           // pairs_, grown as needed
    uint32_t count;           // keys written
    uint32_t capacity;        // of keys
    int shift;
    uint64_t last;            // the run's last key so far
    bool sorted;
};

namespace {

// The cell range of a querier: columns [cx0, cx1), rows [row, lastRow].
struct Range {
    int cx0, cx1;
    const uint32_t *row, *lastRow;
};

}  // namespace

// A hair more than the widest touch, so that rounding never hides a pair at a cell's edge.
// Clamped to the frame like the colliders themselves, so that the border cells holding those
// outside it are looked at too.
[[gnu::always_inline]] inline Range RangeOf(const F4& origin, const F4& lastCell, const F4& inv, const uint32_t* starts,
                                            float x, float z, float reach, int nx) {
    const F4 side = {-1.0f, 1.0f, -1.0f, 1.0f};
    const F4 edges = F4{x, x, z, z} + side * (F4{} + reach * 1.0001f);
    const I4 c = __builtin_convertvector(Min4(Max4((edges - origin) * inv, F4{}), lastCell), I4);
    // The cells of one row are adjacent, so their entries are too.
    return Range{c[0], c[1] + 1, starts + c[2] * nx, starts + c[3] * nx};
}

// Sorts the partners of querier s (hits up to `out`) and appends their keys.
[[gnu::always_inline]] inline void PhysicsWorld::Emit(QueryState& st, uint32_t s, uint32_t* out) {
    uint32_t* const hits = st.hits;
    const uint32_t found = static_cast<uint32_t>(out - hits);
    if (st.count + std::max(found, kLanes) > st.capacity) [[unlikely]] {
        Grow(pairs_, size_t{st.count} + std::max(found, kLanes));
        st.keys = pairs_.data();
        st.capacity = static_cast<uint32_t>(pairs_.size());
    }
    uint64_t* const keys = st.keys + st.count;
    const int shift = st.shift;
    const auto key = [s, shift](uint64_t e) { return e < s ? e << shift | s : uint64_t{s} << shift | e; };
    if (found <= kLanes) [[likely]] {
        // Up to four partners without a branch: padded with slots above any other, sorted by a
        // network, four keys written, `found` of them kept.
        out[0] = out[1] = out[2] = out[3] = ~0u;
        uint32_t h0 = hits[0], h1 = hits[1], h2 = hits[2], h3 = hits[3];
        const auto order = [](uint32_t& a, uint32_t& b) {   // min and max by masks, not branches
            const uint32_t swap = (a ^ b) & -static_cast<uint32_t>(b < a);
            a ^= swap;
            b ^= swap;
        };
        order(h0, h1);
        order(h2, h3);
        order(h0, h2);
        order(h1, h3);
        order(h1, h2);
        keys[0] = key(h0);
        keys[1] = key(h1);
        keys[2] = key(h2);
        keys[3] = key(h3);
        st.sorted &= !((found != 0) & (keys[0] < st.last));
        const uint64_t end = keys[(found + kLanes - 1) % kLanes];
        st.last = found != 0 ? end : st.last;
    } else {
        if (found <= kInsertionSortMax) InsertionSort(hits, found);
        else std::sort(hits, hits + found);
        for (uint32_t j = 0; j < found; ++j) keys[j] = key(hits[j]);
        st.sorted &= keys[0] >= st.last;
        st.last = keys[found - 1];
    }
    st.count += found;
}

// Member i of layer q, any shape, against any grid and its wide list.
template <bool kSameLayer>
void PhysicsWorld::QueryOne(QueryState& st, const Members& m, uint32_t i, const std::vector<uint32_t>& wide) {
    const Grid& g = *st.g;
    const uint32_t s = m.slot[i];
    const uint8_t k = m.kind[i];
    const Vector3& c = CentreOf(m, i, TransformPool::Get().localPositions());
    const float bx = c.x, by = c.y, bz = c.z, br = m.r[i];
    if ((k & kInvalidKind) || !Finite(bx, by, bz, br)) return;
    const bool trigger = (k & kTriggerKind) != 0;
    const bool checkTrigger = !trigger && !g.allTriggers;
    const int nx = g.nx;
    uint32_t* out = st.hits;
    if (g.smallCount > 0) {
        const Range rg = RangeOf(st.origin, st.lastCell, st.inv, st.starts, bx, bz, br + g.reach, nx);
        if (g.uniform && !(k & kBoxKind)) {
            const float dy = by - g.height, r = br + g.radius;
            const Probe p{F4{} + bx, F4{} + dy * dy, F4{} + bz, F4{} + r * r, U4{} + s};
            if (checkTrigger) out = SphereRows<kSameLayer, true, true>(p, st.cells, rg.row, rg.lastRow, nx, rg.cx0, rg.cx1, out);
            else out = SphereRows<kSameLayer, false, true>(p, st.cells, rg.row, rg.lastRow, nx, rg.cx0, rg.cx1, out);
        } else if (!g.anyBox && !(k & kBoxKind)) {
            const Probe p{F4{} + bx, F4{} + by, F4{} + bz, F4{} + br, U4{} + s};
            if (checkTrigger) out = SphereRows<kSameLayer, true, false>(p, st.cells, rg.row, rg.lastRow, nx, rg.cx0, rg.cx1, out);
            else out = SphereRows<kSameLayer, false, false>(p, st.cells, rg.row, rg.lastRow, nx, rg.cx0, rg.cx1, out);
        } else {
            for (const uint32_t* row = rg.row; row <= rg.lastRow; row += nx)
                out = AnyInRange<kSameLayer>(s, trigger, row[rg.cx0], row[rg.cx1], out);
        }
    }
    for (const uint32_t w : wide) {
        if (kSameLayer && w <= s) continue;
        if (!trigger && !(KindOf(w) & kTriggerKind)) continue;   // two solid colliders report nothing
        if (Touch(s, w)) *out++ = w;
    }
    Emit(st, s, out);
}

// Every collider of layer q, in slot order, looks for partners in the grid and the wide list of
// layer t; within one layer each pair is taken from its lower slot only. Its partners, sorted,
// give its pairs in key order, so the layer's run of pairs is in order whenever every querier's
// pairs come after the previous one's (as when q's slots are below t's).
template <bool kSameLayer>
void PhysicsWorld::QueryLayer(int q, int t) {
    const Grid& g = grids_[t];
    const std::vector<uint32_t>& wide = wide_[t];
    const size_t room = g.smallCount + wide.size() + kLanes;   // every one a partner, and spare lanes
    if (hits_.size() < room) Grow(hits_, room);
    QueryState st{&g,
                  cellStart_.data() + g.cellBase,
                  Cells{entries_.data(), yAt_.data(), rAt_.data()},
                  F4{g.originX, g.originX, g.originZ, g.originZ},
                  F4{g.lastX, g.lastX, g.lastZ, g.lastZ},
                  F4{} + g.inv,
                  hits_.data(),
                  pairs_.data(),
                  pairCount_,
                  static_cast<uint32_t>(pairs_.size()),
                  keyBits_,
                  0,
                  true};
    const Members& m = layers_[q];
    const uint32_t n = static_cast<uint32_t>(m.slot.size());
    const uint32_t begin = pairCount_;
    if (g.smallCount > 0 && g.uniform && wide.empty()) {
        // The usual case, in a loop of its own: spheres that pair with every entry against
        // spheres of one height and radius. Any other querier takes the general way.
        const uint32_t* const mslot = m.slot.data();
        const uint8_t* const mkind = m.kind.data();
        const Vector3* const pool = TransformPool::Get().localPositions();
        const float* const mr = m.r.data();
        const float gridHeight = g.height, gridRadius = g.radius, gridReach = g.reach;
        const uint8_t pairsWithAll = g.allTriggers ? 0 : kTriggerKind;   // else only triggers pair with all
        const int nx = g.nx;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t k = mkind[i];
            const uint32_t s = mslot[i];
            const Vector3& c = CentreOf(m, i, pool);
            const float bx = c.x, by = c.y, bz = c.z, br = mr[i];
            if ((k & (kInvalidKind | kBoxKind)) || (~k & pairsWithAll) || !Finite(bx, by, bz, br)) [[unlikely]] {
                QueryOne<kSameLayer>(st, m, i, wide);
                continue;
            }
            const Range rg = RangeOf(st.origin, st.lastCell, st.inv, st.starts, bx, bz, br + gridReach, nx);
            const float dy = by - gridHeight, r = br + gridRadius;
            const Probe p{F4{} + bx, F4{} + dy * dy, F4{} + bz, F4{} + r * r, U4{} + s};
            Emit(st, s, SphereRows<kSameLayer, false, true>(p, st.cells, rg.row, rg.lastRow, nx, rg.cx0, rg.cx1, st.hits));
        }
    } else {
        for (uint32_t i = 0; i < n; ++i) QueryOne<kSameLayer>(st, m, i, wide);
    }
    pairCount_ = st.count;
    if (st.count > begin) runs_.push_back(Run{begin, st.count, st.sorted});
}

// The same for ranges with boxes in them, or a box querier.
template <bool kSameLayer>
uint32_t* PhysicsWorld::AnyInRange(uint32_t qslot, bool qTrigger, uint32_t begin, uint32_t end, uint32_t* out) const {
    for (uint32_t i = begin; i < end; ++i) {
        const uint32_t e = entries_[i].slot;
        if (kSameLayer && e <= qslot) continue;
        if (!qTrigger && !(entries_[i].kind & kTriggerKind)) continue;   // two solid colliders report nothing
        if (Touch(qslot, e)) *out++ = e;
    }
    return out;
}

// Whether the shapes of slots a and b touch: spheres in line, anything with a box the long way.
bool PhysicsWorld::Touch(uint32_t a, uint32_t b) const {
    const Ball p = BallOf(a), o = BallOf(b);
    const uint8_t ka = KindOf(a), kb = KindOf(b);
    if (!((ka | kb) & kBoxKind)) {
        const float dx = p.x - o.x, dy = p.y - o.y, dz = p.z - o.z;
        const float r = p.r + o.r;
        return dx * dx + dy * dy + dz * dz <= r * r;
    }
    const Vector3 ea = (ka & kBoxKind) ? boxOf_[a].extents : Vector3{p.r, p.r, p.r};
    const Vector3 eb = (kb & kBoxKind) ? boxOf_[b].extents : Vector3{o.r, o.r, o.r};
    if (std::fabs(p.x - o.x) > ea.x + eb.x || std::fabs(p.z - o.z) > ea.z + eb.z || std::fabs(p.y - o.y) > ea.y + eb.y)
        return false;
    return ShapesOverlap(ShapeOf(a), ShapeOf(b));
}

// Puts this step's pairs in key order: each run of one pair of layers that is not in order yet
// is sorted, then the runs are merged.
void PhysicsWorld::SortPairs() {
    for (const Run& r : runs_)
        if (!r.sorted) RadixSort(pairs_.data() + r.begin, r.end - r.begin);
    if (runs_.size() < 2) return;
    Grow(sortScratch_, pairCount_);
    uint64_t* const keys = pairs_.data();
    uint64_t* const scratch = sortScratch_.data();
    for (size_t i = 1; i < runs_.size(); ++i) {
        const uint32_t mid = runs_[i].begin, end = runs_[i].end;
        std::merge(keys, keys + mid, keys + mid, keys + end, scratch);
        std::copy(scratch, scratch + end, keys);
    }
}

// Least significant digit first radix sort of n distinct keys, over the bits in which they
// differ only.
void PhysicsWorld::RadixSort(uint64_t* keys, uint32_t n) {
    if (n < kRadixMin) {
        std::sort(keys, keys + n);
        return;
    }
    uint64_t differ = 0;
    for (uint32_t i = 1; i < n; ++i) differ |= keys[i] ^ keys[0];
    Grow(sortScratch_, n);
    uint64_t* src = keys;
    uint64_t* dst = sortScratch_.data();
    constexpr uint32_t kBuckets = 1u << kDigitBits;
    const int top = static_cast<int>(std::bit_width(differ));
    for (int shift = std::countr_zero(differ); shift < top; shift += kDigitBits) {
        if (((differ >> shift) & (kBuckets - 1)) == 0) continue;   // one digit value: already in order
        uint32_t count[kBuckets] = {};
        for (uint32_t i = 0; i < n; ++i) ++count[(src[i] >> shift) & (kBuckets - 1)];
        uint32_t sum = 0;
        for (uint32_t& c : count) {
            const uint32_t v = c;
            c = sum;
            sum += v;
        }
        for (uint32_t i = 0; i < n; ++i) dst[count[(src[i] >> shift) & (kBuckets - 1)]++] = src[i];
        std::swap(src, dst);
    }
    if (src != keys) std::copy(src, src + n, keys);
}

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

// ---- queries ----

void PhysicsWorld::SyncTransforms() { RefreshMoved(); }

bool PhysicsWorld::QueryAccepts(uint32_t s, int layerMask, QueryTriggerInteraction q) const {
    if (!Alive(s) || !Valid(s)) return false;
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
    if (r.direction.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    SyncTransforms();
    bool found = false;
    float best = maxDistance;
    const uint32_t n = static_cast<uint32_t>(slots_.size());
    for (uint32_t s = 0; s < n; ++s) {
        if (!QueryAccepts(s, layerMask, q)) continue;
        float d;
        Vector3 normal;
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
    SyncTransforms();
    const ShapeData probe = MakeSphere(center, radius);
    const uint32_t n = static_cast<uint32_t>(slots_.size());
    for (uint32_t s = 0; s < n; ++s)
        if (QueryAccepts(s, layerMask, q) && ShapesOverlap(probe, ShapeOf(s))) out.push_back(heads_[s].collider);
}

}  // namespace rh
