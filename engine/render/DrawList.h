#pragma once
// What a front end draws in one pass (one camera's view, or the interface): textured triangles
// in drawing order, each command naming the picture it samples. Pictures are described, not
// made: a sprite recipe at a pixel size, a run of text at a pixel size, a few flat polygons (a
// box as seen), a render texture, or plain white (untextured colour). The front end makes each picture once, caches it (an atlas)
// and draws consecutive commands that land on one texture as a single batch.
//
// Coordinates are pixels of the pass's target with the origin at its top-left and y down;
// texture coordinates are fractions of the picture (0..1, v down).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/ShapePicture.h"

namespace rh {

struct DrawVertex {
    float x, y;
    Color32 color;
    float u, v;
};

// A run of text as one picture: glyphs in white (the vertex colour tints them), on one line.
// With outline > 0 the picture is the glyphs' outline grown by that many pixels instead, which
// is drawn under the text, offset by -outline.
struct TextImage {
    std::string text;
    int pixelSize = 16;      // font size in pixels
    bool bold = false;
    bool italic = false;
    int outline = 0;         // pixels
    friend bool operator==(const TextImage&, const TextImage&) = default;
};

struct ImageRef {
    enum class Kind : uint8_t { White, Sprite, Text, Texture, Shapes };
    Kind kind = Kind::White;
    const Sprite* sprite = nullptr;          // Sprite: the recipe (the list keeps it alive)
    int width = 0, height = 0;               // Sprite: raster size in pixels
    uint32_t index = 0;                      // Text: into DrawList::texts; Shapes: into DrawList::shapes
    const RenderTexture* texture = nullptr;  // Texture: filled by a camera
    // Who shows the picture (a widget or a visual), so that a front end can tell a picture
    // whose size is animating (draw a near size scaled) from one that is new (draw it exactly).
    const void* owner = nullptr;
    friend bool operator==(const ImageRef&, const ImageRef&) = default;
};

struct DrawCommand {
    ImageRef image;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    Rect clip;               // pixels, top-left origin, when clipped
    // Text commands are quads (one per run) that mark the box the layout gave the run; the
    // front end draws the run's picture at its own pixel size inside that box, placed along the
    // box by this share (0 left, 0.5 centred, 1 right) and centred vertically, on whole pixels.
    float textAnchor = 0.0f;
    // Plain colour that replaces what is under it, unblended (the solid middles of opaque
    // shapes): far cheaper per pixel than blending, and only ever White with opaque colours.
    bool opaque = false;
};

// The raster size for a picture shown `pixels` wide that changes size continuously (world
// shapes as they move in depth): exact up to 32 pixels, then steps of about 6 %, rounded up so
// that the picture is only ever scaled down a little.
int RasterBucket(float pixels);

class DrawList {
public:
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawCommand> commands;
    std::vector<TextImage> texts;
    std::vector<ShapePicture> shapes;
    std::vector<SpriteRef> keep;             // recipes referenced by this frame's commands

    void Clear();

    // Scissor for the commands that follow (nullptr: none).
    void SetClip(const Rect* clip);

    ImageRef SpriteImage(const SpriteRef& sprite, int width, int height, const void* owner = nullptr);
    ImageRef TextImageRef(TextImage text);
    ImageRef ShapeImage(const ShapePicture& shape);
    static ImageRef White() { return {}; }
    static ImageRef TextureImage(const RenderTexture* t) {
        ImageRef r;
        r.kind = ImageRef::Kind::Texture;
        r.texture = t;
        return r;
    }

    // A quad through four corners (in order round it), with texture coordinates `uv` spanning
    // the picture's corners in the same order (top-left, top-right, bottom-right, bottom-left).
    void Quad(const ImageRef& image, const Vector2 corners[4], Color32 color, Rect uv = {0, 0, 1, 1});
    // An axis-aligned rectangle, top-left origin.
    void Rectangle(const ImageRef& image, Rect r, Color32 color, Rect uv = {0, 0, 1, 1});
    // A run of text in the box the layout gave it (see DrawCommand::textAnchor).
    void TextQuad(const ImageRef& text, Rect box, float anchor, Color32 color);
    // A fan from points[0]; `uvs` parallel to `points`.
    void Fan(const ImageRef& image, const Vector2* points, const Vector2* uvs, size_t count, Color32 color);
    // A strip of quads between two polylines of equal length, each with its own colour (used for
    // anti-aliased lines and rims: a solid core with edges fading to clear).
    void Band(const Vector2* a, const Color32* ca, const Vector2* b, const Color32* cb, size_t count);
    // A solid line `width` pixels wide with a one-pixel soft edge.
    void Line(Vector2 from, Vector2 to, float width, Color32 color);
    // A filled convex polygon in plain colour with a one-pixel soft rim (box faces).
    void ConvexPolygon(const Vector2* points, size_t count, Color32 color);
    // An axis-aligned rectangle of opaque plain colour drawn without blending (color.a is
    // taken as 255).
    void OpaqueRectangle(Rect r, Color32 color);

    size_t quadCount() const { return indices.size() / 6; }

private:
    DrawCommand& CommandFor(const ImageRef& image, float textAnchor = 0.0f, bool opaque = false);
    bool clipped_ = false;
    Rect clip_;
};

}  // namespace rh
