// The broad phase (phase 3 of the step): which pairs of layers meet, and for each layer that gets
// one, a uniform grid on x/z built by a counting sort of its colliders into cells.
//
// Invariants: after BuildGrids, cellStart_ holds for every cell of every grid the first of its
// entries (and one more, the end), entries_ the grids' colliders cell by cell in member order
// (so in slot order within a cell), and wide_ each layer's colliders kept out of its grid. A
// grid's frame may be stale: colliders outside it fall into its border cells, and queries clamp
// to it the same way, so a stale frame costs time, never a pair.
#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Lanes.h"
#include "engine/physics/PhysicsSlotData.h"

namespace rh {

using namespace physics;
using namespace lanes;

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;            // cellOfMember_: not in the grid this step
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
// A cell coordinate: (v - origin) × inv clamped to [0, last]. For finite values; the vector
// version below gives the same.
inline float CellCoord(float v, float origin, float inv, float last) {
    return std::min(std::max(0.0f, (v - origin) * inv), last);
}

}  // namespace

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

// The grids of this step, planned from each layer's extent as last measured. It is measured
// again when the layer had no grid yet, when some of it reached the border of its last frame,
// and every kRemeasureSteps steps (so that a frame shrinks with its layer).
void PhysicsWorld::BuildGrids() {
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
}

}  // namespace rh
