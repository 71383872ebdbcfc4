/*
 * Reads the language only on enable, so a later switch waits for the next one.
 */
#include "game/core/UIImage.h"

#include "game/core/GameDate.h"

namespace rh {

void UIImage::OnEnable() {
    if (!targetImage) return;
    targetImage->sprite = changeImages[GameDate::Instance().date.language == 1 ? 0 : 1];
}

}  // namespace rh
