/*
 * Serves point and overlap tests on boxes. The constructor takes the full size but stores half of
 * it, whereas code that sets `extents` directly must supply half sizes.
 */
#pragma once
// An axis-aligned box in world space, as a centre and half sizes (`extents`, all >= 0).
#include "engine/math/Vector.h"

namespace rh {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes overlap when no axis separates them. Centres 3 apart with extents 1 and 2 just touch,
    // which counts.
    bool Intersects(const Bounds& o) const {
        return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::fabs(center.y - o.center.y) <= extents.y + o.extents.y &&
               std::fabs(center.z - o.center.z) <= extents.z + o.extents.z;
    }
};

}  // namespace rh
