#pragma once
// Scales an interface element so that it fills one cell of a grid layout: when it starts, its
// uniform scale becomes the cell width divided by its own width.
#include "engine/core/Component.h"
#include "engine/ui/LayoutGroup.h"

namespace rh {

class GridSize : public Component {
public:
    Ref<GridLayoutGroup> layoutGroup;   // the grid whose cell size is the target (layout)

    void Start() override;
};

}  // namespace rh
