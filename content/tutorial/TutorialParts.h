#pragma once
// The pieces of the tutorial's content that its files share.
#include "engine/assets/Resources.h"

namespace rh::content {

// "little/enemy_bazi", the training dummy (TutorialContent.h).
Prefab TrainingDummyTemplate();

}  // namespace rh::content
