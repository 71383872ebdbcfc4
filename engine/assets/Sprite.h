#pragma once
// A picture drawn by code. A sprite is a named recipe of flat layers; front ends rasterise it
// once (per size) and cache it by name, so content can name sprites freely without image files.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace rh {

enum class SpriteShape : uint8_t {
    Rect,          // a box, with optional rounded corners
    Ellipse,       // fills its box
    Ring,          // an ellipse outline, `outlineWidth` thick
    Polygon,       // `points`, in the layer's box (0..1 each way, y up)
    Glyph,         // `text` drawn centred in the box (a symbol, a letter or a short label)
};

struct SpriteLayer {
    SpriteShape shape = SpriteShape::Rect;
    Rect box{0, 0, 1, 1};               // where the layer sits, as fractions of the sprite (y up)
    Color fill = Color::white();
    Color outline = Color::clear();
    float outlineWidth = 0.0f;          // fraction of the sprite's smaller side
    float cornerRadius = 0.0f;          // Rect: fraction of the layer's smaller side, 0..0.5
    float rotation = 0.0f;              // degrees, counter-clockwise about the box centre
    std::vector<Vector2> points;        // Polygon
    std::string text;                   // Glyph
};

struct Sprite {
    std::string name;
    Vector2 size{100, 100};             // native size in canvas units
    std::vector<SpriteLayer> layers;    // drawn in order, later ones on top
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace rh
