#pragma once
// The interface as a draw list: every graphic the interface shows (engine/ui/UiDraw.h), in its
// drawing order, in screen pixels with the origin at the top-left of the game's view. Images
// are their sprite drawn at the size they are shown (fills cut as a fan, tiles repeated at the
// sprite's native size), raw images their render texture, texts one picture per run of one
// look with the Outline or Shadow effect drawn first; masks become scissor rectangles.
#include "engine/render/DrawList.h"

namespace rh {

struct UiPassStats {
    size_t images = 0;
    size_t texts = 0;
    size_t rawImages = 0;
};

UiPassStats BuildUiPass(DrawList& out);

}  // namespace rh
