#pragma once
#include "engine/physics/Collider.h"

namespace rh {

// A box of `size` (local units, each axis >= 0) around `center`, scaled by the object's lossy
// scale. Only the yaw of the object's rotation turns it (see Shape.h): on our flat ground boxes
// stand upright.
class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

    LocalShape localShape() const override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace rh
