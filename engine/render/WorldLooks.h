#pragma once
// The pictures of the world's round shapes, one recipe per look: a shaded ball, a capsule, a
// flat disc or ring, a soft shadow, a spark. Each look in each colour is one sprite, made on
// first use and kept for the process; front ends raster it at the sizes it is drawn at. For
// the world pass's files only.
#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"

namespace rh {

class Visual;

enum class Look : uint8_t { Ball, Capsule, Disc, Ring, Shadow, Spark };

constexpr float kDiscStroke = 0.03f;   // a disc's outline, share of its picture's smaller side

// The sprite of `look` in these colours. Colours are baked into the recipes (a tint could not
// keep the white highlight). `param`: Ball and Capsule 1 for a thick outline; Ring the stroke in
// thousandths of the picture's width.
const SpriteRef& LookSprite(Look look, Color32 fill, Color32 outline, int param = 0);

// `color` (the visual's, as drawn) with the visual's hit flash, rounded to quarter steps so that a
// flash makes at most four extra pictures per look.
Color Flashed(const Visual& v, const Color& color);

}  // namespace rh
