#pragma once
// A lesson button appears half a second after it is shown: its scale is 0 until then, 1 after.
// The wait runs on real time, so a lesson shown over a paused battle still gets its button.
#include "engine/co/Co.h"
#include "engine/core/Component.h"

namespace rh {

class TeacherButtonShow : public Component {
public:
    static constexpr float kDelay = 0.5f;   // real seconds

    void OnEnable() override;

private:
    Co Appear();
};

}  // namespace rh
