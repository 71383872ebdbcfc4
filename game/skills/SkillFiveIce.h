#pragma once
// The ice field (skill 4, "skill/skillFiveIce"). Shown, it reads skill 4: the enemies' shared
// speed factor Sys::speedRate eases down towards 1 - DownRate at 20 per second (while more than
// 0.1 above it; already that close, it goes straight on); then the ice holds: the frost loop
// (24) for 1.41 s, the frost sound once, and the rest of `duration`. At the end the speed factor
// is 1 again, "技能结束" is posted and the object returns to the pool. Hidden or destroyed
// before that (the battle left under it), it still gives the speed back and stops its loop, so
// that the menu's idle fight does not crawl to the frost sound.
#include <cstdint>

#include "engine/anim/ParticleSystem.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"

namespace rh {

class SkillFiveIce : public Component {
public:
    static constexpr float kEasing = 20.0f;        // speed factor per second
    static constexpr float kCloseEnough = 0.1f;    // the easing stops this close to the target
    static constexpr float kLoopTime = 1.41f;      // s of the frost loop

    Ref<ParticleSystem> ice;   // (template)
    float duration = 5.0f;     // s the field lasts
    float downRate = 0.0f;     // the speed factor it brings the enemies to
    int32_t state = 0;         // 0 easing, 1 holding, 2 done

    void OnEnable() override;
    void OnDisable() override;

private:
    Co Freeze();
    bool running_ = false;     // between the show and the end: the speed factor is the ice's
};

}  // namespace rh
