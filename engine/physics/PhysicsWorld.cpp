#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace rh {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;            // cellOf_: in no grid this step
constexpr uint32_t kWide = 0xFFFFFFFEu;            // cellOf_: in its layer's list of wide colliders
constexpr uint32_t kLate = 0xFFFFFFFDu;            // cellOf_: its layer's grid is planned after Gather
constexpr uint8_t kTriggerFlag = 1, kSphereFlag = 2;
constexpr uint8_t kInvalidFlag = 4;                // the shape is not finite: it meets nothing
constexpr uint8_t kRootSphereFlag = 8;             // a sphere without offset on a root object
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
constexpr size_t kRadixMin = 256;                  // below this many pairs std::sort is quicker
constexpr size_t kMinPairCapacity = 1024;          // so that small worlds do not grow in small steps

// Makes room for n elements with some to spare, so that a count that wavers from step to step
// does not allocate each time it reaches a new high.
template <class T>
void Reserve(std::vector<T>& v, size_t n) {
    if (n > v.capacity()) v.reserve(n + n / 2);
}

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
inline ShapeData RootSphereShape(const Transform& t, const LocalShape& l) {
    const Vector3& s = t.localScale();
    return MakeSphere(t.localPosition(), l.radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
}

template <class F>
void ForEachBit(uint32_t bits, F&& f) {
    while (bits) {
        int b = std::countr_zero(bits);
        bits &= bits - 1;
        f(b);
    }
}

}  // namespace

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
    for (size_t s = 0; s < hot_.size(); ++s)
        if (Alive(static_cast<uint32_t>(s))) hot_[s].layer = LayerIndex(info_[s].object->layer);
}

// ---- registration ----

void PhysicsWorld::Register(Collider* c) {
    if (c->slot_ >= 0) return;
    uint32_t s;
    if (!free_.empty()) {
        s = free_.back();
        free_.pop_back();
    } else {
        s = static_cast<uint32_t>(hot_.size());
        hot_.emplace_back();
        local_.emplace_back();
        entryOf_.emplace_back();
        boxOf_.emplace_back();
        cellOf_.push_back(kNone);
        info_.emplace_back();
    }
    GameObject* go = c->gameObject();
    if (go->layer != LayerIndex(go->layer))
        Log::Error("collider on \"{}\": layer {} is not in 0..{}; it counts as layer 0", go->name, go->layer,
                   kLayerCount - 1);
    Hot& h = hot_[s];
    h.transform = c->transform();
    h.parent = h.transform->parent();
    h.layer = LayerIndex(go->layer);
    h.collider = c;
    Info& in = info_[s];
    in.object = go;
    local_[s] = c->localShape();
    c->slot_ = static_cast<int>(s);
    ++liveColliders_;
    ResolveBody(s);
    Refresh(s);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->slot_ < 0) return;
    ReleaseSlot(static_cast<uint32_t>(c->slot_));
    c->slot_ = -1;
}

void PhysicsWorld::ReleaseSlot(uint32_t s) {
    hot_[s] = Hot{};
    Info& in = info_[s];
    in.object = in.bodyObject = nullptr;
    in.body = nullptr;
    in.receiversKnown = false;
    in.receiverCount = 0;
    in.moreReceivers.clear();
    --liveColliders_;
    released_.push_back(s);   // reused only after the next event merge (see the header)
}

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
    in.body = FindBodyFor(hot_[s].transform);
    GameObject* bo = in.body ? in.body->gameObject() : nullptr;
    in.bodyObject = bo != in.object ? bo : nullptr;
    in.receiversKnown = false;
    hot_[s].receiversChecked = ~uint64_t{0};
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (b->index_ >= 0) return;
    b->index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    bodyTransforms_.push_back(b->transform());
    ResolveBodiesBelow(b);
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (b->index_ < 0) return;
    const size_t i = static_cast<size_t>(b->index_);
    bodies_[i] = bodies_.back();
    bodyTransforms_[i] = bodyTransforms_.back();
    bodies_[i]->index_ = static_cast<int>(i);
    bodies_.pop_back();
    bodyTransforms_.pop_back();
    b->index_ = -1;
    ResolveBodiesBelow(b);
}

// A body came or went: the colliders at and below its object may now belong to another body.
void PhysicsWorld::ResolveBodiesBelow(const Rigidbody* body) {
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (c->slot_ < 0) continue;
        const uint32_t s = static_cast<uint32_t>(c->slot_);
        hot_[s].parent = hot_[s].transform->parent();
        ResolveBody(s);
    }
}

// Takes the world shape from the transform as it stands now and the settings kept in local_.
void PhysicsWorld::Refresh(uint32_t s) {
    Hot& h = hot_[s];
    const LocalShape& l = local_[s];
    const ShapeData sh = RootSphere(*h.transform, l) ? RootSphereShape(*h.transform, l) : WorldShapeOf(*h.transform, l);
    h.version = h.transform->worldVersion();
    if (h.transform->parent() != h.parent) {   // moved under another object: maybe another body
        h.parent = h.transform->parent();
        ResolveBody(s);
    }
    h.flags = static_cast<uint8_t>((l.trigger ? kTriggerFlag : 0) | (sh.kind == ShapeKind::Sphere ? kSphereFlag : 0) |
                                   (Finite(sh) ? 0 : kInvalidFlag) | (RootSphere(*h.transform, l) ? kRootSphereFlag : 0));
    h.radius = l.radius;
    entryOf_[s] = {sh.center.x, sh.center.z, sh.extents.x, sh.extents.z, sh.center.y, sh.extents.y, s, h.flags};
    if (sh.kind != ShapeKind::Sphere) boxOf_[s] = sh;
}

// A sphere is all in its entry; a box keeps its full shape aside.
ShapeData PhysicsWorld::ShapeOf(uint32_t s) const {
    if (hot_[s].flags & kSphereFlag) {
        const Entry& e = entryOf_[s];
        return MakeSphere({e.x, e.y, e.z}, e.ax);
    }
    return boxOf_[s];
}

// ---- the step ----

void PhysicsWorld::PhysicsStep() {
    Integrate(Time::fixedDeltaTime);
    PlanGrids();
    Gather();
    BuildGrids();
    FindPairs();
    SortPairs();
    DispatchEvents();
}

void PhysicsWorld::Integrate(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Integrate(dt, gravity, bodyTransforms_[i]);
}

inline uint32_t PhysicsWorld::CellOf(const Grid& g, float x, float z) const {
    const float fx = std::clamp((x - g.originX) * g.inv, 0.0f, g.lastX);
    const float fz = std::clamp((z - g.originZ) * g.inv, 0.0f, g.lastZ);
    return g.cellBase + static_cast<uint32_t>(static_cast<int>(fz) * g.nx + static_cast<int>(fx));
}

// Wider than a cell of its layer's grid, or too far out for it: tested against every querier
// instead.
inline bool PhysicsWorld::Wide(const Entry& e, float cell) {
    return std::max(e.ax, e.az) > cell || std::max(std::fabs(e.x), std::fabs(e.z)) > kGridReach;
}

// A dense grid over the layer's measured extent, for `count` small colliders, appended to the
// cell table.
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
    g.planned = true;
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

// The extent of the layer's colliders (those within the grid's reach) and their mean half width,
// from its small ones and its wide list.
void PhysicsWorld::Measure(Grid& g, const Entry* small, uint32_t count, const std::vector<Entry>& wide) {
    float minX = Mathf::Infinity, maxX = -Mathf::Infinity, minZ = Mathf::Infinity, maxZ = -Mathf::Infinity;
    double halves = 0.0;
    uint32_t measured = 0;
    auto take = [&](const Entry& e) {
        if (std::max(std::fabs(e.x), std::fabs(e.z)) > kGridReach) return;
        minX = std::min(minX, e.x);
        maxX = std::max(maxX, e.x);
        minZ = std::min(minZ, e.z);
        maxZ = std::max(maxZ, e.z);
        halves += std::max(e.ax, e.az);
        ++measured;
    };
    for (uint32_t i = 0; i < count; ++i) take(small[i]);
    for (const Entry& e : wide) take(e);
    g.measured = measured;
    g.stepsSinceMeasured = 0;
    if (measured == 0) return;
    g.minX = minX;
    g.maxX = maxX;
    g.minZ = minZ;
    g.maxZ = maxZ;
    g.meanHalf = static_cast<float>(halves / measured);
}

// Frames for the layers that had small colliders in the last step, so that Gather can put each
// collider into its cell as it goes.
void PhysicsWorld::PlanGrids() {
    cellCount_ = 0;
    for (int l = 0; l < kLayerCount; ++l) {
        Grid& g = grids_[l];
        g.planned = false;
        g.cell = cellSize_;
        if (interacts_[l] != 0 && g.measured > 0 && g.smallCount + wide_[l].size() > 0)
            PlanFrame(g, g.smallCount);
        g.smallCount = 0;
        g.reach = 0.0f;
        g.outside = 0;
        wide_[l].clear();
    }
    Reserve(cellStart_, size_t{cellCount_} + 1);
    cellStart_.assign(size_t{cellCount_} + 1, 0);
}

// Brings the shapes of moved colliders up to date and sorts each collider into its cell
// (counting only: BuildGrids places them) or its layer's wide list.
void PhysicsWorld::Gather() {
    const uint32_t n = static_cast<uint32_t>(hot_.size());
    Hot* const hot = hot_.data();
    Entry* const entries = entryOf_.data();
    uint32_t* const cellOf = cellOf_.data();
    uint32_t* const counts = cellStart_.data();
    usedLayers_ = lateLayers_ = 0;

    // Slots of one layer tend to come in runs, so each run keeps its layer's frame in locals and
    // adds its counts to the layer when it ends.
    int layer = -1;
    Grid* g = nullptr;
    float reach = 0, cell = 0, ox = 0, oz = 0, inv = 1, lastX = 0, lastZ = 0;
    uint32_t count = 0, outside = 0, base = 0;
    int nx = 0;
    bool planned = false;
    auto endRun = [&] {
        if (!g) return;
        g->reach = std::max(g->reach, reach);
        g->smallCount += count;
        g->outside += outside;
    };

    for (uint32_t s = 0; s < n; ++s) {
        Hot& h = hot[s];
        const Transform* t = h.transform;
        if (!t) {
            cellOf[s] = kNone;
            continue;
        }
        // 1. The shape, if the transform moved. A plain sphere on a root object that stays a
        //    root (the usual case) is done in line from the transform's local values.
        const uint32_t version = t->worldVersion();
        if (version != h.version) {
            if ((h.flags & kRootSphereFlag) && !t->parent()) {
                const Vector3& p = t->localPosition();
                const Vector3& sc = t->localScale();
                const float x = p.x, y = p.y, z = p.z;
                const float r = h.radius * std::max(std::fabs(sc.x), std::max(std::fabs(sc.y), std::fabs(sc.z)));
                Entry& e = entries[s];
                e.x = x;
                e.y = y;
                e.z = z;
                e.ax = e.ay = e.az = r;
                h.version = version;
                // x - x is 0 for every finite x and NaN otherwise.
                const bool finite = (x - x) + (y - y) + (z - z) + (r - r) == 0.0f;
                h.flags = static_cast<uint8_t>(finite ? h.flags & ~kInvalidFlag : h.flags | kInvalidFlag);
                e.flags = h.flags;
            } else {
                Refresh(s);
            }
        }
        if ((h.flags & kInvalidFlag) || interacts_[h.layer] == 0) {
            cellOf[s] = kNone;
            continue;
        }
        // 2. Its cell, or its layer's list of wide colliders.
        const Entry& e = entries[s];
        if (h.layer != layer) {
            endRun();
            layer = h.layer;
            usedLayers_ |= 1u << layer;
            g = &grids_[layer];
            reach = 0.0f;
            count = outside = 0;
            planned = g->planned;
            cell = g->cell;
            ox = g->originX;
            oz = g->originZ;
            inv = g->inv;
            lastX = g->lastX;
            lastZ = g->lastZ;
            nx = g->nx;
            base = g->cellBase;
        }
        if (Wide(e, cell)) {
            cellOf[s] = kWide;
            wide_[layer].push_back(e);
            continue;
        }
        ++count;
        reach = std::max(reach, std::max(e.ax, e.az));
        if (planned) {
            const float fx = (e.x - ox) * inv, fz = (e.z - oz) * inv;
            const float cfx = std::clamp(fx, 0.0f, lastX), cfz = std::clamp(fz, 0.0f, lastZ);
            outside += static_cast<uint32_t>(cfx != fx || cfz != fz);
            const uint32_t cell = base + static_cast<uint32_t>(static_cast<int>(cfz) * nx + static_cast<int>(cfx));
            cellOf[s] = cell;
            ++counts[cell];
        } else {
            cellOf[s] = kLate;
            lateLayers_ |= 1u << layer;
        }
    }
    endRun();
    if (lateLayers_) BinLate();
}

// Layers that had no frame (new since the last step): plan theirs from this step's extent and
// sort their colliders now.
void PhysicsWorld::BinLate() {
    ForEachBit(lateLayers_, [&](int l) {
        Grid& g = grids_[l];
        g.minX = g.minZ = Mathf::Infinity;
        g.maxX = g.maxZ = -Mathf::Infinity;
    });
    const uint32_t n = static_cast<uint32_t>(hot_.size());
    for (uint32_t s = 0; s < n; ++s) {
        if (cellOf_[s] != kLate) continue;
        Grid& g = grids_[hot_[s].layer];
        const Entry& e = entryOf_[s];
        g.minX = std::min(g.minX, e.x);
        g.maxX = std::max(g.maxX, e.x);
        g.minZ = std::min(g.minZ, e.z);
        g.maxZ = std::max(g.maxZ, e.z);
    }
    ForEachBit(lateLayers_, [&](int l) {
        Grid& g = grids_[l];
        g.stepsSinceMeasured = 0;
        g.measured = g.smallCount;
        g.meanHalf = 0.0f;   // they fit this step's cells; the next measurement refines it
        PlanFrame(g, g.smallCount);
    });
    Reserve(cellStart_, size_t{cellCount_} + 1);
    cellStart_.resize(size_t{cellCount_} + 1, 0);
    for (uint32_t s = 0; s < n; ++s) {
        if (cellOf_[s] != kLate) continue;
        const Entry& e = entryOf_[s];
        const uint32_t cell = CellOf(grids_[hot_[s].layer], e.x, e.z);
        cellOf_[s] = cell;
        ++cellStart_[cell];
    }
}

// Counting sort, second half: every small collider into its place in entries_, cell by cell
// (layer after layer).
void PhysicsWorld::BuildGrids() {
    gridLayers_ = 0;
    ForEachBit(usedLayers_, [&](int l) {
        if (interacts_[l] & usedLayers_) gridLayers_ |= 1u << l;
    });
    // Running sums give each cell's end; filling backwards moves them to each cell's start and
    // leaves every cell in ascending slot order.
    uint32_t sum = 0;
    for (uint32_t c = 0; c < cellCount_; ++c) {
        sum += cellStart_[c];
        cellStart_[c] = sum;
    }
    cellStart_[cellCount_] = sum;
    if (entries_.size() < sum) entries_.resize(sum);
    for (uint32_t s = static_cast<uint32_t>(hot_.size()); s-- > 0;) {
        const uint32_t cell = cellOf_[s];
        if (cell < kLate) entries_[--cellStart_[cell]] = entryOf_[s];
    }
    for (int l = 0; l < kLayerCount; ++l) {
        Grid& g = grids_[l];
        if (g.planned && g.smallCount > 0) g.entryBegin = cellStart_[g.cellBase];
        if (g.smallCount == 0 && wide_[l].empty()) continue;
        // Measured again when some fell outside the frame, when a layer had only wide colliders
        // (so that its cells can grow to fit them), and every kRemeasureSteps steps.
        if (g.outside > 0 || g.smallCount == 0 || !g.planned || ++g.stepsSinceMeasured >= kRemeasureSteps)
            Measure(g, g.planned ? entries_.data() + g.entryBegin : nullptr, g.planned ? g.smallCount : 0, wide_[l]);
    }
}

void PhysicsWorld::FindPairs() {
    prevPairs_.swap(pairs_);
    prevPairCount_ = pairCount_;
    pairCount_ = 0;
    prevKeyBits_ = keyBits_;
    keyBits_ = std::max(1, static_cast<int>(std::bit_width(hot_.size())));

    ForEachBit(gridLayers_, [&](int k) {
        const uint32_t upper = interacts_[k] & gridLayers_ & ~((1u << k) - 1u);
        ForEachBit(upper, [&](int m) {
            if (k == m) {
                QueryAll<true>(k, k);
                return;
            }
            // Walk the layer with fewer colliders; it looks up the other one's grid.
            if (grids_[m].smallCount + wide_[m].size() < grids_[k].smallCount + wide_[k].size()) QueryAll<false>(m, k);
            else QueryAll<false>(k, m);
        });
    });
}

// Every collider of layer q (in cell order, so that neighbours ask for neighbouring cells)
// looks for partners in layer t. Within one layer each pair is taken from its lower slot only.
template <bool kSameLayer>
void PhysicsWorld::QueryAll(int q, int t) {
    const Grid& gq = grids_[q];
    for (uint32_t i = gq.entryBegin, end = gq.entryBegin + gq.smallCount; i < end; ++i)
        Query<kSameLayer>(entries_[i], t);
    for (const Entry& e : wide_[q]) Query<kSameLayer>(e, t);
}

template <bool kSameLayer>
[[gnu::always_inline]] inline void PhysicsWorld::Query(const Entry& q, int layer) {
    const Grid& g = grids_[layer];
    if (g.smallCount > 0) {
        const float x0 = q.x - q.ax - g.reach, x1 = q.x + q.ax + g.reach;
        const float z0 = q.z - q.az - g.reach, z1 = q.z + q.az + g.reach;
        {
            // Clamped to the frame like the colliders themselves, so that the border cells
            // holding those outside it are looked at too.
            const int cx0 = static_cast<int>(std::clamp((x0 - g.originX) * g.inv, 0.0f, g.lastX));
            const int cx1 = static_cast<int>(std::clamp((x1 - g.originX) * g.inv, 0.0f, g.lastX));
            const int cz0 = static_cast<int>(std::clamp((z0 - g.originZ) * g.inv, 0.0f, g.lastZ));
            const int cz1 = static_cast<int>(std::clamp((z1 - g.originZ) * g.inv, 0.0f, g.lastZ));
            const uint32_t* starts = cellStart_.data() + g.cellBase;
            for (int cz = cz0; cz <= cz1; ++cz) {
                // The cells of one row are adjacent, so their entries are too.
                const uint32_t* row = starts + cz * g.nx;
                TestRange<kSameLayer>(q, entries_.data(), row[cx0], row[cx1 + 1]);
            }
        }
    }
    const std::vector<Entry>& wide = wide_[layer];
    if (!wide.empty()) TestRange<kSameLayer>(q, wide.data(), 0, static_cast<uint32_t>(wide.size()));
}

// Tests q against entries [begin, end) of `list`: spheres in line, anything with a box the long
// way; a pair counts when one of the two is a trigger.
template <bool kSameLayer>
[[gnu::always_inline]] inline void PhysicsWorld::TestRange(const Entry& q, const Entry* list, uint32_t begin,
                                                           uint32_t end) {
    if (pairCount_ + (end - begin) > pairs_.size())
        pairs_.resize(std::max({pairs_.size() * 2, size_t{pairCount_} + (end - begin), kMinPairCapacity}));
    uint64_t* out = pairs_.data() + pairCount_;
    for (uint32_t i = begin; i < end; ++i) {
        const Entry& e = list[i];
        if constexpr (kSameLayer)
            if (e.slot <= q.slot) continue;
        if (q.flags & e.flags & kSphereFlag) {
            const float dx = q.x - e.x, dy = q.y - e.y, dz = q.z - e.z;
            const float r = q.ax + e.ax;   // for spheres ax is the radius
            if (dx * dx + dy * dy + dz * dz > r * r) continue;
        } else if (!TestShapes(q, e)) {
            continue;
        }
        if (((q.flags | e.flags) & kTriggerFlag) == 0) continue;   // two solid colliders report nothing
        const uint64_t lo = std::min(q.slot, e.slot), hi = std::max(q.slot, e.slot);
        *out++ = lo << keyBits_ | hi;
    }
    pairCount_ = static_cast<uint32_t>(out - pairs_.data());
}

bool PhysicsWorld::TestShapes(const Entry& q, const Entry& e) const {
    if (std::fabs(q.x - e.x) > q.ax + e.ax || std::fabs(q.z - e.z) > q.az + e.az || std::fabs(q.y - e.y) > q.ay + e.ay)
        return false;
    return ShapesOverlap(ShapeOf(q.slot), ShapeOf(e.slot));
}

// Least significant digit first radix sort of the pair keys (2 × keyBits_ wide).
void PhysicsWorld::SortPairs() {
    const size_t n = pairCount_;
    if (n < kRadixMin) {
        std::sort(pairs_.begin(), pairs_.begin() + static_cast<ptrdiff_t>(n));
        return;
    }
    if (sortScratch_.size() < n) sortScratch_.resize(n);
    uint64_t* src = pairs_.data();
    uint64_t* dst = sortScratch_.data();
    constexpr uint32_t kBuckets = 1u << kDigitBits;
    const int bits = 2 * keyBits_;
    for (int shift = 0; shift < bits; shift += kDigitBits) {
        uint32_t count[kBuckets] = {};
        for (size_t i = 0; i < n; ++i) ++count[(src[i] >> shift) & (kBuckets - 1)];
        if (count[(src[0] >> shift) & (kBuckets - 1)] == n) continue;   // one digit value: already in order
        uint32_t sum = 0;
        for (uint32_t& c : count) {
            const uint32_t v = c;
            c = sum;
            sum += v;
        }
        for (size_t i = 0; i < n; ++i) dst[count[(src[i] >> shift) & (kBuckets - 1)]++] = src[i];
        std::swap(src, dst);
    }
    if (src != pairs_.data()) std::copy(src, src + n, pairs_.data());
}

// Calls the handlers on the side of slot `self` with the other collider, until `self` leaves the
// world (a handler may make it leave). The list is read afresh for each call, as handlers may
// register colliders (moving info_); nothing a handler does can empty or reorder it while the
// slot is registered.
template <int kKind>
[[gnu::always_inline]] inline void PhysicsWorld::SendSide(uint32_t self, Collider& them) {
    const uint32_t count = info_[self].receiverCount;
    for (uint32_t k = 0; k < count; ++k) {
        if (!Alive(self)) return;
        const Info& in = info_[self];
        Component* c = k < kInlineReceivers ? in.receivers[k] : in.moreReceivers[k - kInlineReceivers];
        try {
            if constexpr (kKind == kEnter) c->OnTriggerEnter(them);
            else if constexpr (kKind == kStay) c->OnTriggerStay(them);
            else c->OnTriggerExit(them);
        } catch (const std::exception& e) {
            Log::Error("a trigger handler of a component on \"{}\" failed: {}", c->name(), e.what());
        }
    }
}

// Both sides of one event, the lower slot's first. A side whose objects have no trigger handlers
// costs a look at its slot only. A side that a handler took out of the world hears nothing more
// of the pair; the other side is still told of the touch that happened this step (a bullet stops
// at the zombie it killed even when the zombie went back to its pool in its own handler), with
// the other collider as it is now: gone from the world, its object still alive until the frame
// ends. An Exit needs both sides in the world.
template <int kKind>
[[gnu::always_inline]] inline void PhysicsWorld::Deliver(uint32_t a, uint32_t b) {
    if (!Alive(a) || !Alive(b)) return;
    const uint64_t changes = Engine::Current()->componentListChanges();
    if (hot_[a].receiversChecked != changes) CheckReceivers(a, changes);
    if (hot_[b].receiversChecked != changes) CheckReceivers(b, changes);
    Collider& colliderA = *hot_[a].collider;
    Collider& colliderB = *hot_[b].collider;
    if (hot_[a].hasReceivers) SendSide<kKind>(a, colliderB);
    if (!Alive(b) || (kKind == kExit && !Alive(a))) return;
    if (hot_[b].hasReceivers) SendSide<kKind>(b, colliderA);
}

// Merges this step's sorted pairs with the previous step's and calls the handlers.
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
    size_t a = 0, b = 0;
    const size_t na = prevPairCount_, nb = pairCount_;
    while (a < na || b < nb) {
        if (b == nb || (a < na && prevPairs_[a] < pairs_[b])) {
            const uint64_t key = prevPairs_[a++];
            Deliver<kExit>(static_cast<uint32_t>(key >> shift), static_cast<uint32_t>(key & mask));
        } else {
            const uint64_t key = pairs_[b++];
            const bool kept = a < na && prevPairs_[a] == key;
            if (kept) ++a;
            const uint32_t lo = static_cast<uint32_t>(key >> shift), hi = static_cast<uint32_t>(key & mask);
            if (!kept) Deliver<kEnter>(lo, hi);
            Deliver<kStay>(lo, hi);
        }
    }

    free_.insert(free_.end(), recycling_.begin(), recycling_.end());
    recycling_.clear();
}

// Makes sure the receivers of slot s are those of its objects' current component lists; touches
// the objects only when some component list in the engine changed since the last check.
void PhysicsWorld::CheckReceivers(uint32_t s, uint64_t changes) {
    Info& in = info_[s];
    if (!in.receiversKnown || in.object->componentsVersion() != in.objectVersion ||
        (in.bodyObject && in.bodyObject->componentsVersion() != in.bodyVersion)) {
        in.receiverCount = 0;
        in.moreReceivers.clear();
        auto add = [&in](GameObject* go) {
            for (const auto& c : go->components()) {
                if (!c->receivesTriggers()) continue;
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
    hot_[s].hasReceivers = in.receiverCount > 0;
    hot_[s].receiversChecked = changes;
}

// ---- queries ----

void PhysicsWorld::SyncTransforms() {
    const uint32_t n = static_cast<uint32_t>(hot_.size());
    for (uint32_t s = 0; s < n; ++s) {
        const Hot& h = hot_[s];
        if (h.transform && h.transform->worldVersion() != h.version) Refresh(s);
    }
}

bool PhysicsWorld::QueryAccepts(uint32_t s, int layerMask, QueryTriggerInteraction q) const {
    const Hot& h = hot_[s];
    if (!h.transform || (h.flags & kInvalidFlag)) return false;
    if (!(static_cast<uint32_t>(layerMask) >> h.layer & 1u)) return false;
    if (h.flags & kTriggerFlag) {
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
    const uint32_t n = static_cast<uint32_t>(hot_.size());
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
            hit.collider = hot_[s].collider;
        }
    }
    return found;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q,
                                 std::vector<Collider*>& out) {
    SyncTransforms();
    const ShapeData probe = MakeSphere(center, radius);
    const uint32_t n = static_cast<uint32_t>(hot_.size());
    for (uint32_t s = 0; s < n; ++s)
        if (QueryAccepts(s, layerMask, q) && ShapesOverlap(probe, ShapeOf(s))) out.push_back(hot_[s].collider);
}

}  // namespace rh
