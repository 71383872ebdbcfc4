#pragma once
// A stretched line effect with a marker at its far end: LineShow(distance) makes the line
// `distance` long (its length scale is distance x 5) and moves the marker there. Available to be
// bound to an animation or control; no game code calls it.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rh {

class LineControl : public Component {
public:
    Ref<Transform> line;    // the line, stretched along its local z (template)
    Ref<Transform> point;   // the marker; its parent is the line's origin (template)

    void LineShow(float distance);
};

}  // namespace rh
