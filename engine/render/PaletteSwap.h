#pragma once
// Colours drawn in place of others (an engine service). Content defines palettes, each a list of
// colour pairs (a colour the scene uses and the colour to draw instead), and the game chooses one
// (the player's colour vision); the render passes then draw every colour they read from the scene
// through it: visuals and their outlines, particles, widget colours, texts and their effects, and
// the layers of sprite recipes. The scene itself keeps its colours, so a change of palette shows
// on the next frame everywhere at once. Colours match on red, green and blue as 8-bit values; the
// alpha stays the scene's. Palette 0 draws the scene's colours as they are.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"

namespace rh {

class PaletteSwap {
public:
    struct Pair {
        Color from, to;   // alpha ignored
    };

    static PaletteSwap& Get();   // the running engine's

    // Defines palette `palette` (1 or more), replacing an earlier definition.
    void Define(int palette, std::vector<Pair> pairs);
    // Draws with `palette` from now on; 0, or a palette never defined, draws the scene's colours.
    void Use(int palette);
    int inUse() const { return inUse_; }
    bool active() const { return !swaps_.empty(); }

    Color32 Swap(Color32 c) const {
        if (swaps_.empty()) return c;
        return SwapSlow(c);
    }
    Color Swap(const Color& c) const;
    // The recipe as drawn with the palette in use: the recipe itself when none of its layers has
    // a swapped colour, else a copy with the colours swapped (made once per recipe and palette,
    // and kept, so that front ends that cache pictures by recipe see one recipe per look).
    SpriteRef Recipe(const SpriteRef& sprite);

private:
    struct Swap32 {
        uint32_t from, to;   // 0xRRGGBB
    };
    struct Copy {
        std::weak_ptr<const Sprite> original;   // tells a reused address from the recipe it was made for
        SpriteRef drawn;                        // the copy, or the original when nothing changed
    };
    Color32 SwapSlow(Color32 c) const;
    std::unordered_map<int, std::vector<Swap32>> palettes_;
    std::unordered_map<int, std::unordered_map<const Sprite*, Copy>> copies_;   // per palette
    std::vector<SpriteRef> retired_;   // copies of recipes that are gone: kept, so their addresses stay taken
    std::vector<Swap32> swaps_;        // of the palette in use
    int inUse_ = 0;
};

}  // namespace rh
