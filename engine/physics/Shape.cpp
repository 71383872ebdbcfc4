/*
 * Builds world-space spheres and yaw-only boxes from a transform and local settings, then tests
 * them against each other and against rays. WorldShapeOf hands over to MakeSphere or MakeBox,
 * whose non-negative sizes and yaw sine and cosine the tests rely on. ShapesOverlap and
 * RaycastShape pick a routine by kind, and box tests work in the box's own frame or on its axes,
 * so rotation reduces to a few products.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace rh {

namespace {

// Box-local x/z of a world offset (the inverse of the box's yaw).
inline void ToLocal(const ShapeData& b, float wx, float wz, float& lx, float& lz) {
    lx = b.cosYaw * wx - b.sinYaw * wz;
    lz = b.sinYaw * wx + b.cosYaw * wz;
}
inline Vector3 ToWorldDir(const ShapeData& b, const Vector3& l) {
    return {b.cosYaw * l.x + b.sinYaw * l.z, l.y, -b.sinYaw * l.x + b.cosYaw * l.z};
}

bool SphereSphere(const ShapeData& a, const ShapeData& b) {
    Vector3 d = a.center - b.center;
    float r = a.radius + b.radius;
    return d.sqrMagnitude() <= r * r;
}

bool SphereBox(const ShapeData& s, const ShapeData& b) {
    float lx, lz;
    ToLocal(b, s.center.x - b.center.x, s.center.z - b.center.z, lx, lz);
    float ly = s.center.y - b.center.y;
    // Clamping gives the box point nearest the sphere's centre, so dx, dy and dz are the gap to
    // it, all zero when the centre lies inside.
    float dx = lx - std::clamp(lx, -b.half.x, b.half.x);
    float dy = ly - std::clamp(ly, -b.half.y, b.half.y);
    float dz = lz - std::clamp(lz, -b.half.z, b.half.z);
    return dx * dx + dy * dy + dz * dz <= s.radius * s.radius;
}

// Half width of box b projected on the world x/z axis (ax, az).
inline float Projected(const ShapeData& b, float ax, float az) {
    float ux = b.cosYaw, uz = -b.sinYaw;   // own x axis
    float vx = b.sinYaw, vz = b.cosYaw;    // own z axis
    return b.half.x * std::fabs(ux * ax + uz * az) + b.half.z * std::fabs(vx * ax + vz * az);
}

bool BoxBox(const ShapeData& a, const ShapeData& b) {
    if (std::fabs(a.center.y - b.center.y) > a.half.y + b.half.y) return false;
    float dx = b.center.x - a.center.x, dz = b.center.z - a.center.z;
    // Upright boxes can only be separated vertically or along an edge normal of their footprints,
    // so these four axes settle the rest. The strict comparison below lets touching boxes count as
    // overlapping.
    const float axes[4][2] = {{a.cosYaw, -a.sinYaw}, {a.sinYaw, a.cosYaw}, {b.cosYaw, -b.sinYaw}, {b.sinYaw, b.cosYaw}};
    for (const auto& ax : axes) {
        float dist = std::fabs(dx * ax[0] + dz * ax[1]);
        if (dist > Projected(a, ax[0], ax[1]) + Projected(b, ax[0], ax[1])) return false;
    }
    return true;
}

}  // namespace

ShapeData WorldShapeOf(const Transform& t, const LocalShape& l) {
    const Vector3 scale = t.lossyScale();
    const bool offset = l.center.x != 0.0f || l.center.y != 0.0f || l.center.z != 0.0f;
    const Vector3 center = offset ? t.TransformPoint(l.center) : t.position();
    if (l.kind == ShapeKind::Sphere)
        return MakeSphere(center, l.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}));
    return MakeBox(center, Vector3::Scale(l.size, scale) * 0.5f, t.rotation());
}

ShapeData MakeBox(const Vector3& center, const Vector3& half, const Quaternion& rotation) {
    ShapeData s;
    s.kind = ShapeKind::Box;
    s.center = center;
    // A mirrored scale makes halves negative, and std::clamp in SphereBox needs its low bound not
    // to exceed its high one.
    s.half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    // The yaw of the rotation: from its forward axis, or from its right axis when it looks
    // straight up or down.
    Vector3 f = rotation * Vector3::forward();
    float len = std::sqrt(f.x * f.x + f.z * f.z);
    // A shorter horizontal part gives no dependable heading, and dividing by it could blow up.
    if (len > 1e-4f) {
        s.sinYaw = f.x / len;
        s.cosYaw = f.z / len;
    } else {
        Vector3 r = rotation * Vector3::right();
        len = std::sqrt(r.x * r.x + r.z * r.z);
        if (len > 1e-4f) {
            s.cosYaw = r.x / len;
            s.sinYaw = -r.z / len;
        }
    }
    // Each world extent sums both turned half sizes: halves x 2 and z 1 at a quarter turn give
    // extents x 1 and z 2.
    float c = std::fabs(s.cosYaw), sn = std::fabs(s.sinYaw);
    s.extents = {c * s.half.x + sn * s.half.z, s.half.y, sn * s.half.x + c * s.half.z};
    return s;
}

bool ShapesOverlap(const ShapeData& a, const ShapeData& b) {
    if (a.kind == ShapeKind::Sphere) return b.kind == ShapeKind::Sphere ? SphereSphere(a, b) : SphereBox(a, b);
    // SphereBox takes the sphere first, so a box-sphere pair is swapped.
    return b.kind == ShapeKind::Sphere ? SphereBox(b, a) : BoxBox(a, b);
}

bool RaycastShape(const ShapeData& s, const Ray& ray, float maxDistance, float& distance, Vector3& normal) {
    if (s.kind == ShapeKind::Sphere) {
        Vector3 m = ray.origin - s.center;
        float b = Vector3::Dot(m, ray.direction);
        float c = m.sqrMagnitude() - s.radius * s.radius;
        if (c <= 0.0f || b > 0.0f) return false;   // starts inside, or points away
        // This quadratic leaves out the squared length of the direction, so the direction must be
        // a unit vector. From 5 units away, aimed at the centre of a radius 1 sphere: b = -5, c =
        // 24, disc = 1, t = 4.
        float disc = b * b - c;
        if (disc < 0.0f) return false;
        float t = -b - std::sqrt(disc);
        if (t > maxDistance) return false;
        distance = std::max(t, 0.0f);
        normal = (ray.GetPoint(distance) - s.center).normalized();
        return true;
    }
    // Slab test in the box's own frame.
    Vector3 o, d;
    ToLocal(s, ray.origin.x - s.center.x, ray.origin.z - s.center.z, o.x, o.z);
    o.y = ray.origin.y - s.center.y;
    ToLocal(s, ray.direction.x, ray.direction.z, d.x, d.z);
    d.y = ray.direction.y;
    float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
    int enterAxis = -1;
    float enterSign = 0.0f;
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {s.half.x, s.half.y, s.half.z};
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(oa[k]) > ha[k]) inside = false;
        // Dividing by a near-zero component is avoided; a ray running within this slab puts no
        // limit on the distance.
        if (std::fabs(da[k]) < 1e-12f) {
            if (std::fabs(oa[k]) > ha[k]) return false;   // parallel to the slab and outside it
            continue;
        }
        float t1 = (-ha[k] - oa[k]) / da[k], t2 = (ha[k] - oa[k]) / da[k];
        // With half size 1, origin -5 and direction +1, t1 is 4 and t2 is 6, so the hit is on the
        // -half face and the normal points to -1.
        float sign = -1.0f;   // entering through the -half face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The ray is in the box only once it has entered every slab, so the latest entry gives
        // both the hit distance and the face.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = k;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        // It leaves one slab before entering another, so it misses.
        if (tEnter > tExit) return false;
    }
    // An origin exactly on a face still counts as inside. A negative entry means the box was
    // entered behind the origin.
    if (inside || enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    distance = tEnter;
    Vector3 ln;
    (enterAxis == 0 ? ln.x : enterAxis == 1 ? ln.y : ln.z) = enterSign;
    normal = ToWorldDir(s, ln);
    return true;
}

}  // namespace rh
