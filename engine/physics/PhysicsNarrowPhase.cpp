// The narrow phase (phase 4 of the step): every collider of a querying layer looks up the cells
// of the other layer's grid that its shape reaches, and its wide list; a pair counts when at
// least one collider is a trigger and the shapes touch (Shape.h). The pairs go to pairs_ as keys
// (lower slot << keyBits_ | higher slot), one run per pair of layers.
//
// Invariants: a querier's partners are sorted before their keys are appended, so a run is in
// key order whenever every querier's keys come after the previous one's (Run::sorted says so);
// no pair appears twice in a run. The inner loops read up to four grid entries past a row's end
// and write up to three slots past the last partner found (entries_ and hits_ have the room).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/physics/Lanes.h"
#include "engine/physics/PhysicsSlotData.h"

namespace rh {

using namespace physics;
using namespace lanes;

namespace {

constexpr uint32_t kInsertionSortMax = 16;         // partners of one collider: usually one or two

template <class T>
void InsertionSort(T* v, uint32_t n) {
    for (uint32_t i = 1; i < n; ++i) {
        const T x = v[i];
        uint32_t j = i;
        for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
        v[j] = x;
    }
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

// This step's pairs: the queries of every pair of layers that meet, as planned by PlanPairs.
void PhysicsWorld::FindPairs() {
    prevPairs_.swap(pairs_);
    prevPairCount_ = pairCount_;
    pairCount_ = 0;
    prevKeyBits_ = keyBits_;
    keyBits_ = std::max(1, static_cast<int>(std::bit_width(slots_.size())));
    runs_.clear();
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

}  // namespace rh
