#pragma once
// Builders of sprite layers (engine/assets/Sprite.h), for the content that draws its own
// pictures: boxes, ovals, rings, polygons and glyphs in the unit box of a sprite (y up).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Sprite.h"

namespace rh::style {

inline SpriteLayer Layer(SpriteShape shape, Rect box, Color fill, Color outline = Color::clear(), float ink = 0.0f) {
    SpriteLayer l;
    l.shape = shape;
    l.box = box;
    l.fill = fill;
    l.outline = outline;
    l.outlineWidth = ink;
    return l;
}
// `radius`: the corners' share of the box's smaller side, 0..0.5.
inline SpriteLayer Box(Rect box, Color fill, float radius = 0.0f, Color outline = Color::clear(), float ink = 0.0f) {
    SpriteLayer l = Layer(SpriteShape::Rect, box, fill, outline, ink);
    l.cornerRadius = radius;
    return l;
}
inline SpriteLayer Oval(Rect box, Color fill, Color outline = Color::clear(), float ink = 0.0f) {
    return Layer(SpriteShape::Ellipse, box, fill, outline, ink);
}
// A ring is drawn in its fill colour; outlineWidth is its stroke.
inline SpriteLayer Hoop(Rect box, Color color, float stroke) { return Layer(SpriteShape::Ring, box, color, Color::clear(), stroke); }
inline SpriteLayer Poly(std::vector<Vector2> points, Color fill, Color outline = Color::clear(), float ink = 0.0f,
                        Rect box = {0, 0, 1, 1}) {
    SpriteLayer l = Layer(SpriteShape::Polygon, box, fill, outline, ink);
    l.points = std::move(points);
    return l;
}
inline SpriteLayer Glyph(std::string text, Rect box, Color fill, Color outline = Color::clear(), float ink = 0.0f) {
    SpriteLayer l = Layer(SpriteShape::Glyph, box, fill, outline, ink);
    l.text = std::move(text);
    return l;
}
// The layer turned by `degrees` counter-clockwise about its box's centre.
inline SpriteLayer Turned(SpriteLayer l, float degrees) {
    l.rotation = degrees;
    return l;
}

// A sprite of those layers (drawn in order), `size` canvas units at its native size.
inline SpriteRef NewSprite(std::string name, Vector2 size, std::vector<SpriteLayer> layers) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->size = size;
    s->layers = std::move(layers);
    return s;
}

}  // namespace rh::style
