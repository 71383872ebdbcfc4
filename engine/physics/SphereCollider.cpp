/*
 * Keeps a non-negative local radius and adds it, with the sphere kind, to the settings from
 * Collider::localShape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace rh {

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.0f);
    ShapeChanged();
}

LocalShape SphereCollider::localShape() const {
    LocalShape l = Collider::localShape();
    l.kind = ShapeKind::Sphere;
    l.radius = radius_;
    return l;
}

}  // namespace rh
