/*
 * Paints a sprite's layers one over another on a float canvas, then converts the result to 8-bit
 * pixels. PaintLayer takes each pixel centre into the layer's own frame, measures its signed
 * distance to the shape (negative inside) and turns that into coverage. Glyph layers branch off to
 * PaintGlyph, which samples rendered text masks instead. The canvas holds premultiplied colour so
 * that layers can be blended by simple sums, and RasterizeSprite divides the alpha out again only
 * at the end.
 */
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace rh {
namespace {

struct Canvas {
    int w, h;
    std::vector<float> px;      // premultiplied RGBA
    std::vector<float> bleed;   // RGB shown by fully clear pixels next to an edge (no dark fringes when filtered)
    std::vector<uint8_t> hasBleed;

    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f),
          bleed(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0.0f),
          hasBleed(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

    // Source-over with a premultiplied colour.
    void Over(int x, int y, float r, float g, float b, float a) {
        float* d = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        float k = 1.0f - a;
        d[0] = r + d[0] * k;
        d[1] = g + d[1] * k;
        d[2] = b + d[2] * k;
        d[3] = a + d[3] * k;
    }
    void Bleed(int x, int y, const Color& c) {
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        bleed[i * 3] = c.r;
        bleed[i * 3 + 1] = c.g;
        bleed[i * 3 + 2] = c.b;
        hasBleed[i] = 1;
    }
};

// A layer's frame: pixel centre, half size and rotation, with y up inside the frame.
struct Frame {
    float cx, cy, hw, hh, cosA, sinA;
    Vector2 Local(float x, float y) const {
        // Canvas rows grow downwards, so y is flipped here. Turning the offset back by the layer's
        // angle then lets the shape functions work on an unrotated box centred on the origin.
        float qx = x - cx, qy = cy - y;
        return {qx * cosA + qy * sinA, -qx * sinA + qy * cosA};
    }
};

// Measures to the box shrunk by r, then takes r off, which rounds the corners. With hw 10, hh 5, r
// 2 and q (12, 0): qx is 4, qy is -3, so the result is 4 + 0 - 2 = 2 pixels outside.
float RoundedBoxDistance(Vector2 q, float hw, float hh, float r) {
    float qx = std::fabs(q.x) - (hw - r), qy = std::fabs(q.y) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance to an ellipse, first-order accurate near its edge (all that anti-aliasing needs).
float EllipseDistance(Vector2 q, float a, float b) {
    a = std::max(a, 1e-3f);
    b = std::max(b, 1e-3f);
    // k0 is 1 on the edge, and dividing by k1 turns the excess into pixels. For a circle of radius
    // 10 and q (12, 0): k0 is 1.2, k1 is 0.12, giving 1.2 * 0.2 / 0.12 = 2.
    float k0 = std::sqrt((q.x / a) * (q.x / a) + (q.y / b) * (q.y / b));
    float k1 = std::sqrt((q.x / (a * a)) * (q.x / (a * a)) + (q.y / (b * b)) * (q.y / (b * b)));
    // At the centre k1 is zero and the division would fail; the nearest edge there is the shorter
    // half axis away.
    if (k1 < 1e-9f) return -std::min(a, b);
    return k0 * (k0 - 1.0f) / k1;
}

float PolygonDistance(Vector2 q, const std::vector<Vector2>& pts) {
    float best = Mathf::Infinity;
    bool inside = false;
    const size_t n = pts.size();
    // Starting j at the last point includes the edge that closes the polygon.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vector2 a = pts[j], b = pts[i];
        Vector2 e = b - a, w = q - a;
        // Clamping t keeps the nearest point on the segment. The floor under the squared length
        // makes a repeated point act as a single point instead of dividing by zero.
        float t = Mathf::Clamp(Vector2::Dot(w, e) / std::max(Vector2::Dot(e, e), 1e-12f), 0.0f, 1.0f);
        Vector2 d = w - e * t;
        best = std::min(best, d.sqrMagnitude());
        // Even-odd rule by a ray towards +x.
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (b.x - a.x) * (q.y - a.y) / (b.y - a.y)) inside = !inside;
    }
    float dist = std::sqrt(best);
    return inside ? -dist : dist;
}

// Mask pixels have their centres at half steps: x = 2.5 reads column 2 alone, while x = 3.0 mixes
// columns 2 and 3 equally.
float Sample(const AlphaMask& m, float x, float y) {
    // Bilinear, clear outside.
    x -= 0.5f;
    y -= 0.5f;
    // Floor rather than a plain cast, so that positions just off the left or top edge get index -1
    // and fade to clear.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int xi, int yi) -> float {
        if (xi < 0 || yi < 0 || xi >= m.width || yi >= m.height) return 0.0f;
        return static_cast<float>(m.alpha[static_cast<size_t>(yi) * static_cast<size_t>(m.width) + static_cast<size_t>(xi)]) / 255.0f;
    };
    float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Draws the text centred in the layer's box, turning with it. The font size starts as the box's
// height in pixels, and x0..x1, y0..y1 must already lie within the canvas.
void PaintGlyph(Canvas& c, const SpriteLayer& layer, const Frame& f, int x0, int y0, int x1, int y1, float outlinePx,
                GlyphSource* glyphs) {
    if (!glyphs || layer.text.empty()) return;
    const bool bold = true;   // symbols on icons read better heavy
    int size = std::max(4, static_cast<int>(std::lround(f.hh * 2.0f)));
    AlphaMask fill;
    if (!glyphs->Render(layer.text, size, bold, 0, fill) || fill.width <= 0) return;
    // Shrink to the box's width when the text is wider than it.
    if (static_cast<float>(fill.width) > f.hw * 2.0f) {
        // Scales the font by box width over text width: size 40 with text 80 wide in a box 60 wide
        // becomes 30. The mask has to be rendered again at the new size.
        size = std::max(4, static_cast<int>(static_cast<float>(size) * f.hw * 2.0f / static_cast<float>(fill.width)));
        if (!glyphs->Render(layer.text, size, bold, 0, fill) || fill.width <= 0) return;
    }
    AlphaMask stroke;
    int outline = static_cast<int>(std::lround(outlinePx));
    // Rendered after any shrinking, so that the stroke matches the final size of the fill. If it
    // fails, the fill is still drawn alone.
    bool outlined = layer.outline.a > 0 && outline > 0 && glyphs->Render(layer.text, size, bold, outline, stroke);
    const Color& fc = layer.fill;
    const Color& oc = layer.outline;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Vector2 q = f.Local(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (outlined) {
                // The frame's origin maps to the mask's middle, and y is flipped back because mask
                // rows run from the top. Both masks are centred on the same point, and the stroke
                // goes down first so the fill covers its inside.
                float a = Sample(stroke, q.x + static_cast<float>(stroke.width) * 0.5f, static_cast<float>(stroke.height) * 0.5f - q.y) * oc.a;
                if (a > 0) c.Over(x, y, oc.r * a, oc.g * a, oc.b * a, a);
            }
            float a = Sample(fill, q.x + static_cast<float>(fill.width) * 0.5f, static_cast<float>(fill.height) * 0.5f - q.y) * fc.a;
            if (a > 0) c.Over(x, y, fc.r * a, fc.g * a, fc.b * a, a);
        }
}

void PaintLayer(Canvas& c, const SpriteLayer& layer, float minSide, GlyphSource* glyphs) {
    const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    const float bw = layer.box.width * w, bh = layer.box.height * h;
    if (bw <= 0 || bh <= 0) return;
    Frame f;
    f.cx = (layer.box.x + layer.box.width * 0.5f) * w;
    // Boxes are shares of the sprite measured from the bottom, so y is flipped: y 0 and height
    // 0.25 in a sprite 100 high put the centre at row 87.5.
    f.cy = (1.0f - layer.box.y - layer.box.height * 0.5f) * h;
    f.hw = bw * 0.5f;
    f.hh = bh * 0.5f;
    float rad = layer.rotation * Mathf::Deg2Rad;
    f.cosA = std::cos(rad);
    f.sinA = std::sin(rad);

    // Pixels the layer can touch: its rotated box plus a pixel of edge.
    float ex = std::fabs(f.hw * f.cosA) + std::fabs(f.hh * f.sinA) + 1.5f;
    float ey = std::fabs(f.hw * f.sinA) + std::fabs(f.hh * f.cosA) + 1.5f;
    // Clipping to the canvas is required, since Over and Bleed index without bounds checks.
    int x0 = std::max(0, static_cast<int>(std::floor(f.cx - ex))), x1 = std::min(c.w, static_cast<int>(std::ceil(f.cx + ex)));
    int y0 = std::max(0, static_cast<int>(std::floor(f.cy - ey))), y1 = std::min(c.h, static_cast<int>(std::ceil(f.cy + ey)));
    // Outline widths scale with the sprite's shorter side: 0.05 on a 200 x 100 sprite is 5 pixels.
    const float stroke = layer.outlineWidth * minSide;

    if (layer.shape == SpriteShape::Glyph) {
        PaintGlyph(c, layer, f, x0, y0, x1, y1, stroke, glyphs);
        return;
    }

    std::vector<Vector2> poly;
    if (layer.shape == SpriteShape::Polygon) {
        if (layer.points.size() < 3) return;
        // Points are shares of the box; subtracting the half size moves the origin to its middle,
        // where Local puts it.
        for (Vector2 p : layer.points) poly.push_back({p.x * bw - f.hw, p.y * bh - f.hh});
    }
    // The share is capped at half the shorter side, so opposite corners can meet but not overlap:
    // 0.5 on a 100 x 40 box gives 20.
    const float radius = std::clamp(layer.cornerRadius, 0.0f, 0.5f) * std::min(bw, bh);
    const bool ring = layer.shape == SpriteShape::Ring;
    // A ring's stroke is a share of the sprite's width across and of its height up and down, so
    // a ring drawn squashed (a ring on the ground seen at an angle) keeps its proportions.
    const float share = layer.outlineWidth > 0 ? layer.outlineWidth : 0.1f;
    // At least one pixel thick, so a small ring does not fade away.
    const float ringX = std::max(share * w, 1.0f), ringY = std::max(share * h, 1.0f);
    const bool outlined = !ring && layer.outline.a > 0 && stroke > 0;
    const Color fill = layer.fill, line = layer.outline;
    const Color edge = outlined ? line : fill;

    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Vector2 q = f.Local(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float d = 0;
            switch (layer.shape) {
                case SpriteShape::Rect: d = RoundedBoxDistance(q, f.hw, f.hh, radius); break;
                case SpriteShape::Ellipse: d = EllipseDistance(q, f.hw, f.hh); break;
                case SpriteShape::Ring: {
                    const float outer = EllipseDistance(q, f.hw, f.hh);
                    // Outside the inner ellipse and inside the outer one. With radius 20 and
                    // stroke 4, a point 18 out gives max(-2, -2) = -2, in the ring; one 10 out
                    // gives max(-10, 6) = 6, in the hole. When the stroke uses up a half size, the
                    // ring becomes a solid ellipse.
                    d = f.hw > ringX && f.hh > ringY ? std::max(outer, -EllipseDistance(q, f.hw - ringX, f.hh - ringY)) : outer;
                    break;
                }
                case SpriteShape::Polygon: d = PolygonDistance(q, poly); break;
                case SpriteShape::Glyph: break;
            }
            // Coverage ramps over one pixel across the edge: d of -0.5 gives 1, 0 gives 0.5, and
            // 0.5 gives 0.
            float total = Mathf::Clamp01(0.5f - d);
            if (total <= 0.0f) {
                if (d < 1.5f && edge.a > 0) c.Bleed(x, y, edge);
                continue;
            }
            if (outlined) {
                // Coverage of the shape shrunk by the stroke; the outline takes the rest. With
                // stroke 2 and d -2, total is 1 and inner 0.5, so the pixel is half fill, half
                // line.
                float inner = Mathf::Clamp01(0.5f - (d + stroke));
                float fa = fill.a * inner, la = line.a * (total - inner);
                float r = fill.r * fa + line.r * la, g = fill.g * fa + line.g * la, b = fill.b * fa + line.b * la;
                // Inner part over the stroke's band: both cover disjoint shares of the pixel.
                c.Over(x, y, r, g, b, fa + la);
            } else {
                float a = fill.a * total;
                c.Over(x, y, fill.r * a, fill.g * a, fill.b * a, a);
            }
            // Covered pixels record the colour as well, because one whose final alpha is 1e-4 or
            // less still falls back to the bleed.
            if (edge.a > 0) c.Bleed(x, y, edge);
        }
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

Pixmap RasterizeSprite(const Sprite& sprite, int width, int height, GlyphSource* glyphs) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Canvas c(width, height);
    const float minSide = static_cast<float>(std::min(width, height));
    // Recipe order is drawing order: later layers cover earlier ones.
    for (const SpriteLayer& layer : sprite.layers) PaintLayer(c, layer, minSide, glyphs);

    Pixmap out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
        const float* p = &c.px[i * 4];
        uint8_t* o = &out.rgba[i * 4];
        float a = p[3];
        // Dividing by alpha restores straight colour; the threshold keeps out divisions by almost
        // nothing.
        if (a > 1e-4f) {
            o[0] = ToByte(p[0] / a);
            o[1] = ToByte(p[1] / a);
            o[2] = ToByte(p[2] / a);
            o[3] = ToByte(a);
        } else if (c.hasBleed[i]) {
            o[0] = ToByte(c.bleed[i * 3]);
            o[1] = ToByte(c.bleed[i * 3 + 1]);
            o[2] = ToByte(c.bleed[i * 3 + 2]);
            o[3] = 0;
        } else {
            o[0] = o[1] = o[2] = o[3] = 0;
        }
    }
    return out;
}

}  // namespace rh
