/*
 * Adds a box size to the base collider's settings and reports each change of it through
 * ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace rh {

void BoxCollider::SetSize(const Vector3& s) {
    // Negative sizes become 0.
    size_ = {std::max(s.x, 0.0f), std::max(s.y, 0.0f), std::max(s.z, 0.0f)};
    ShapeChanged();
}

LocalShape BoxCollider::localShape() const {
    LocalShape l = Collider::localShape();
    l.kind = ShapeKind::Box;
    l.size = size_;
    return l;
}

}  // namespace rh
