/*
 * Records drawing as shared vertex and index arrays plus commands that each cover one run of
 * indices with a single image, clip and mode. The drawing methods get a command from CommandFor,
 * append their geometry, then raise its indexCount. Text and shape images are positions in side
 * arrays, so they are valid only until Clear. Line and ConvexPolygon build soft edges from Band
 * strips whose alpha fades to zero.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace rh {

// Rounds a size up to a bucket: whole pixels up to 32, then steps 6 percent apart, so a slowly
// growing size keeps its bucket for a while.
int RasterBucket(float pixels) {
    // The negated test also sends NaN here.
    if (!(pixels > 1.0f)) return 1;
    if (pixels <= 32.0f) return static_cast<int>(std::ceil(pixels));
    // 32 * 1.06^k, k = ceil(log(p / 32) / log(1.06)).
    const float k = std::ceil(std::log(pixels / 32.0f) / std::log(1.06f) - 1e-4f);
    // For 40 pixels the logarithms give about 3.83, so k is 4 and 32 * 1.06^4 = 40.4 becomes 41.
    // The 1e-4 keeps a rounding error from pushing a size that sits on a step up to the next one.
    return static_cast<int>(std::ceil(32.0f * std::pow(1.06f, k)));
}

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    texts.clear();
    shapes.clear();
    keep.clear();
    clipped_ = false;
}

void DrawList::SetClip(const Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

ImageRef DrawList::SpriteImage(const SpriteRef& sprite, int width, int height, const void* owner) {
    if (!sprite) return White();
    // Consecutive look-ups of one sprite are common (rows of identical widgets): keep it once.
    if (keep.empty() || keep.back() != sprite) keep.push_back(sprite);
    ImageRef r;
    r.kind = ImageRef::Kind::Sprite;
    // Only a raw pointer travels in the image; the handle in `keep` stays until Clear.
    r.sprite = sprite.get();
    r.width = width < 1 ? 1 : width;
    r.height = height < 1 ? 1 : height;
    r.owner = owner;
    return r;
}

ImageRef DrawList::TextImageRef(TextImage text) {
    ImageRef r;
    r.kind = ImageRef::Kind::Text;
    r.index = static_cast<uint32_t>(texts.size());
    texts.push_back(std::move(text));
    return r;
}

ImageRef DrawList::ShapeImage(const ShapePicture& shape) {
    ImageRef r;
    r.kind = ImageRef::Kind::Shapes;
    r.index = static_cast<uint32_t>(shapes.size());
    r.width = shape.width;
    r.height = shape.height;
    shapes.push_back(shape);
    return r;
}

// Reuses only the last command, since joining an earlier one would change the paint order and
// break its contiguous index run. Call it before adding indices, because a new command starts at
// the current end. The reference is good only until another command is added.
DrawCommand& DrawList::CommandFor(const ImageRef& image, float textAnchor, bool opaque) {
    if (!commands.empty()) {
        DrawCommand& last = commands.back();
        // While clipping is off, clip_ may still hold an old rectangle, so it is left out of the
        // comparison.
        bool sameClip = last.clipped == clipped_ && (!clipped_ || last.clip == clip_);
        if (sameClip && last.image == image && last.textAnchor == textAnchor && last.opaque == opaque) return last;
    }
    DrawCommand c;
    c.image = image;
    c.textAnchor = textAnchor;
    c.opaque = opaque;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.clipped = clipped_;
    c.clip = clip_;
    commands.push_back(c);
    return commands.back();
}

void DrawList::Quad(const ImageRef& image, const Vector2 corners[4], Color32 color, Rect uv) {
    DrawCommand& c = CommandFor(image);
    // Indices count from the start of the whole array: with 8 vertices present, the quad's
    // triangles are 8, 9, 10 and 8, 10, 11.
    int base = static_cast<int>(vertices.size());
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    vertices.push_back({corners[0].x, corners[0].y, color, u0, v0});
    vertices.push_back({corners[1].x, corners[1].y, color, u1, v0});
    vertices.push_back({corners[2].x, corners[2].y, color, u1, v1});
    vertices.push_back({corners[3].x, corners[3].y, color, u0, v1});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    c.indexCount += 6;
}

void DrawList::Rectangle(const ImageRef& image, Rect r, Color32 color, Rect uv) {
    const Vector2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    Quad(image, corners, color, uv);
}

void DrawList::OpaqueRectangle(Rect r, Color32 color) {
    if (r.width <= 0 || r.height <= 0) return;
    // The opaque flag is part of the match, so opaque and other White geometry stay in separate
    // commands.
    DrawCommand& c = CommandFor(White(), 0.0f, true);
    color.a = 255;
    int base = static_cast<int>(vertices.size());
    vertices.push_back({r.x, r.y, color, 0.5f, 0.5f});
    vertices.push_back({r.x + r.width, r.y, color, 0.5f, 0.5f});
    vertices.push_back({r.x + r.width, r.y + r.height, color, 0.5f, 0.5f});
    vertices.push_back({r.x, r.y + r.height, color, 0.5f, 0.5f});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    c.indexCount += 6;
}

void DrawList::TextQuad(const ImageRef& text, Rect box, float anchor, Color32 color) {
    DrawCommand& c = CommandFor(text, anchor);
    int base = static_cast<int>(vertices.size());
    vertices.push_back({box.x, box.y, color, 0, 0});
    vertices.push_back({box.x + box.width, box.y, color, 1, 0});
    vertices.push_back({box.x + box.width, box.y + box.height, color, 1, 1});
    vertices.push_back({box.x, box.y + box.height, color, 0, 1});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    c.indexCount += 6;
}

// Every triangle shares point 0, so the outline should be convex. Five points give three
// triangles, or 9 indices.
void DrawList::Fan(const ImageRef& image, const Vector2* points, const Vector2* uvs, size_t count, Color32 color) {
    if (count < 3) return;
    DrawCommand& c = CommandFor(image);
    int base = static_cast<int>(vertices.size());
    for (size_t i = 0; i < count; ++i) vertices.push_back({points[i].x, points[i].y, color, uvs[i].x, uvs[i].y});
    for (size_t i = 1; i + 1 < count; ++i) {
        indices.push_back(base);
        indices.push_back(base + static_cast<int>(i));
        indices.push_back(base + static_cast<int>(i) + 1);
    }
    c.indexCount += static_cast<uint32_t>((count - 2) * 3);
}

// Joins two rows of points into a strip. Vertices alternate a, b, so pair i starts at base + 2i,
// and each gap between pairs takes two triangles: 3 pairs make 6 vertices and 12 indices.
void DrawList::Band(const Vector2* a, const Color32* ca, const Vector2* b, const Color32* cb, size_t count) {
    if (count < 2) return;
    DrawCommand& c = CommandFor(White());
    int base = static_cast<int>(vertices.size());
    for (size_t i = 0; i < count; ++i) {
        vertices.push_back({a[i].x, a[i].y, ca[i], 0.5f, 0.5f});
        vertices.push_back({b[i].x, b[i].y, cb[i], 0.5f, 0.5f});
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        int k = base + static_cast<int>(i) * 2;
        for (int j : {0, 1, 3, 0, 3, 2}) indices.push_back(k + j);
    }
    c.indexCount += static_cast<uint32_t>((count - 1) * 6);
}

void DrawList::Line(Vector2 from, Vector2 to, float width, Color32 color) {
    Vector2 d = to - from;
    float len = d.magnitude();
    if (len < 1e-3f) return;
    Vector2 n{-d.y / len, d.x / len};
    // Core half-width, then one pixel of fade on each side; thin lines fade their alpha instead
    // of shrinking below a pixel, so they do not flicker as they move.
    float half = std::max(width * 0.5f - 0.5f, 0.0f);
    Color32 core = color;
    if (width < 1.0f) core.a = static_cast<uint8_t>(static_cast<float>(color.a) * std::max(width, 0.0f));
    Color32 clear = core;
    clear.a = 0;
    // Offsets across the line: width 3 gives half = 1 and rows at 2, 1, -1 and -2, so alpha is at
    // half strength 1.5 from the middle, the nominal edge.
    const Vector2 rows[4] = {n * (half + 1.0f), n * half, n * -half, n * -(half + 1.0f)};
    const Color32 cols[4] = {clear, core, core, clear};
    for (int i = 0; i < 3; ++i) {
        const Vector2 a[2] = {from + rows[i], to + rows[i]};
        const Vector2 b[2] = {from + rows[i + 1], to + rows[i + 1]};
        const Color32 ca[2] = {cols[i], cols[i]};
        const Color32 cb[2] = {cols[i + 1], cols[i + 1]};
        Band(a, ca, b, cb, 2);
    }
}

void DrawList::ConvexPolygon(const Vector2* points, size_t count, Color32 color) {
    if (count < 3) return;
    Vector2 centre;
    for (size_t i = 0; i < count; ++i) centre += points[i];
    centre = centre / static_cast<float>(count);
    // The solid part, shrunk half a pixel, and a rim that fades out half a pixel beyond the edge.
    std::vector<Vector2> inner(count + 1), outer(count + 1);
    // The extra step repeats the first point so that the rim closes; Fan below uses only the first
    // `count` points.
    for (size_t i = 0; i <= count; ++i) {
        Vector2 p = points[i % count];
        // The half-pixel shift runs along the ray from the centre, not square to the edges.
        Vector2 dir = (p - centre).normalized();
        inner[i] = p - dir * 0.5f;
        outer[i] = p + dir * 0.5f;
    }
    std::vector<Vector2> uv(count, Vector2(0.5f, 0.5f));
    Fan(White(), inner.data(), uv.data(), count, color);
    Color32 clear = color;
    clear.a = 0;
    std::vector<Color32> ci(count + 1, color), co(count + 1, clear);
    Band(inner.data(), ci.data(), outer.data(), co.data(), count + 1);
}

}  // namespace rh
