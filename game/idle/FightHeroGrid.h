#pragma once
// One tile button of the idle squad dialog, as the panel finds it in its layout: the button, the
// marker shown while the tile's hero is in the squad ("chooseImage"), the hero's portrait
// ("mask/heroImage"), the level text ("lvText") and the level the tile shows (-1 while hidden).
#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rh {

struct FightHeroGrid {
    Ref<Button> button;
    Ref<GameObject> chooseImage;
    Ref<Image> heroImage;
    Ref<Text> lvText;
    Ref<Image> lvImage;      // not used by the idle panel
    int32_t heroLv = -1;
};

}  // namespace rh
