#pragma once
// Look components of the skills tab and the weapons panel (they decide nothing; they show what
// the panels' animators play): a glow that flashes over a button while its "move" plays, and the
// controllers the panels' animators run; and two small pieces their layouts share.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace rh {
class Text;
class Transform;
}

namespace rh::content {

// "idle", and the one-off "skillUp" (0.6 s) that a card plays when its skill rises.
std::shared_ptr<const AnimatorController> SkillUpController();

// Flashes `image` (its alpha rises and falls, its object grows a little) while `anim` plays
// `state`; invisible otherwise.
class StateFlash : public Component {
public:
    Ref<Animator> anim;
    Ref<Image> image;
    std::string state = "move";
    void LateUpdate() override;
};

// A glow named `name` over its parent, flashed by an animator of its own (PulseController,
// state "move"): the "animaImage" of buttons that play "move" when pressed.
Animator* AnimaImage(Transform* parent, const std::string& name = "animaImage");

// A ribbon named `name` with a section's title (a layout text).
void SectionTitle(Transform* parent, const std::string& name, Vector2 anchor, Vector2 pos, const std::string& title);
// A text the code fills, left-aligned, at `pos` from its parent's centre.
Text* LeftLabel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, int fontSize, Color color);

}  // namespace rh::content
