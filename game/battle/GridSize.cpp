/*
 * Runs once, leaving the scale untouched when the grid, the rectangle or a positive width is
 * absent.
 */
#include "game/battle/GridSize.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

namespace rh {

void GridSize::Start() {
    GridLayoutGroup* grid = layoutGroup;
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!grid || !rect) return;
    const float width = rect->rect().width;
    if (width <= 0.0f) {
        Log::Warning("GridSize on \"{}\": the element has no width to scale from", name());
        return;
    }
    // A cell 150 wide and an element 200 wide give 0.75.
    const float s = grid->cellSize.x / width;
    transform()->SetLocalScale(Vector3(s, s, s));
}

}  // namespace rh
