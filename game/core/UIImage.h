#pragma once
// An image with one picture per language: when shown it takes changeImages[0] in Chinese
// (Date::language 1) and changeImages[1] otherwise.
#include <array>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace rh {

class UIImage : public Component {
public:
    Ref<Image> targetImage;                 // set in the layout
    std::array<SpriteRef, 2> changeImages;  // [0] Chinese, [1] English

    void OnEnable() override;
};

}  // namespace rh
