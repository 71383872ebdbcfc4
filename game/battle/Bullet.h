#pragma once
// The root of a bullet group: the group flies while its bullets do (each bullet moves itself),
// lives `flyTime` seconds from the moment it is shown, then hides its bullets, puts them back in
// formation and, 0.3 s later, returns to the pool under `recycleStr`. The group's object name is
// the shot's damage, set by whoever fired it; what a bullet hits reads it from the bullet's
// parent.
#include <string>
#include <vector>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace rh {

class Bullet : public Component {
public:
    static constexpr float kRecycleDelay = 0.3f;   // s between hiding the bullets and pooling the group

    float flyTime = 10.0f;                    // s the group lives after it is shown
    std::string recycleStr = "bulletFather1"; // pool key it returns under (each template sets its own)
    std::vector<Ref<GameObject>> bulletSons;  // the bullets of the group (template)
    std::vector<Vector3> bulletSonPos;        // their local positions, recorded at first start

    void OnEnable() override;
    void Start() override;

private:
    Co Life();
};

}  // namespace rh
