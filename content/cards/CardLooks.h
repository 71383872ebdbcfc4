#pragma once
// Look components of the skills tab and the weapons panel (they decide nothing; they show what
// the panels' animators play): a glow that flashes over a button while its "move" plays, and the
// controllers the panels' animators run; and two small pieces their layouts share.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/anim/Animator.h"
#include "content/style/Sprites.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace rh {
class Button;
class GameObject;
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

// An operation of `target` with its arguments, as a button's handler: it does nothing once the
// target is gone.
template <class C, class... A>
std::function<void()> Call(C& target, void (C::*operation)(A...), std::decay_t<A>... args) {
    Ref<C> self(&target);
    return [self, operation, args...] {
        if (C* p = self) (p->*operation)(args...);
    };
}

// A dialog named `name` over `parent`: a dim, the card of `size` that pops in, its title in a
// `look` ribbon, and a picture named `picture` on a glow near its top. Answers the picture.
struct PictureDialog {
    GameObject* dialog;
    GameObject* card;
    Image* picture;
};
PictureDialog MakePictureDialog(Transform* parent, const std::string& name, Vector2 size, const std::string& title, style::ButtonStyle look,
                                const std::string& picture, float pictureY, float pictureSize);

// A recessed slot that is a button (cards, partner tiles, weapon slots), with a gold ring named
// `ring` around it, hidden, that marks the chosen one.
struct ChosenSlot {
    GameObject* slot;
    Button* button;
    GameObject* ring;
};
ChosenSlot MakeChosenSlot(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, std::function<void()> onClick,
                          const std::string& ring);

// A ribbon named `name` with a section's title (a layout text).
void SectionTitle(Transform* parent, const std::string& name, Vector2 anchor, Vector2 pos, const std::string& title);
// A text the code fills, left-aligned, at `pos` from its parent's centre.
Text* LeftLabel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, int fontSize, Color color);

}  // namespace rh::content
