/*
 * Answers where a graphic sits and whether a screen point hits it. ContainsScreenPoint hands the
 * graphic's RectTransform to QuadContains, and a graphic without one contains nothing. Both
 * lookups read the hierarchy afresh on each call, so reparenting needs no notice here.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace rh {

bool QuadContains(const RectTransform& rt, Vector2 p) {
    // The rectangle's screen quad (it may be rotated or scaled, even to nothing).
    Vector3 c[4];
    rt.GetWorldCorners(c);
    auto cross = [&](int i) {
        const Vector3& a = c[i];
        const Vector3& b = c[(i + 1) % 4];
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    // Cross product of the diagonals, twice the signed area. Its sign is the winding, which a
    // mirroring scale flips, so the edge tests below compare against it.
    float area = (c[2].x - c[0].x) * (c[3].y - c[1].y) - (c[2].y - c[0].y) * (c[3].x - c[1].x);
    if (std::fabs(area) < 1e-6f) return false;
    bool positive = area > 0.0f;
    for (int i = 0; i < 4; ++i) {
        float k = cross(i);
        if (positive ? k < 0.0f : k > 0.0f) return false;
    }
    return true;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled() && t->gameObject()->activeInHierarchy())
            return c;
    return nullptr;
}

bool Graphic::ContainsScreenPoint(Vector2 screen) const {
    RectTransform* rt = rectTransform();
    return rt && QuadContains(*rt, screen);
}

}  // namespace rh
