#pragma once
// The small floating label a skill object shows its time left with ("UI/skillTimeDown", pooled
// under "skillTimeDown" and taken by Sys::LoadTimeDown 7 units above its owner). It is drawn in
// the world, facing the camera.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Visual.h"

namespace rh {

class SkillTimeDown : public Component {
public:
    Ref<Visual> showText;   // the label (template)

    void Show(std::string_view text);
    // The whole seconds left of `seconds`, rounded up, as the skills count down.
    void ShowSecondsLeft(float seconds);
};

}  // namespace rh
