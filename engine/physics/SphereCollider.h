#pragma once
#include "engine/physics/Collider.h"

namespace rh {

// A sphere around `center`. Its world radius is `radius` times the largest absolute axis of the
// object's lossy scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);   // local units, >= 0

    LocalShape localShape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace rh
