#pragma once
// Pops a dialog in: each time its object is shown it starts at scale 0 and grows, once per
// frame, 10 % of the remaining way towards its layout scale, and snaps to that scale once it is
// within 0.1. Frames, not seconds: a dialog shown while the game is paused grows all the same.
//
// The target is the scale the layout gave the object, taken once when it is made. Showing the
// object again while it is still growing starts over from 0 towards the same target, and hiding
// it midway leaves it at the target, so no later showing can inherit a half-grown scale.
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace rh {

class UIShowSmallToBig : public Component {
public:
    static constexpr float kShare = 0.1f;   // of the remaining way, per frame
    static constexpr float kSnap = 0.1f;    // distance (as a 3D vector) at which the scale snaps

    Vector3 nowSize{1, 1, 1};               // the target scale: the layout's, taken in Awake
    Ref<Transform> rectTransform;           // its own node

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Co Grow();
};

}  // namespace rh
