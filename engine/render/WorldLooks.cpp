/*
 * Builds the layered vector sprites for the world's round shapes and keeps them in a cache that
 * lives as long as the process. LookSprite packs look, colours and param into a key, returns the
 * sprite found under it, or else stacks layers from back to front and stores the result. Flashed
 * works ahead of it: it brightens a visual's colour in coarse steps, and that colour, once turned
 * into a Color32, becomes the fill and so part of the key.
 */
#include "engine/render/WorldLooks.h"

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Visual.h"

namespace rh {

namespace {

// Whatever changes a recipe's result must be in here, or two different pictures would share one
// cache entry.
struct LookKey {
    uint64_t colours;   // fill, outline
    uint64_t kind;      // look, param
    friend bool operator==(const LookKey&, const LookKey&) = default;
};
struct LookKeyHash {
    size_t operator()(const LookKey& k) const { return std::hash<uint64_t>()(k.colours * 0x9E3779B97F4A7C15ULL ^ k.kind); }
};

}  // namespace

const SpriteRef& LookSprite(Look look, Color32 fill, Color32 outline, int param) {
    static std::unordered_map<LookKey, SpriteRef, LookKeyHash> cache;
    auto pack = [](Color32 c) {
        return static_cast<uint64_t>(c.r) << 24 | static_cast<uint64_t>(c.g) << 16 | static_cast<uint64_t>(c.b) << 8 | c.a;
    };
    // The cast to uint32_t keeps a negative param in the low half; sign-extended, it would
    // overwrite the look above it.
    const LookKey key{pack(fill) << 32 | pack(outline), static_cast<uint64_t>(look) << 32 | static_cast<uint32_t>(param)};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    auto toColor = [](Color32 c) { return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); };
    Color f = toColor(fill), o = toColor(outline);
    Color shade(f.r * 0.68f, f.g * 0.68f, f.b * 0.74f, f.a);
    auto layer = [](SpriteShape shape, Rect box, Color fillColor) {
        SpriteLayer l;
        l.shape = shape;
        l.box = box;
        l.fill = fillColor;
        return l;
    };
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "world/" + std::to_string(static_cast<int>(look));
    std::vector<SpriteLayer>& L = sprite->layers;
    switch (look) {
        case Look::Ball:
            // A darker crescent low on the right, the lit body, a small gloss.
            L.push_back(layer(SpriteShape::Ellipse, {0, 0, 1, 1}, shade));
            // Covers x 0.02 to 0.88 and y 0.1 to 0.98, so the shade behind shows mostly at the
            // right and the bottom.
            L.push_back(layer(SpriteShape::Ellipse, {0.02f, 0.1f, 0.86f, 0.88f}, f));
            L.push_back(layer(SpriteShape::Ellipse, {0.22f, 0.62f, 0.24f, 0.16f}, Color(1, 1, 1, 0.55f * f.a)));
            if (o.a > 0) {
                // The rim is a layer of its own with a clear fill, added last so that body and
                // gloss don't cover it.
                SpriteLayer rim = layer(SpriteShape::Ellipse, {0, 0, 1, 1}, Color::clear());
                rim.outline = o;
                rim.outlineWidth = param > 0 ? 0.16f : 0.08f;
                L.push_back(rim);
            }
            break;
        case Look::Capsule: {
            SpriteLayer base = layer(SpriteShape::Rect, {0, 0, 1, 1}, shade);
            base.cornerRadius = 0.5f;
            SpriteLayer body = layer(SpriteShape::Rect, {0, 0.02f, 0.8f, 0.98f}, f);
            body.cornerRadius = 0.5f;
            SpriteLayer gloss = layer(SpriteShape::Rect, {0.16f, 0.4f, 0.14f, 0.45f}, Color(1, 1, 1, 0.3f * f.a));
            gloss.cornerRadius = 0.5f;
            L = {base, body, gloss};
            if (o.a > 0) {
                SpriteLayer rim = layer(SpriteShape::Rect, {0, 0, 1, 1}, Color::clear());
                rim.cornerRadius = 0.5f;
                rim.outline = o;
                rim.outlineWidth = param > 0 ? 0.18f : 0.09f;
                L.push_back(rim);
            }
            break;
        }
        case Look::Disc: {
            SpriteLayer disc = layer(SpriteShape::Ellipse, {0, 0, 1, 1}, f);
            if (o.a > 0) {
                disc.outline = o;
                disc.outlineWidth = kDiscStroke;
            }
            L.push_back(disc);
            break;
        }
        case Look::Ring: {
            SpriteLayer ring = layer(SpriteShape::Ring, {0, 0, 1, 1}, f);
            // A param of 120 gives a stroke of 0.12.
            ring.outlineWidth = static_cast<float>(param) / 1000.0f;
            L.push_back(ring);
            break;
        }
        case Look::Shadow:
            // Stacked discs make a soft edge.
            for (int i = 0; i < 5; ++i) {
                // Insets run from 0 to 0.28. One disc at the edge gives alpha 0.2, all five in the
                // middle about 0.67 (1 - 0.8^5).
                float inset = 0.07f * static_cast<float>(i);
                L.push_back(layer(SpriteShape::Ellipse, {inset, inset, 1 - 2 * inset, 1 - 2 * inset}, Color(0, 0, 0, 0.2f)));
            }
            break;
        case Look::Spark:
            // A soft halo in the effect's colour round a hot white core.
            for (int i = 0; i < 4; ++i) {
                float inset = 0.1f * static_cast<float>(i);
                L.push_back(layer(SpriteShape::Ellipse, {inset, inset, 1 - 2 * inset, 1 - 2 * inset}, f.WithAlpha(0.3f * f.a)));
            }
            L.push_back(layer(SpriteShape::Ellipse, {0.36f, 0.36f, 0.28f, 0.28f}, Color::Lerp(f, Color::white(), 0.7f).WithAlpha(0.9f * f.a)));
            break;
    }
    // References to map elements survive rehashing and nothing is erased, so the returned
    // reference stays good while later looks are added.
    return cache.emplace(key, std::move(sprite)).first->second;
}

Color Flashed(const Visual& v, const Color& color) {
    // A flash of 0.3 becomes 0.25; below 0.125 it rounds to 0 and the colour returns unchanged.
    // The white takes the colour's own alpha, so a flash never alters transparency.
    float flash = std::round(Mathf::Clamp01(v.flash) * 4.0f) / 4.0f;
    return flash > 0 ? Color::Lerp(color, Color(1, 1, 1, color.a), flash) : color;
}

}  // namespace rh
