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

// The stage map template.
void RegisterStageMap();

}  // namespace rh::content
