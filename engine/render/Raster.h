#pragma once
// Turns a sprite recipe into pixels at a given size. Every layer is drawn from its signed
// distance field, so edges are anti-aliased at any size and rounded corners stay round when a
// sprite is stretched (a recipe drawn at the size it is shown needs no nine-slicing). Layers
// with an outline get an inner stroke of that width; a Ring is a stroke in its fill colour,
// `outlineWidth` of the sprite's width thick at its sides and of its height at top and bottom
// (so it squashes with its sprite). Glyph layers need a font, lent by the front end.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/Sprite.h"

namespace rh {

// RGBA, 8 bits a channel, straight (not premultiplied) alpha, rows from the top.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

// A one-channel coverage picture of some text (255 = covered), rows from the top.
struct AlphaMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Renders `text` on one line with a font of `pixelSize`; with outline > 0 the stroke around
    // the glyphs grown by that many pixels instead. False when it cannot.
    virtual bool Render(std::string_view text, int pixelSize, bool bold, int outline, AlphaMask& out) = 0;
};

// `width` x `height` >= 1. Glyph layers are skipped without a glyph source.
Pixmap RasterizeSprite(const Sprite& sprite, int width, int height, GlyphSource* glyphs = nullptr);

}  // namespace rh
