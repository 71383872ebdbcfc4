#pragma once
// How dialogs, reward buttons, their declines and lesson buttons behave on screen, for every
// area's layouts (the behaviours themselves are game/menus' components):
//   PopIn         a dialog's card grows in each time the dialog shows (UIShowSmallToBig)
//   RewardButton  a button that asks the reward gate for a grant: the "vip" badge with a turning
//                 ring of dashes and a sweep of light across the face (ADGetButton)
//   DeclineButton the plain text button beside it that fades in after 2 s (ADNoGetButton)
//   LessonButton  a tutorial button that appears half a second after its lesson (TeacherButtonShow)
//   LessonHand    a lesson's hand that points at what to press and bobs towards it
#include <functional>
#include <string>

#include "content/style/Sprites.h"
#include "engine/math/Vector.h"

namespace rh {
class Button;
class GameObject;
class Transform;
}  // namespace rh

namespace rh::content::ui {

// The sprite "vip" that reward buttons show. Call once per engine.
void RegisterDialogLooks();

void PopIn(GameObject* card);

// Gives an existing button the reward look: the badge of `badge` canvas units at `at` from
// `anchor` (in the button), the ring turning around it and the sweep across the face.
void RewardLook(Button* button, Vector2 anchor, Vector2 at, float badge);
// A reward button in `look` with `caption` on its right half; the badge sits on the left.
Button* RewardButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                     const std::string& caption, std::function<void()> onClick,
                     style::ButtonStyle look = style::ButtonStyle::Special);

// A text button (its text is the child "Text") that becomes twice as wide as its text.
Button* DeclineButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, float height,
                      const std::string& caption, std::function<void()> onClick);

void LessonButton(GameObject* button);

// A lesson's hand at `at` (canvas units from the bottom-left of `parent`), pointing `towards`
// (a unit direction): an arrow-like hand that bobs in real time, over a ring of `ring` canvas
// units on the target (none at 0). Answers the hand.
GameObject* LessonHand(Transform* parent, Vector2 at, Vector2 towards, float ring);

}  // namespace rh::content::ui
