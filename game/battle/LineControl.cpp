/*
 * Stretches the line and puts the marker the same distance along its parent's forward axis; either
 * may be unset.
 */
#include "game/battle/LineControl.h"

namespace rh {

void LineControl::LineShow(float distance) {
    if (Transform* l = line) {
        const Vector3 s = l->localScale();
        l->SetLocalScale(Vector3(s.x, s.y, distance * 5.0f));
    }
    if (Transform* p = point) {
        if (Transform* origin = p->parent()) p->SetPosition(origin->position() + origin->forward() * distance);
    }
}

}  // namespace rh
