#pragma once
// The world-space form of a collider that the physics world keeps in flat arrays, and the exact
// tests on it. Boxes keep only the turn about the vertical axis (yaw) of their rotation: the
// battlefield is flat, so a box tilted about x or z is treated as the upright box of the same
// yaw. Spheres are exact.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace rh {

enum class ShapeKind : uint8_t { Sphere, Box };

struct ShapeData {
    Vector3 center;         // world centre
    Vector3 extents;        // half sizes of the world axis-aligned box around the shape
    Vector3 half;           // box: half sizes along its own axes, world units
    float radius = 0.0f;    // sphere: world radius
    float cosYaw = 1.0f;    // box: its own x axis is (cosYaw, 0, -sinYaw) in the world
    float sinYaw = 0.0f;
    ShapeKind kind = ShapeKind::Sphere;
};

// A collider's own settings, in its object's local space.
struct LocalShape {
    Vector3 center;                   // offset from the object's origin
    Vector3 size{1.0f, 1.0f, 1.0f};   // box: edge lengths
    float radius = 0.5f;              // sphere
    ShapeKind kind = ShapeKind::Sphere;
    bool trigger = false;
};

class Transform;

// The world form of `local` on an object placed by `t`: a sphere's radius grows with the largest
// absolute axis of the lossy scale, a box's size with each axis.
ShapeData WorldShapeOf(const Transform& t, const LocalShape& local);

inline ShapeData MakeSphere(const Vector3& center, float radius) {
    ShapeData s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius < 0.0f ? -radius : radius;
    s.extents = {s.radius, s.radius, s.radius};
    s.half = s.extents;
    return s;
}
ShapeData MakeBox(const Vector3& center, const Vector3& half, const Quaternion& rotation);

// True when the two shapes touch or overlap (touching at one point counts).
bool ShapesOverlap(const ShapeData& a, const ShapeData& b);

// Where `ray` first enters the shape within maxDistance. A ray that starts inside the shape
// does not hit it (the same rule as for every ray query: only surfaces seen from outside count).
bool RaycastShape(const ShapeData& s, const Ray& ray, float maxDistance, float& distance, Vector3& normal);

}  // namespace rh
