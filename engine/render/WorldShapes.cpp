// The drawing of each kind of visual (WorldShapes.h) but boxes (WorldBox.cpp).
#include "engine/render/WorldShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/PaletteSwap.h"
#include "engine/render/Visual.h"
#include "engine/render/WorldLooks.h"
#include "engine/ui/TextLayout.h"

namespace rh {
namespace {

constexpr Color32 kUntinted{255, 255, 255, 255};

// A small well-mixed hash: particle directions must not change from frame to frame.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / 16777215.0f; }

// Is a circle of radius r around p (target pixels) anywhere inside the viewport?
bool Visible(const WorldView& view, Vector2 p, float r) {
    const Rect& vp = view.viewport;
    return p.x + r >= vp.x && p.x - r <= vp.xMax() && p.y + r >= vp.y && p.y - r <= vp.yMax();
}

// Where an ellipse lying in the plane of `ax` and `az` (half-axis vectors in world units) round
// `centre` appears: the bounding box of its projected rim, in target pixels. A circle seen in
// perspective is an ellipse again, and, for the level camera the game uses, one that fills
// this box; drawn as an upright rectangle it stays a plain copy of a picture.
bool FlatBox(const WorldView& view, Vector3 centre, Vector3 ax, Vector3 az, Rect& box) {
    constexpr int kRim = 24;
    struct Rim {
        float c[kRim], s[kRim];
        Rim() {
            for (int i = 0; i < kRim; ++i) {
                const float a = Mathf::PI * 2.0f * static_cast<float>(i) / kRim;
                c[i] = std::cos(a);
                s[i] = std::sin(a);
            }
        }
    };
    static const Rim rim;
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < kRim; ++i) {
        Vector2 p;
        float d;
        if (!view.Project(centre + ax * rim.c[i] + az * rim.s[i], p, d)) return false;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    const Rect& vp = view.viewport;
    return box.width > 0.3f && box.height > 0.3f && box.xMax() >= vp.x && box.x <= vp.xMax() && box.yMax() >= vp.y &&
           box.y <= vp.yMax();
}

// A picture `w` x `h` pixels centred on `p`, on whole pixels: drawn at the size it was made,
// it is a plain copy (no filtering, and the fastest path of a software renderer).
Rect Snapped(Vector2 p, int w, int h) {
    return {std::round(p.x - static_cast<float>(w) * 0.5f), std::round(p.y - static_cast<float>(h) * 0.5f), static_cast<float>(w),
            static_cast<float>(h)};
}

// A large disc or ring lying on the ground, drawn as rows of spans: where a row crosses the
// shape's middle (inside its stroke, clear of its soft edge) a ring leaves it out and an opaque
// disc fills it with plain colour, unblended; the rest of the row, the shape's edge, is copied
// from its picture. `share` is the stroke as a share of the box's width and height, as the
// picture has it (0 for a disc without one). Rows about 24 pixels high keep the copied edge
// thin without many more quads; spans are cut to the viewport.
void DrawFlatBands(DrawList& out, const ImageRef& image, const Rect& box, float share, const Rect& viewport, const Color32* solid) {
    const int rows = std::clamp(static_cast<int>(std::ceil(box.height / 24.0f)), 8, 32);
    const float a = box.width * 0.5f, b = box.height * 0.5f;
    const float ia = a - share * box.width, ib = b - share * box.height;
    auto halfWidth = [](float semiX, float semiY, float v) {
        float k = 1.0f - (v * v) / (semiY * semiY);
        return k > 0 ? semiX * std::sqrt(k) : 0.0f;
    };
    // Rows and spans on whole pixels (the box is): each span is then a plain copy of its part
    // of the picture, and neighbours neither overlap nor leave a seam. The middles go first,
    // then the edges (they do not overlap): two batches, whatever the number of rows.
    auto emitRows = [&](bool middles) {
        for (int row = 0; row < rows; ++row) {
            float y0 = std::round(box.height * static_cast<float>(row) / static_cast<float>(rows));
            float y1 = std::round(box.height * static_cast<float>(row + 1) / static_cast<float>(rows));
            const float v0 = y0 - b, v1 = y1 - b;
            const float nearV = (v0 <= 0 && v1 >= 0) ? 0.0f : std::min(std::fabs(v0), std::fabs(v1));
            const float farV = std::max(std::fabs(v0), std::fabs(v1));
            // A pixel of soft edge round the outside, and round the middle; the box's half width
            // may end on half a pixel, so spans are measured from its left edge.
            const float outer = std::min(a, halfWidth(a, b, nearV) + 1.5f);
            const float inner = ia > 0 && ib > 0 && farV < ib ? std::max(0.0f, halfWidth(ia, ib, farV) - 1.5f) : 0.0f;
            const float left = std::floor(a - outer), right = std::ceil(a + outer);
            const float holeLeft = std::ceil(a - inner), holeRight = std::floor(a + inner);
            // The row's part of the viewport.
            y0 = std::max(y0, std::ceil(viewport.y - box.y));
            y1 = std::min(y1, std::floor(viewport.yMax() - box.y));
            if (y1 - y0 < 0.5f) continue;
            auto span = [&](float x0, float x1, bool fill) {   // pixels from the box's left edge
                if (fill != middles) return;
                x0 = std::max(x0, std::ceil(viewport.x - box.x));
                x1 = std::min(x1, std::floor(viewport.xMax() - box.x));
                if (x1 - x0 < 0.5f) return;
                Rect r{box.x + x0, box.y + y0, x1 - x0, y1 - y0};
                if (fill) {
                    out.OpaqueRectangle(r, *solid);
                    return;
                }
                Rect uv{x0 / box.width, y0 / box.height, (x1 - x0) / box.width, (y1 - y0) / box.height};
                out.Rectangle(image, r, {255, 255, 255, 255}, uv);
            };
            if (holeRight - holeLeft < 1.0f) {
                span(left, right, false);
            } else {
                span(left, holeLeft, false);
                if (solid) span(holeLeft, holeRight, true);
                span(holeRight, right, false);
            }
        }
    };
    if (solid) emitRows(true);
    emitRows(false);
}

}  // namespace

bool DrawBall(const WorldView& view, const WorldSubject& s, DrawList& out) {
    Vector2 px;
    float depth;
    if (!view.Project(s.centre, px, depth)) return false;
    const float r = s.visual.size.x * std::fabs(s.scale.x) * 0.5f * view.PixelsPerUnit(depth);
    if (r < 0.3f || !Visible(view, px, r)) return false;
    const int size = RasterBucket(r * 2);
    out.Rectangle(out.SpriteImage(LookSprite(Look::Ball, s.fill, s.outline, s.rim), size, size), Snapped(px, size, size), kUntinted);
    return true;
}

bool DrawCapsule(const WorldView& view, const WorldSubject& s, DrawList& out) {
    const Visual& v = s.visual;
    Vector2 px;
    float depth;
    if (!view.Project(s.centre, px, depth)) return false;
    const float diameter = v.size.x * std::fabs(s.scale.x), height = v.size.y * std::fabs(s.scale.y);
    const float half = std::max(height * 0.5f - diameter * 0.5f, 0.0f);
    const Vector3 up = s.rotation * Vector3::up();
    Vector2 bottom, top;
    float d0, d1;
    if (!view.Project(s.centre - up * half, bottom, d0) || !view.Project(s.centre + up * half, top, d1)) return false;
    const float r = diameter * 0.5f * view.PixelsPerUnit(depth);
    const Vector2 axis = top - bottom;
    const float len = axis.magnitude();
    if (r < 0.3f || !Visible(view, px, len * 0.5f + r)) return false;
    const Vector2 dir = len > 0.01f ? axis / len : Vector2(0, -1);
    const int w = RasterBucket(r * 2), h = RasterBucket(len + r * 2);
    const ImageRef img = out.SpriteImage(LookSprite(Look::Capsule, s.fill, s.outline, s.rim), w, h);
    if (std::fabs(dir.x) < 0.34f && dir.y < 0) {
        // Standing (within 20 degrees of upright: the lean that perspective gives figures near
        // the screen's sides included): an upright copy on whole pixels, as figures in a game of
        // this kind are drawn.
        out.Rectangle(img, Snapped((top + bottom) * 0.5f, w, h), kUntinted);
        return true;
    }
    const Vector2 side{-dir.y, dir.x};
    const Vector2 tip = top + dir * r, foot = bottom - dir * r;
    const Vector2 q[4] = {tip - side * r, tip + side * r, foot + side * r, foot - side * r};
    out.Quad(img, q, kUntinted);
    return true;
}

namespace {

// Where a disc or ring of the visual lies on screen, on whole pixels: drawn at its true size
// from a picture of that size. Ground markings may be large, and while the camera flies in
// (their size changes every frame) the front end draws a near picture scaled instead of making
// new ones.
bool FlatOnScreen(const WorldView& view, const WorldSubject& s, Rect& box, int& w, int& h) {
    const Visual& v = s.visual;
    const float sx = v.size.x * std::fabs(s.scale.x), sz = v.size.z * std::fabs(s.scale.z);
    if (sx <= 0 || sz <= 0) return false;
    const Vector3 ax = s.rotation * Vector3::right() * (sx * 0.5f), az = s.rotation * Vector3::forward() * (sz * 0.5f);
    if (!FlatBox(view, s.centre, ax, az, box)) return false;
    w = std::max(1, static_cast<int>(std::lround(box.width)));
    h = std::max(1, static_cast<int>(std::lround(box.height)));
    box = Snapped(box.center(), w, h);
    return true;
}

}  // namespace

// Large ones are drawn as bands (see DrawFlatBands); small ones as one copy (a disc's bands pay
// off once its middle is a good part of the screen).
bool DrawDisc(const WorldView& view, const WorldSubject& s, DrawList& out) {
    Rect box;
    int w, h;
    if (!FlatOnScreen(view, s, box, w, h)) return false;
    const ImageRef img = out.SpriteImage(LookSprite(Look::Disc, s.fill, s.outline), w, h, &s.visual);
    if (w * h >= 40000 && s.fill.a == 255) DrawFlatBands(out, img, box, s.outline.a > 0 ? kDiscStroke : 0.0f, view.viewport, &s.fill);
    else out.Rectangle(img, box, kUntinted);
    return true;
}

bool DrawRing(const WorldView& view, const WorldSubject& s, DrawList& out) {
    Rect box;
    int w, h;
    if (!FlatOnScreen(view, s, box, w, h)) return false;
    const Visual& v = s.visual;
    const float sx = v.size.x * std::fabs(s.scale.x), sz = v.size.z * std::fabs(s.scale.z);
    const int stroke = static_cast<int>(std::lround(1000.0f * Mathf::Clamp01(v.thickness / std::max(sx, sz))));
    const ImageRef img = out.SpriteImage(LookSprite(Look::Ring, s.fill, {0, 0, 0, 0}, stroke), w, h, &v);
    if (w >= 96 && h >= 48) DrawFlatBands(out, img, box, static_cast<float>(stroke) / 1000.0f, view.viewport, nullptr);
    else out.Rectangle(img, box, kUntinted);
    return true;
}

bool DrawBillboard(const WorldView& view, const WorldSubject& s, DrawList& out) {
    const Visual& v = s.visual;
    Vector2 px;
    float depth;
    if (!v.sprite || !view.Project(s.centre, px, depth)) return false;
    const float ppu = view.PixelsPerUnit(depth);
    const float w = v.size.x * std::fabs(s.scale.x) * ppu, hgt = v.size.y * std::fabs(s.scale.y) * ppu;
    if (w < 0.5f || hgt < 0.5f || !Visible(view, px, std::max(w, hgt))) return false;
    const float roll = s.transform->eulerAngles().z * Mathf::Deg2Rad;
    const float cs = std::cos(roll), sn = std::sin(roll);
    auto corner = [&](float x, float y) { return Vector2(px.x + x * cs + y * sn, px.y - x * sn + y * cs); };
    const Vector2 q[4] = {corner(-w / 2, -hgt / 2), corner(w / 2, -hgt / 2), corner(w / 2, hgt / 2), corner(-w / 2, hgt / 2)};
    out.Quad(out.SpriteImage(s.sprite ? s.sprite : v.sprite, RasterBucket(w), RasterBucket(hgt), &v), q, s.fill);
    return true;
}

bool DrawLabel(const WorldView& view, const WorldSubject& s, DrawList& out) {
    const Visual& v = s.visual;
    Vector2 px;
    float depth;
    if (v.text.empty() || !view.Project(s.centre, px, depth)) return false;
    // A label floats free of any shape: it grows with the player's text size (TextScale).
    int size = static_cast<int>(std::lround(v.fontSize * TextScale::Get() * std::fabs(s.scale.y) * view.PixelsPerUnit(depth)));
    if (size < 4) return false;
    size = std::min(size, 256);
    const float width = TextMetrics::Advance(v.text, size, FontStyle::Bold);
    const float height = TextMetrics::LineHeight(size);
    if (!Visible(view, px, std::max(width, height))) return false;
    const Rect box{px.x - width / 2, px.y - height / 2, width, height};
    if (s.outline.a > 0) {
        const int stroke = std::max(1, size / 10);
        out.TextQuad(out.TextImageRef({v.text, size, true, false, stroke}), box, 0.5f, s.outline);
    }
    out.TextQuad(out.TextImageRef({v.text, size, true, false, 0}), box, 0.5f, s.fill);
    return true;
}

bool DrawLine(const WorldView& view, const WorldSubject& s, DrawList& out) {
    const Visual& v = s.visual;
    Vector2 a, b;
    float d0, d1;
    if (!view.Project(s.centre, a, d0) || !view.Project(v.lineEnd, b, d1)) return false;
    const float w = v.thickness * view.PixelsPerUnit((d0 + d1) * 0.5f);
    if (s.outline.a > 0) out.Line(a, b, w * 2.6f + 2.0f, s.outline);   // a glow around the core
    out.Line(a, b, std::max(w, 1.0f), s.fill);
    return true;
}

bool DrawShadow(const WorldView& view, const WorldSubject& s, DrawList& out) {
    const Visual& v = s.visual;
    float width = v.size.x * std::fabs(s.scale.x);
    switch (v.shape) {
        case VisualShape::Capsule: width *= 1.25f; break;
        case VisualShape::Box: width = std::max(v.size.x * std::fabs(s.scale.x), v.size.z * std::fabs(s.scale.z)) * 1.1f; break;
        case VisualShape::Billboard: width *= 0.7f; break;
        default: break;
    }
    const Vector3 ground{s.centre.x, 0.02f, s.centre.z};
    Rect box;
    if (!FlatBox(view, ground, {width * 0.5f, 0, 0}, {0, 0, width * 0.5f}, box)) return false;
    const int w = RasterBucket(box.width), h = RasterBucket(box.height);
    out.Rectangle(out.SpriteImage(LookSprite(Look::Shadow, {0, 0, 0, 255}, {0, 0, 0, 0}), w, h), Snapped(box.center(), w, h), kUntinted);
    return true;
}

// One burst: particles fly out from the emitter, slow down, shrink and fade over their life.
bool DrawParticles(const WorldView& view, ParticleSystem& ps, DrawList& out) {
    ImageRef sparkImage;   // made on the first particle shown (it keeps the recipe in the list)
    bool haveSpark = false;
    Transform* t = ps.transform();
    const Vector3 origin = t->position();
    const float life = std::max(ps.startLifetime, 1e-3f);
    const float age = ps.burstAge(), k = Mathf::Clamp01(age / life);
    const float travel = ps.startSpeed * age * (1.0f - 0.5f * k);
    const Vector3 scale = t->lossyScale();
    const float size = ps.startSize * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * (1.0f - 0.6f * k);
    // The colour is baked into the picture (tinting would cost a software renderer its fast
    // copies); the fade is rounded to eighths for the same reason.
    Color c = view.palette ? view.palette->Swap(ps.startColor) : ps.startColor;
    c.a *= std::round((1.0f - k) * (1.0f - k) * 8.0f) / 8.0f;
    const Color32 tint = Color32::From(c);
    if (tint.a == 0 || size <= 0) return false;
    const uint32_t seed = Mix(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&ps) >> 4) ^ Mix(static_cast<uint32_t>(ps.emissionCount())));
    bool any = false;
    for (int i = 0, n = std::min(ps.particleCount(), 200); i < n; ++i) {
        const uint32_t h = Mix(seed + static_cast<uint32_t>(i) * 0x9E3779B9U);
        // A direction on the upper half of the sphere (bursts spray up and out).
        const float z = Unit(h), a = Unit(Mix(h)) * 2.0f * Mathf::PI, r = std::sqrt(1.0f - z * z);
        const float speedShare = 0.55f + 0.45f * Unit(Mix(h ^ 0xA5A5A5A5U));
        const Vector3 dir{r * std::cos(a), z, r * std::sin(a)};
        Vector2 px;
        float depth;
        if (!view.Project(origin + dir * (travel * speedShare), px, depth)) continue;
        const float radius = size * 0.5f * view.PixelsPerUnit(depth);
        if (radius < 0.4f || !Visible(view, px, radius)) continue;
        if (!haveSpark) {
            sparkImage = out.SpriteImage(LookSprite(Look::Spark, tint, {0, 0, 0, 0}), 32, 32);
            haveSpark = true;
        }
        ImageRef img = sparkImage;
        const int side = RasterBucket(radius * 2);
        img.width = img.height = side;
        out.Rectangle(img, Snapped(px, side, side), kUntinted);
        any = true;
    }
    return any;
}

}  // namespace rh
