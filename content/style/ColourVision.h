#pragma once
// The game's colours for each colour vision, and how those visions see a colour.
//
// Palettes: the player's colour-vision setting (game/core/PlayerSettings.h) picks one. The game's
// own palette (Palette.h) tells everything apart for every viewer by brightness, outline, shape
// or icon as well as by colour (kDistinctions); the palette of a deficiency moves the colours of
// those distinctions onto hues that viewer still tells apart, so that the colour says it too
// (special groups' red against the zombies' green; the overheat gauge's yellow, orange and red).
// They are drawn instead of the game's colours by the render passes (engine/render/PaletteSwap.h),
// so a change shows at once everywhere.
//
// Simulation: the full-severity matrices of Machado, Oliveira and Fernandes (2009) applied to
// linear RGB; colour difference: CIE 1976 in Lab under D65.
#include <span>

#include "engine/math/Color.h"
#include "game/core/PlayerSettings.h"

namespace rh::style {

// A colour of the game's palette and the colour drawn instead of it.
struct ColourSwap {
    Color from, to;
};
// The colours a vision's palette draws differently (none for ColourVision::Off).
std::span<const ColourSwap> PaletteSwaps(ColourVision vision);
// `c` as the palette of `vision` draws it.
Color InPalette(ColourVision vision, const Color& c);
// Defines every palette with the running engine's render passes, under its setting's number.
void RegisterColourVisionPalettes();

// `c` (sRGB) as a viewer with `vision` sees it; Off answers it unchanged.
Color Simulate(ColourVision vision, const Color& c);
// CIE 1976 colour difference of two sRGB colours (alpha ignored): about 2 is just noticeable,
// 20 plainly apart.
float ColourDifference(const Color& a, const Color& b);
// The same without the difference in lightness: how far apart the hues and saturations are.
float HueDifference(const Color& a, const Color& b);

}  // namespace rh::style
