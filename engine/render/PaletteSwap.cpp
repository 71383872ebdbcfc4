/*
 * Stores palettes as packed colour pairs and applies the chosen one to single colours and whole
 * sprite recipes. Use copies the chosen pairs into swaps_, which the colour lookups read; Recipe
 * builds recoloured sprites through Swap and caches them under the palette in use.
 */
#include "engine/render/PaletteSwap.h"

#include <memory>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rh {
namespace {

uint32_t Rgb(Color32 c) { return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b; }

}  // namespace

PaletteSwap& PaletteSwap::Get() { return Engine::Get().Service<PaletteSwap>(); }

void PaletteSwap::Define(int palette, std::vector<Pair> pairs) {
    RH_ASSERT(palette >= 1, "PaletteSwap::Define: palette 0 is the scene's own colours; number palettes from 1");
    std::vector<Swap32>& swaps = palettes_[palette];
    swaps.clear();
    for (const Pair& p : pairs) swaps.push_back({Rgb(Color32::From(p.from)), Rgb(Color32::From(p.to))});
    // Cached recipes carry the old pairs' colours, so they are dropped and rebuilt on demand.
    copies_.erase(palette);
    // swaps_ is a copy, so redefining the palette in use must refresh it too.
    if (inUse_ == palette) swaps_ = swaps;
}

void PaletteSwap::Use(int palette) {
    auto it = palettes_.find(palette);
    if (palette != 0 && it == palettes_.end()) Log::Warning("palette {} is not defined: the scene's colours are drawn", palette);
    inUse_ = it == palettes_.end() ? 0 : palette;
    swaps_ = it == palettes_.end() ? std::vector<Swap32>{} : it->second;
}

// The first matching pair wins and its result is not looked up again, so pairs A to B and B to A
// exchange two colours. Each cast keeps the low byte: 0x3366CC >> 8 gives 0x66.
Color32 PaletteSwap::SwapSlow(Color32 c) const {
    const uint32_t rgb = Rgb(c);
    for (const Swap32& s : swaps_)
        if (s.from == rgb) return {static_cast<uint8_t>(s.to >> 16), static_cast<uint8_t>(s.to >> 8), static_cast<uint8_t>(s.to), c.a};
    return c;
}

Color PaletteSwap::Swap(const Color& c) const {
    if (swaps_.empty()) return c;
    const Color32 from = Color32::From(c), to = SwapSlow(from);
    // Returning c itself spares an unmatched colour the rounding to 8 bits.
    if (to == from) return c;
    return {to.r / 255.0f, to.g / 255.0f, to.b / 255.0f, c.a};
}

SpriteRef PaletteSwap::Recipe(const SpriteRef& sprite) {
    if (swaps_.empty() || !sprite) return sprite;
    auto& copies = copies_[inUse_];
    auto it = copies.find(sprite.get());
    // An expired original locks to null, which cannot equal the non-null sprite, so a stale entry
    // is never returned.
    if (it != copies.end() && it->second.original.lock() == sprite) return it->second.drawn;
    if (it != copies.end()) {   // the address of a recipe that is gone, reused
        if (it->second.drawn != nullptr && it->second.drawn.get() != sprite.get()) retired_.push_back(std::move(it->second.drawn));
        copies.erase(it);
    }
    auto copy = std::make_shared<Sprite>(*sprite);
    bool changed = false;
    for (SpriteLayer& l : copy->layers) {
        const Color fill = Swap(l.fill), outline = Swap(l.outline);
        changed = changed || !(fill == l.fill) || !(outline == l.outline);
        l.fill = fill;
        l.outline = outline;
    }
    // Starts with the recipe standing for itself; the copy replaces it only if some layer changed.
    Copy entry{sprite, sprite};
    if (changed) {
        copy->name += "@palette" + std::to_string(inUse_);
        entry.drawn = std::move(copy);
    }
    return copies.emplace(sprite.get(), std::move(entry)).first->second.drawn;
}

}  // namespace rh
