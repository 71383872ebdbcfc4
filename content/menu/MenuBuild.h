#pragma once
// The pieces the menu's builders share inside content/menu.
#include "engine/math/Vector.h"

namespace rh {
class BeginUI;
class GameObject;
class Transform;
}  // namespace rh

namespace rh::content {

// The menu's dialogs, hidden, under the canvas: the double-attack offer and the settings.
void BuildDoubleAttackPanel(Transform* canvas, BeginUI& menu);
void BuildSetPanel(Transform* canvas, BeginUI& menu);

// A lesson's hand at `at` (canvas units from the bottom-left of `parent`), pointing `towards`
// (a unit direction): an arrow-like hand that bobs, over a ring on the target.
GameObject* LessonHand(Transform* parent, Vector2 at, Vector2 towards, float ring);

// The stage map template and the placeholder panels.
void RegisterStageMap();
void RegisterPlaceholderPanels();
void RegisterTutorialCard();

}  // namespace rh::content
