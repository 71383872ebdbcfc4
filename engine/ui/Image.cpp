/*
 * Works out what part of a rectangle an image covers. drawRect fits the picture into the
 * rectangle, and FillPolygon then cuts the shown share out of a unit square that stands for that
 * picture. Radial fills share one helper, Pie, which walks the square's outline from a start angle
 * and takes its end points from SquareExit. Angles are in degrees, counter-clockwise from the
 * right, so clockwise sweeps are negative.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace rh {

void Image::SetFillAmount(float amount) {
    // NaN is caught first because std::clamp would pass it through: its comparisons with both
    // bounds are false.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    const SpriteRef& s = activeSprite();
    if (!s) return;
    if (RectTransform* rt = rectTransform()) rt->SetSize(s->size);
}

Rect Image::drawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    const SpriteRef& s = activeSprite();
    // Sizes of zero or less leave the rectangle as it is, which also keeps the aspect divisions
    // below from dividing by zero.
    if (!preserveAspect || !s || s->size.x <= 0.0f || s->size.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f ||
        (type != ImageType::Simple && type != ImageType::Filled))
        return r;
    float spriteAspect = s->size.x / s->size.y;
    float rectAspect = r.width / r.height;
    // The wider shape keeps the full width and loses height. A 200x100 sprite in a 100x100
    // rectangle has aspect 2 against 1, so h is 50 and the picture starts 25 above the rectangle's
    // bottom.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
}

namespace {
// Where a ray from `c` in direction `angleDeg` leaves the unit square.
Vector2 SquareExit(Vector2 c, float angleDeg) {
    float rad = angleDeg * Mathf::Deg2Rad;
    Vector2 d{std::cos(rad), std::sin(rad)};
    float t = Mathf::Infinity;
    // The nearest side hit gives the smallest t. The thresholds matter for axis-aligned rays:
    // cos(90 degrees) comes out as a tiny non-zero number, and from a centre on the left edge it
    // could otherwise give t = 0 and stop the ray at the centre.
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vector2 p = c + d * t;
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// A pie from centre `c` sweeping `sweepDeg` (negative: clockwise) from `startDeg`, cut to the
// unit square: the centre, the exit point at the start, the square's corners passed, the end.
std::vector<Vector2> Pie(Vector2 c, float startDeg, float sweepDeg) {
    std::vector<Vector2> out{c, SquareExit(c, startDeg)};
    const float span = std::fabs(sweepDeg);
    const float dir = sweepDeg < 0.0f ? -1.0f : 1.0f;
    struct Passed { float along; Vector2 p; };
    std::vector<Passed> corners;
    for (Vector2 k : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        Vector2 v = k - c;
        if (v.sqrMagnitude() < 1e-12f) continue;
        float a = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
        // Degrees from the start measured in the sweep's direction, wrapped into one turn.
        // Clockwise from 90, a corner at 45 gives -1 * (45 - 90) = 45.
        float along = Mathf::Repeat(dir * (a - startDeg), 360.0f);
        // Corners level with the start or the end are left out, since SquareExit already supplies
        // those points.
        if (along > 1e-4f && along < span - 1e-4f) corners.push_back({along, k});
    }
    std::sort(corners.begin(), corners.end(), [](const Passed& a, const Passed& b) { return a.along < b.along; });
    for (const Passed& k : corners) out.push_back(k.p);
    out.push_back(SquareExit(c, startDeg + sweepDeg));
    return out;
}
}  // namespace

std::vector<Vector2> Image::FillPolygon() const {
    const std::vector<Vector2> whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (type != ImageType::Filled) return whole;
    const float a = fillAmount_;
    if (a <= 0.0f) return {};
    const int o = fillOrigin;
    const float cw = fillClockwise ? -1.0f : 1.0f;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (o == static_cast<int>(OriginHorizontal::Right)) return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
            return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
        case FillMethod::Vertical:
            if (o == static_cast<int>(OriginVertical::Top)) return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
            return {{0, 0}, {1, 0}, {1, a}, {0, a}};
        case FillMethod::Radial90: {
            static const Vector2 kCentre[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            int k = std::clamp(o, 0, 3);
            // Clockwise pies start on the quadrant's far edge, counter-clockwise ones 90 degrees
            // earlier. For origin 0, clockwise at 0.5, the sweep runs from 90 to 45 and gives
            // (0,0), (0,1), (1,1), half the square.
            float startCw = 90.0f - 90.0f * static_cast<float>(k);
            float start = fillClockwise ? startCw : startCw - 90.0f;
            return Pie(kCentre[k], start, cw * a * 90.0f);
        }
        case FillMethod::Radial180: {
            static const Vector2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            int k = std::clamp(o, 0, 3);
            float startCw = 180.0f - 90.0f * static_cast<float>(k);
            float start = fillClockwise ? startCw : startCw - 180.0f;
            return Pie(kCentre[k], start, cw * a * 180.0f);
        }
        case FillMethod::Radial360: {
            int k = std::clamp(o, 0, 3);
            // Both directions start from the same ray here, as a full turn has no second edge:
            // origin 0 points down (-90), and each step turns it 90 degrees counter-clockwise.
            float start = -90.0f + 90.0f * static_cast<float>(k);
            return Pie({0.5f, 0.5f}, start, cw * a * 360.0f);
        }
    }
    return whole;
}

void RawImage::SetNativeSize() {
    if (!texture) return;
    if (RectTransform* rt = rectTransform())
        rt->SetSize({static_cast<float>(texture->width), static_cast<float>(texture->height)});
}

}  // namespace rh
