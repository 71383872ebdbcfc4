/*
 * Draws the buttons, cards, icons and battle controls in code: a picture is a short list of flat
 * shapes in a unit box with y upwards, later shapes covering earlier ones. A sprite function
 * spells its parameters into a name and passes it to Cached with a builder. The first request for
 * a name runs the builder, and later requests get the same shared sprite back, so two different
 * pictures must not share a name. RegisterSprites requests the sprites that have a fixed set of
 * variants and hands them to Resources; those with a free colour or measure are made on request
 * only.
 */
#include "content/style/Sprites.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include <fmt/format.h>

#include "content/style/Palette.h"
#include "content/style/SpriteLayers.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace rh::style {
namespace {

// Outline widths as shares of a sprite's smaller side: icons carry a heavy ink line, wide
// frames a thinner one so that it stays about as thick on screen.
constexpr float kIconInk = 0.06f;
// On a 300 by 120 button this comes to 0.045 * 120 = 5.4 canvas units, close to the 0.06 * 100 = 6
// units of a 100-unit icon.
constexpr float kFrameInk = 0.045f;

using P = Vector2;

// Points of a regular star or gear outline around (cx, cy).
std::vector<P> StarPoints(float cx, float cy, float outer, float inner, int tips, float turnDeg = 90.0f) {
    // Walks once round the centre, taking the outer and the inner radius in turn, so the polygon
    // has tips * 2 corners. With y up, the default turn of 90 degrees puts the first tip straight
    // above the centre.
    std::vector<P> pts;
    for (int i = 0; i < tips * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        // Neighbouring corners lie 180 / tips degrees apart: for 5 tips that is 36, so tips fall
        // at 90, 162, 234 degrees and so on, with the notches at 126, 198 and between.
        float a = (turnDeg + 180.0f * static_cast<float>(i) / static_cast<float>(tips)) * Mathf::Deg2Rad;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}
std::vector<P> GearPoints(float cx, float cy, float outer, float inner, int teeth) {
    std::vector<P> pts;
    const float step = 360.0f / static_cast<float>(teeth);
    for (int i = 0; i < teeth; ++i) {
        float a0 = static_cast<float>(i) * step;
        // The first entry has to name std::pair because it alone fixes the list's element type;
        // the bare braces after it take that type over.
        for (auto [da, r] : {std::pair{-0.30f, inner}, {-0.18f, outer}, {0.18f, outer}, {0.30f, inner}}) {
            float a = (a0 + da * step) * Mathf::Deg2Rad;
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    }
    return pts;
}
// A thick arc between two angles (degrees, counter-clockwise from +x).
std::vector<P> ArcPoints(float cx, float cy, float radius, float width, float fromDeg, float toDeg, int steps = 16) {
    // Goes along the outer edge and comes back along the inner one, which gives one closed outline
    // of 2 * (steps + 1) corners, 34 by default. `radius` is the middle of the band: radius 0.2
    // and width 0.08 cover 0.16 to 0.24. `steps` must be at least 1, since it divides.
    std::vector<P> pts;
    for (int i = 0; i <= steps; ++i) {
        float a = Mathf::LerpUnclamped(fromDeg, toDeg, static_cast<float>(i) / static_cast<float>(steps)) * Mathf::Deg2Rad;
        pts.push_back({cx + (radius + width * 0.5f) * std::cos(a), cy + (radius + width * 0.5f) * std::sin(a)});
    }
    // The inner edge runs backwards so that its first corner lies next to the last outer one. Run
    // forwards, the outline would cross itself.
    for (int i = steps; i >= 0; --i) {
        float a = Mathf::LerpUnclamped(fromDeg, toDeg, static_cast<float>(i) / static_cast<float>(steps)) * Mathf::Deg2Rad;
        pts.push_back({cx + (radius - width * 0.5f) * std::cos(a), cy + (radius - width * 0.5f) * std::sin(a)});
    }
    return pts;
}
// Samples the well-known heart curve, in which x spans -16 to 16 and y goes down to -17. Dividing
// by 36 fits that into the unit box: x runs from about 0.06 to 0.94, and the lower tip lands at
// 0.56 - 17 / 36, about 0.09.
std::vector<P> HeartPoints() {
    std::vector<P> pts;
    // Stops before a full turn, because t = 2 * PI would repeat the first corner.
    for (int i = 0; i < 48; ++i) {
        float t = Mathf::PI * 2.0f * static_cast<float>(i) / 48.0f;
        float s = std::sin(t);
        float x = 16.0f * s * s * s;
        float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({0.5f + x / 36.0f, 0.56f + y / 36.0f});
    }
    return pts;
}
// A plus made of 12 corners; `arm` is the half-width of each bar.
std::vector<P> PlusPoints(float arm, float reach = 0.42f) {
    // An arm of 0.11 gives a = 0.39 and b = 0.61, and the default reach gives lo = 0.08 and hi =
    // 0.92. The corners go counter-clockwise from the foot of the upright bar; `arm` has to stay
    // below `reach`, or the bars have no length beyond the crossing.
    float a = 0.5f - arm, b = 0.5f + arm, lo = 0.5f - reach, hi = 0.5f + reach;
    return {{a, lo}, {b, lo}, {b, a}, {hi, a}, {hi, b}, {b, b}, {b, hi}, {a, hi}, {a, b}, {lo, b}, {lo, a}, {a, a}};
}

// Blends towards white but puts the input's own alpha back, so lightening a translucent colour
// does not make it more solid.
Color Lighter(const Color& c, float t) { return Color::Lerp(c, Palette::White, t).WithAlpha(c.a); }

// The two tones of a raised piece: `face` for its front, `deep` for the edge that shows below or
// behind it.
struct Accent {
    Color face, deep;
};
// Without a default label the compiler can warn when a new style has no case here. StyleName has
// to gain the same case, or the new style would share the name, and so the cached sprite, of
// Neutral.
Accent AccentOf(ButtonStyle s) {
    switch (s) {
        case ButtonStyle::Primary: return {Palette::Green, Palette::GreenDeep};
        case ButtonStyle::Secondary: return {Palette::Blue, Palette::BlueDeep};
        case ButtonStyle::Accent: return {Palette::Gold, Palette::GoldDeep};
        case ButtonStyle::Danger: return {Palette::Red, Palette::RedDeep};
        case ButtonStyle::Special: return {Palette::Purple, Palette::PurpleDeep};
        case ButtonStyle::Neutral: return {Palette::Grey, Palette::GreyDeep};
    }
    // Reached only by a value outside the enumerators. It gets the Neutral colours, in step with
    // StyleName, which answers "neutral" for it, so name and picture still agree.
    return {Palette::Grey, Palette::GreyDeep};
}
// These words become part of the cache names, so they must differ from style to style.
const char* StyleName(ButtonStyle s) {
    switch (s) {
        case ButtonStyle::Primary: return "primary";
        case ButtonStyle::Secondary: return "secondary";
        case ButtonStyle::Accent: return "accent";
        case ButtonStyle::Danger: return "danger";
        case ButtonStyle::Special: return "special";
        case ButtonStyle::Neutral: return "neutral";
    }
    return "neutral";
}
// Normal adds nothing, so the plain name is the resting look: "style/button/primary" beside
// "style/button/primary/pressed".
const char* LookName(ButtonLook l) {
    switch (l) {
        case ButtonLook::Normal: return "";
        case ButtonLook::Pressed: return "/pressed";
        case ButtonLook::Disabled: return "/disabled";
    }
    return "";
}

// One shared recipe per name: made on first request, kept for the process (recipes are
// immutable, so engines made one after another share them safely). The game runs on one
// thread; a recipe may be made of other recipes (a skill button holds its skill's icon).
SpriteRef Cached(const std::string& name, Vector2 size, const std::function<std::vector<SpriteLayer>()>& make) {
    // A hit compares neither `size` nor `make`, so whatever changes the picture must be in the
    // name. Otherwise the second variant asked for would come back looking like the first.
    static std::map<std::string, SpriteRef, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->size = size;
    // The builder may call Cached again for another name, which is fine because no iterator into
    // the map is held here. The entry is added after the builder returns, so a builder must not
    // ask for its own name: it would find nothing and recurse without end.
    sprite->layers = make();
    cache.emplace(name, sprite);
    return sprite;
}

// Two digits for each of red, green, blue and alpha, so opaque white is "ffffffff". Colours that
// become the same Color32 get the same key and therefore share a sprite.
std::string ColorKey(const Color& c) {
    Color32 q = Color32::From(c);
    return fmt::format("{:02x}{:02x}{:02x}{:02x}", q.r, q.g, q.b, q.a);
}

// ---- buttons ----
std::vector<SpriteLayer> ButtonLayers(ButtonStyle style, ButtonLook look, bool round) {
    // A disabled button drops its style's colours, so the six disabled sprites of a shape look
    // alike although each has its own name.
    Accent a = look == ButtonLook::Disabled ? Accent{Palette::Grey, Palette::GreyDeep} : AccentOf(style);
    // A corner radius of 0.5 rounds the shorter side completely, which makes the nearly square
    // round button read as a disc.
    const float r = round ? 0.5f : 0.36f;
    const bool pressed = look == ButtonLook::Pressed;
    // The lip is the darker band under the face; a pressed face sinks most of the way into it.
    const float lipTop = pressed ? 0.92f : 1.0f;
    // On a 120-unit high button the lip shows 0.13 * 120 = 15.6 units at rest and 4.8 when
    // pressed, while the top edge drops by 9.6. The face is 0.87 high at rest and 0.88 pressed, so
    // it seems to move down and not to shrink.
    const float faceBottom = pressed ? 0.04f : 0.13f;
    const float faceTop = pressed ? 0.92f : 1.0f;
    std::vector<SpriteLayer> layers;
    // The deep body goes in first because layers are drawn in order; the face then covers all of
    // it but the lip.
    layers.push_back(Box({0, 0, 1, lipTop}, a.deep, r, Palette::Ink, kFrameInk));
    layers.push_back(Box({0, faceBottom, 1, faceTop - faceBottom}, pressed ? Color::Lerp(a.face, a.deep, 0.25f) : a.face, r,
                         Palette::Ink, kFrameInk));
    // A soft gloss along the top of the face; a disabled face is flat (it tells itself apart by
    // more than its grey).
    if (look == ButtonLook::Disabled) return layers;
    // The gloss is placed by the face's own height, so it sinks along with a pressed face. At rest
    // it starts at 0.13 + 0.87 * 0.56, about 0.62, and ends near 0.88.
    const float h = faceTop - faceBottom;
    // A round face is narrower near its top, so its gloss keeps 0.22 clear on each side where the
    // wide button needs only 0.05.
    layers.push_back(Box({round ? 0.22f : 0.05f, faceBottom + h * 0.56f, round ? 0.56f : 0.9f, h * 0.3f},
                         Palette::White.WithAlpha(pressed ? 0.12f : 0.28f), 0.5f));
    return layers;
}

// ---- icons ----
std::vector<SpriteLayer> IconLayers(Icon icon) {
    // Coordinates are shares of the 100 by 100 canvas that IconSprite gives. Outlined shapes
    // mostly stay a little inside 0 to 1, which leaves room for the ink line.
    const Color ink = Palette::Ink;
    const float w = kIconInk;
    switch (icon) {
        // The darker disc sits 0.08 lower than the gold one, and the crescent left showing reads
        // as the coin's thickness.
        case Icon::Coin:
            return {Oval({0.08f, 0.04f, 0.84f, 0.84f}, Palette::GoldDeep, ink, w),
                    Oval({0.08f, 0.12f, 0.84f, 0.84f}, Palette::Gold, ink, w),
                    Hoop({0.25f, 0.29f, 0.5f, 0.5f}, Palette::GoldDeep, 0.05f),
                    Glyph("$", {0.3f, 0.32f, 0.4f, 0.44f}, Palette::GoldDeep),
                    Oval({0.22f, 0.66f, 0.18f, 0.12f}, Palette::White.WithAlpha(0.6f))};
        // The two facets carry no ink of their own; they lie within the outlined body and only
        // shade it.
        case Icon::Gem:
            return {Poly({{0.5f, 0.06f}, {0.95f, 0.6f}, {0.76f, 0.88f}, {0.24f, 0.88f}, {0.05f, 0.6f}}, Palette::Cyan, ink, w),
                    Poly({{0.26f, 0.84f}, {0.74f, 0.84f}, {0.88f, 0.62f}, {0.12f, 0.62f}}, Lighter(Palette::Cyan, 0.5f)),
                    Poly({{0.5f, 0.12f}, {0.68f, 0.6f}, {0.32f, 0.6f}}, Palette::CyanDeep.WithAlpha(0.55f))};
        case Icon::Grenade:
            return {Box({0.36f, 0.66f, 0.26f, 0.16f}, Palette::Metal, 0.2f, ink, w),
                    Hoop({0.56f, 0.7f, 0.26f, 0.26f}, Palette::Metal, 0.05f),
                    Oval({0.14f, 0.06f, 0.7f, 0.7f}, Color::Hex(0x6E8F3A), ink, w),
                    Box({0.2f, 0.38f, 0.58f, 0.06f}, Color::Hex(0x4F6B26), 0.5f),
                    Box({0.46f, 0.12f, 0.06f, 0.58f}, Color::Hex(0x4F6B26), 0.5f),
                    Oval({0.26f, 0.5f, 0.14f, 0.12f}, Palette::White.WithAlpha(0.45f))};
        case Icon::Power: {
            // Crossed swords on a red shield: the power figure, bold enough to read at a glance.
            std::vector<SpriteLayer> out = {
                Poly({{0.06f, 0.9f}, {0.94f, 0.9f}, {0.9f, 0.42f}, {0.5f, 0.02f}, {0.1f, 0.42f}}, Palette::RedDeep, ink, w),
                Poly({{0.14f, 0.82f}, {0.86f, 0.82f}, {0.83f, 0.44f}, {0.5f, 0.12f}, {0.17f, 0.44f}}, Palette::Red)};
            auto sword = [&](float turn) {
                return std::vector<SpriteLayer>{
                    Turned(Poly({{0.42f, 0.3f}, {0.58f, 0.3f}, {0.58f, 0.8f}, {0.5f, 0.95f}, {0.42f, 0.8f}}, Palette::White, ink, 0.05f),
                           turn),
                    Turned(Box({0.28f, 0.22f, 0.44f, 0.1f}, Palette::Gold, 0.5f, ink, 0.045f), turn),
                    Turned(Box({0.44f, 0.04f, 0.12f, 0.2f}, Palette::GoldDeep, 0.4f, ink, 0.045f), turn)};
            };
            // The vector returned by the call lives until the loop ends, so its layers can be
            // moved out of it. The sword added second lies over the first.
            for (SpriteLayer& l : sword(-38.0f)) out.push_back(std::move(l));
            for (SpriteLayer& l : sword(38.0f)) out.push_back(std::move(l));
            return out;
        }
        // A five-pointed star reaches further up than down: from 0.47 the top tip is at 0.95 and
        // the lower ones at about 0.08. The centre sits below 0.5 to even that out.
        case Icon::Star:
            return {Poly(StarPoints(0.5f, 0.47f, 0.48f, 0.22f, 5), Palette::Gold, ink, w),
                    Poly(StarPoints(0.5f, 0.47f, 0.28f, 0.12f, 5), Lighter(Palette::Gold, 0.45f))};
        // The ring comes first so that the body hides its lower third, from 0.4 to 0.58, and only
        // the bow of the shackle remains.
        case Icon::Lock:
            return {Hoop({0.26f, 0.4f, 0.48f, 0.54f}, Palette::Grey, 0.1f),
                    Box({0.14f, 0.06f, 0.72f, 0.52f}, Palette::Gold, 0.18f, ink, w),
                    Oval({0.43f, 0.28f, 0.14f, 0.14f}, ink), Box({0.47f, 0.14f, 0.06f, 0.18f}, ink)};
        case Icon::Heart:
            return {Poly(HeartPoints(), Palette::Health, ink, w), Oval({0.22f, 0.58f, 0.16f, 0.12f}, Palette::White.WithAlpha(0.55f))};
        // Both bolts have one shape and differ in colour alone, so a change to the corners alters
        // the two icons together.
        case Icon::Energy:
        case Icon::Lightning: {
            Color c = icon == Icon::Energy ? Palette::Energy : Palette::Lightning;
            return {Poly({{0.62f, 0.97f}, {0.2f, 0.44f}, {0.46f, 0.44f}, {0.34f, 0.03f}, {0.82f, 0.58f}, {0.55f, 0.58f}}, c, ink, w),
                    Poly({{0.58f, 0.84f}, {0.32f, 0.5f}, {0.5f, 0.5f}}, Lighter(c, 0.6f))};
        }
        // The hub is a darker disc laid on top, not a hole: what lies behind the icon does not
        // show through it.
        case Icon::Gear:
            return {Poly(GearPoints(0.5f, 0.5f, 0.47f, 0.36f, 8), Palette::Grey, ink, w),
                    Oval({0.33f, 0.33f, 0.34f, 0.34f}, Palette::GreyDeep, ink, 0.05f)};
        // The plus turned by 45 degrees makes the cross. It turns about the middle of the icon
        // because a Poly's box is the whole unit box unless another is given.
        case Icon::Close:
            return {Turned(Poly(PlusPoints(0.11f), Palette::White, ink, w), 45.0f)};
        case Icon::Plus:
            return {Poly(PlusPoints(0.12f), Palette::White, ink, w)};
        case Icon::Play:
            return {Poly({{0.22f, 0.1f}, {0.88f, 0.5f}, {0.22f, 0.9f}}, Palette::White, ink, w)};
        case Icon::Pause:
            return {Box({0.18f, 0.1f, 0.24f, 0.8f}, Palette::White, 0.3f, ink, w),
                    Box({0.58f, 0.1f, 0.24f, 0.8f}, Palette::White, 0.3f, ink, w)};
        case Icon::Check:
            return {Poly({{0.06f, 0.52f}, {0.2f, 0.66f}, {0.4f, 0.44f}, {0.82f, 0.9f}, {0.96f, 0.76f}, {0.4f, 0.14f}}, Palette::Green, ink, w)};
        case Icon::ArrowLeft:
        case Icon::ArrowRight:
        case Icon::ArrowUp: {
            SpriteLayer arrow = Poly({{0.08f, 0.5f}, {0.5f, 0.9f}, {0.5f, 0.64f}, {0.92f, 0.64f}, {0.92f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.1f}},
                                     Palette::White, ink, w);
            // The corners describe an arrow pointing left. Angles count counter-clockwise, so -90
            // is a quarter turn clockwise and takes left to up, while 180 takes it to right.
            return {Turned(arrow, icon == Icon::ArrowLeft ? 0.0f : (icon == Icon::ArrowRight ? 180.0f : -90.0f))};
        }
        case Icon::Gift:
            return {Box({0.12f, 0.06f, 0.76f, 0.54f}, Palette::Red, 0.08f, ink, w),
                    Box({0.06f, 0.52f, 0.88f, 0.2f}, Lighter(Palette::Red, 0.15f), 0.08f, ink, w),
                    Box({0.43f, 0.06f, 0.14f, 0.66f}, Palette::Gold, 0.0f, ink, 0.035f),
                    Turned(Oval({0.2f, 0.7f, 0.3f, 0.2f}, Palette::Gold, ink, 0.04f), 25.0f),
                    Turned(Oval({0.5f, 0.7f, 0.3f, 0.2f}, Palette::Gold, ink, 0.04f), -25.0f),
                    Oval({0.43f, 0.7f, 0.14f, 0.12f}, Palette::GoldDeep, ink, 0.035f)};
        case Icon::Chest:
            return {Box({0.08f, 0.08f, 0.84f, 0.5f}, Color::Hex(0xA0622D), 0.08f, ink, w),
                    Box({0.08f, 0.5f, 0.84f, 0.34f}, Color::Hex(0xC07A3A), 0.4f, ink, w),
                    Box({0.08f, 0.46f, 0.84f, 0.1f}, Palette::Gold, 0.0f, ink, 0.035f),
                    Box({0.4f, 0.32f, 0.2f, 0.26f}, Palette::Gold, 0.2f, ink, 0.035f),
                    Oval({0.46f, 0.4f, 0.08f, 0.08f}, ink)};
        case Icon::Clock:
            return {Oval({0.06f, 0.06f, 0.88f, 0.88f}, Palette::Paper, ink, w), Box({0.46f, 0.46f, 0.08f, 0.34f}, ink, 0.5f),
                    Turned(Box({0.46f, 0.3f, 0.08f, 0.24f}, Palette::Red, 0.5f), -60.0f), Oval({0.44f, 0.44f, 0.12f, 0.12f}, ink)};
        case Icon::Home:
            return {Poly({{0.04f, 0.5f}, {0.5f, 0.94f}, {0.96f, 0.5f}, {0.84f, 0.5f}, {0.84f, 0.06f}, {0.16f, 0.06f}, {0.16f, 0.5f}},
                         Palette::Gold, ink, w),
                    Box({0.4f, 0.06f, 0.2f, 0.32f}, Color::Hex(0xA0622D), 0.15f, ink, 0.04f)};
        case Icon::Shop:
            return {Hoop({0.28f, 0.52f, 0.44f, 0.44f}, Palette::GoldDeep, 0.07f),
                    Poly({{0.1f, 0.66f}, {0.9f, 0.66f}, {0.82f, 0.06f}, {0.18f, 0.06f}}, Palette::Gold, ink, w),
                    Poly(StarPoints(0.5f, 0.36f, 0.18f, 0.08f, 5), Palette::White)};
        case Icon::Map:
            return {Poly({{0.5f, 0.04f}, {0.8f, 0.5f}, {0.84f, 0.64f}, {0.76f, 0.84f}, {0.6f, 0.95f}, {0.4f, 0.95f}, {0.24f, 0.84f},
                          {0.16f, 0.64f}, {0.2f, 0.5f}},
                         Palette::Red, ink, w),
                    Oval({0.36f, 0.54f, 0.28f, 0.28f}, Palette::White, ink, 0.04f)};
        case Icon::Skull:
            return {Box({0.3f, 0.06f, 0.4f, 0.3f}, Palette::Paper, 0.2f, ink, w), Oval({0.12f, 0.26f, 0.76f, 0.68f}, Palette::Paper, ink, w),
                    Oval({0.24f, 0.42f, 0.2f, 0.22f}, ink), Oval({0.56f, 0.42f, 0.2f, 0.22f}, ink),
                    Poly({{0.5f, 0.4f}, {0.44f, 0.3f}, {0.56f, 0.3f}}, ink)};
        case Icon::Music:
            return {Box({0.58f, 0.26f, 0.1f, 0.66f}, Palette::White, 0.0f, ink, 0.04f),
                    Poly({{0.62f, 0.92f}, {0.92f, 0.78f}, {0.92f, 0.62f}, {0.62f, 0.74f}}, Palette::White, ink, 0.04f),
                    Turned(Oval({0.2f, 0.08f, 0.46f, 0.32f}, Palette::White, ink, w), 20.0f)};
        // Both sound waves are bands round (0.5, 0.5), covering radii 0.16 to 0.24 and 0.32 to
        // 0.40. The gap between them is thus as wide as a band, and the outer one ends at x = 0.9.
        case Icon::Sound:
            return {Poly({{0.06f, 0.36f}, {0.26f, 0.36f}, {0.5f, 0.12f}, {0.5f, 0.88f}, {0.26f, 0.64f}, {0.06f, 0.64f}}, Palette::White, ink, w),
                    Poly(ArcPoints(0.5f, 0.5f, 0.2f, 0.08f, -45.0f, 45.0f), Palette::White, ink, 0.03f),
                    Poly(ArcPoints(0.5f, 0.5f, 0.36f, 0.08f, -50.0f, 50.0f), Palette::White, ink, 0.03f)};
        case Icon::Flag:
            return {Box({0.14f, 0.04f, 0.08f, 0.9f}, Palette::Grey, 0.5f, ink, 0.04f),
                    Poly({{0.22f, 0.92f}, {0.9f, 0.74f}, {0.22f, 0.52f}}, Palette::Red, ink, w)};
        case Icon::Hand:
            return {Box({0.38f, 0.4f, 0.18f, 0.56f}, Palette::Skin, 0.5f, ink, w),
                    Box({0.2f, 0.04f, 0.62f, 0.5f}, Palette::Skin, 0.35f, ink, w),
                    Box({0.56f, 0.3f, 0.14f, 0.28f}, Palette::Skin, 0.5f, ink, 0.04f),
                    Box({0.7f, 0.26f, 0.14f, 0.26f}, Palette::Skin, 0.5f, ink, 0.04f)};
        case Icon::Fire:
            return {Poly({{0.5f, 0.04f}, {0.78f, 0.16f}, {0.88f, 0.42f}, {0.76f, 0.72f}, {0.64f, 0.58f}, {0.58f, 0.96f}, {0.38f, 0.74f},
                          {0.28f, 0.52f}, {0.18f, 0.62f}, {0.12f, 0.4f}, {0.22f, 0.16f}},
                         Palette::Flame, ink, w),
                    Poly({{0.5f, 0.1f}, {0.68f, 0.2f}, {0.72f, 0.38f}, {0.6f, 0.5f}, {0.52f, 0.64f}, {0.38f, 0.44f}, {0.32f, 0.26f}},
                         Palette::Gold)};
        case Icon::Storm:
            return {Oval({0.08f, 0.7f, 0.84f, 0.22f}, Palette::Storm, ink, 0.05f), Oval({0.2f, 0.5f, 0.6f, 0.2f}, Palette::Storm, ink, 0.05f),
                    Oval({0.32f, 0.32f, 0.38f, 0.18f}, Palette::Storm, ink, 0.05f), Oval({0.42f, 0.14f, 0.2f, 0.16f}, Palette::Storm, ink, 0.05f),
                    Oval({0.46f, 0.02f, 0.1f, 0.1f}, Palette::Storm, ink, 0.04f)};
        case Icon::Bullet:
            return {Turned(Poly({{0.36f, 0.06f}, {0.64f, 0.06f}, {0.64f, 0.6f}, {0.58f, 0.82f}, {0.5f, 0.94f}, {0.42f, 0.82f}, {0.36f, 0.6f}},
                                Palette::Gold, ink, w),
                           -35.0f),
                    Turned(Box({0.36f, 0.06f, 0.28f, 0.3f}, Palette::GoldDeep, 0.05f, ink, w), -35.0f)};
        case Icon::Robot:
            return {Box({0.47f, 0.8f, 0.06f, 0.14f}, Palette::Grey), Oval({0.42f, 0.86f, 0.16f, 0.12f}, Palette::Red, ink, 0.03f),
                    Box({0.14f, 0.12f, 0.72f, 0.68f}, Palette::Grey, 0.22f, ink, w), Box({0.24f, 0.36f, 0.52f, 0.3f}, Palette::PanelEdge, 0.3f),
                    Oval({0.3f, 0.43f, 0.14f, 0.16f}, Palette::Cyan), Oval({0.56f, 0.43f, 0.14f, 0.16f}, Palette::Cyan),
                    Box({0.36f, 0.18f, 0.28f, 0.08f}, Palette::GreyDeep, 0.5f)};
        case Icon::Soldier:
            return {Oval({0.24f, 0.06f, 0.52f, 0.62f}, Palette::Skin, ink, w),
                    Poly({{0.1f, 0.5f}, {0.18f, 0.78f}, {0.36f, 0.92f}, {0.64f, 0.92f}, {0.82f, 0.78f}, {0.9f, 0.5f}}, Color::Hex(0x5F7A35), ink, w),
                    Box({0.06f, 0.44f, 0.88f, 0.1f}, Color::Hex(0x4B612A), 0.5f, ink, 0.04f),
                    Oval({0.36f, 0.24f, 0.08f, 0.1f}, ink), Oval({0.56f, 0.24f, 0.08f, 0.1f}, ink)};
        // From 0 to 360 degrees the ends of an arc meet at angle 0 and the band closes into a full
        // ring. These arcs go without ink, as the polygon's outline also runs across that seam.
        // Falling alpha, from 1 to 0.8 to 0.45, makes the wave fade outwards.
        case Icon::Wave:
            return {Oval({0.38f, 0.38f, 0.24f, 0.24f}, Palette::Cyan, ink, 0.04f),
                    Poly(ArcPoints(0.5f, 0.5f, 0.26f, 0.08f, 0.0f, 360.0f, 32), Palette::Cyan.WithAlpha(0.8f)),
                    Poly(ArcPoints(0.5f, 0.5f, 0.41f, 0.07f, 0.0f, 360.0f, 40), Palette::Cyan.WithAlpha(0.45f))};
        case Icon::Barrage: {
            std::vector<SpriteLayer> out;
            // Each pair is the lower left corner of one grenade, and its cap is placed relative to
            // that corner. The highest cap ends at 0.56 + 0.32 + 0.1 = 0.98, still inside the unit
            // box.
            for (auto [x, y] : {std::pair{0.06f, 0.5f}, {0.52f, 0.56f}, {0.3f, 0.06f}}) {
                out.push_back(Oval({x, y, 0.4f, 0.4f}, Color::Hex(0x6E8F3A), ink, 0.05f));
                out.push_back(Box({x + 0.14f, y + 0.32f, 0.12f, 0.1f}, Palette::Metal, 0.2f, ink, 0.03f));
            }
            return out;
        }
        // Three bars with a common centre, at 0, 60 and -60 degrees, make the six arms; the star
        // of six tips covers their crossing.
        case Icon::Ice:
            return {Box({0.45f, 0.04f, 0.1f, 0.92f}, Palette::Ice, 0.5f), Turned(Box({0.45f, 0.04f, 0.1f, 0.92f}, Palette::Ice, 0.5f), 60.0f),
                    Turned(Box({0.45f, 0.04f, 0.1f, 0.92f}, Palette::Ice, 0.5f), -60.0f),
                    Poly(StarPoints(0.5f, 0.5f, 0.2f, 0.1f, 6), Palette::Cyan, ink, 0.04f)};
        case Icon::Hero:
            return {Poly({{0.1f, 0.04f}, {0.9f, 0.04f}, {0.86f, 0.3f}, {0.7f, 0.44f}, {0.3f, 0.44f}, {0.14f, 0.3f}}, Palette::Hero, ink, w),
                    Oval({0.3f, 0.42f, 0.4f, 0.44f}, Palette::Skin, ink, w), Box({0.28f, 0.74f, 0.44f, 0.16f}, Color::Hex(0x4A3526), 0.5f, ink, 0.04f)};
        case Icon::Crown:
            return {Poly({{0.08f, 0.16f}, {0.92f, 0.16f}, {0.96f, 0.8f}, {0.72f, 0.5f}, {0.5f, 0.88f}, {0.28f, 0.5f}, {0.04f, 0.8f}},
                         Palette::Gold, ink, w),
                    Oval({0.43f, 0.28f, 0.14f, 0.14f}, Palette::Red, ink, 0.03f)};
        case Icon::Video:
            return {Box({0.06f, 0.16f, 0.88f, 0.68f}, Palette::Purple, 0.22f, ink, w),
                    Poly({{0.38f, 0.3f}, {0.7f, 0.5f}, {0.38f, 0.7f}}, Palette::White, ink, 0.035f)};
        case Icon::Idle:
            return {Glyph("Z", {0.08f, 0.08f, 0.5f, 0.5f}, Palette::Cyan, ink, 0.06f),
                    Glyph("z", {0.5f, 0.46f, 0.42f, 0.46f}, Palette::Cyan, ink, 0.05f)};
        case Icon::Speed:
            return {Poly({{0.06f, 0.12f}, {0.5f, 0.5f}, {0.06f, 0.88f}}, Palette::Gold, ink, w),
                    Poly({{0.46f, 0.12f}, {0.94f, 0.5f}, {0.46f, 0.88f}}, Palette::Gold, ink, w)};
        case Icon::Warning:
            return {Poly({{0.5f, 0.95f}, {0.97f, 0.08f}, {0.03f, 0.08f}}, Palette::Gold, ink, w),
                    Glyph("!", {0.3f, 0.14f, 0.4f, 0.6f}, ink)};
        case Icon::Question:
            return {Oval({0.06f, 0.06f, 0.88f, 0.88f}, Palette::Grey, ink, w), Glyph("?", {0.25f, 0.2f, 0.5f, 0.6f}, Palette::White)};
    }
    // A value outside the enumerators gets no layers at all, so its sprite is empty.
    return {};
}

}  // namespace

// ---- buttons ----
SpriteRef ButtonSprite(ButtonStyle style, ButtonLook look) {
    // Capturing by reference is enough here: Cached runs the builder before it returns and does
    // not keep it.
    return Cached(fmt::format("style/button/{}{}", StyleName(style), LookName(look)), {300, 120},
                  [&] { return ButtonLayers(style, look, false); });
}

// The separate "roundbutton" prefix keeps these apart from the wide buttons, which use the same
// style and look words.
SpriteRef RoundButtonSprite(ButtonStyle style, ButtonLook look) {
    return Cached(fmt::format("style/roundbutton/{}{}", StyleName(style), LookName(look)), {120, 128},
                  [&] { return ButtonLayers(style, look, true); });
}

// Sets the resting, pressed and disabled faces together, so calling it again with another style
// restyles the button completely. Both sprite functions have the same signature, which lets `face`
// hold either one for all three looks.
void StyleButton(Button& button, Image& image, ButtonStyle style, bool round) {
    auto face = round ? RoundButtonSprite : ButtonSprite;
    image.sprite = face(style, ButtonLook::Normal);
    // The swapped faces are made for this image, so it has to be the graphic that the button acts
    // on.
    button.targetGraphic = Ref<Graphic>(&image);
    button.transition = Transition::SpriteSwap;
    // Clears a highlight sprite that an earlier setup may have left; no such look exists in
    // ButtonLook.
    button.spriteState.highlightedSprite = nullptr;
    button.spriteState.pressedSprite = face(style, ButtonLook::Pressed);
    button.spriteState.disabledSprite = face(style, ButtonLook::Disabled);
}

// ---- cards, bars and frames ----
SpriteRef PanelSprite() {
    // The second box has a clear fill and adds only a thin light line inside the dark border. Its
    // inset of 0.02 equals the border's width, 12 of the 600 units.
    return Cached("style/panel", {600, 600}, [] {
        return std::vector{Box({0, 0, 1, 1}, Palette::Panel, 0.08f, Palette::PanelEdge, 0.02f),
                           Box({0.02f, 0.02f, 0.96f, 0.96f}, Color::clear(), 0.07f, Palette::PanelLight, 0.008f)};
    });
}

SpriteRef PaperSprite() {
    // The light sheet starts 0.04 * 400 = 16 units above the bottom and leaves a strip of the
    // deeper tone as the card's lower edge.
    return Cached("style/paper", {600, 400}, [] {
        return std::vector{Box({0, 0, 1, 1}, Palette::PaperDeep, 0.1f, Palette::Ink, 0.025f),
                           Box({0, 0.04f, 1, 0.96f}, Palette::Paper, 0.1f, Palette::Ink, 0.025f)};
    });
}

SpriteRef HeaderSprite(ButtonStyle style) {
    // The ribbon's tails come first and reach in to 0.14, under the band that starts at 0.08, so
    // no gap can show at the joint. The corner at x = 0.06 cuts the notch into the left tail, and
    // the right tail mirrors it.
    return Cached(fmt::format("style/header/{}", StyleName(style)), {600, 110}, [style] {
        Accent a = AccentOf(style);
        return std::vector{Poly({{0.0f, 0.1f}, {0.06f, 0.5f}, {0.0f, 0.9f}, {0.14f, 0.9f}, {0.14f, 0.1f}}, a.deep, Palette::Ink, 0.04f),
                           Poly({{1.0f, 0.1f}, {0.94f, 0.5f}, {1.0f, 0.9f}, {0.86f, 0.9f}, {0.86f, 0.1f}}, a.deep, Palette::Ink, 0.04f),
                           Box({0.08f, 0.0f, 0.84f, 1.0f}, a.face, 0.18f, Palette::Ink, 0.04f),
                           Box({0.11f, 0.6f, 0.78f, 0.2f}, Palette::White.WithAlpha(0.25f), 0.5f)};
    });
}

// Shares the cached "style/slot" sprite with SlotSprite(false).
SpriteRef SlotSprite() { return SlotSprite(false); }

SpriteRef SlotSprite(bool highlighted) {
    // The highlight changes the edge only, in width as well as in colour: 0.06 * 160 = 9.6 units
    // of gold against 5.6 of dark.
    return Cached(highlighted ? "style/slot/highlighted" : "style/slot", {160, 160}, [highlighted] {
        Color edge = highlighted ? Palette::Gold : Palette::PanelEdge;
        return std::vector{Box({0, 0, 1, 1}, Palette::PanelLight, 0.16f, edge, highlighted ? 0.06f : 0.035f),
                           Box({0.06f, 0.06f, 0.88f, 0.4f}, Palette::Panel.WithAlpha(0.6f), 0.2f)};
    });
}

SpriteRef TabSprite(bool selected) {
    // The unselected tab stops at 0.9 of the height, 162 of 180 units, so the selected one stands
    // taller as well as brighter. Both have the same canvas size, and a layout need not change
    // when the selection does.
    return Cached(selected ? "style/tab/selected" : "style/tab", {216, 180}, [selected] {
        if (selected)
            return std::vector{Box({0, 0, 1, 1.0f}, Palette::GoldDeep, 0.18f, Palette::Ink, 0.035f),
                               Box({0, 0.06f, 1, 0.94f}, Palette::Gold, 0.18f, Palette::Ink, 0.035f),
                               Box({0.08f, 0.7f, 0.84f, 0.14f}, Palette::White.WithAlpha(0.3f), 0.5f)};
        return std::vector{Box({0, 0, 1, 0.9f}, Palette::PanelEdge, 0.18f, Palette::Ink, 0.035f),
                           Box({0, 0.05f, 1, 0.85f}, Palette::PanelLight, 0.18f, Palette::Ink, 0.035f)};
    });
}

SpriteRef TopBarSprite() {
    // Corners are square and there is no outline; a darker line of 0.06 * 160 = 9.6 units closes
    // off the lower edge.
    return Cached("style/topbar", {1080, 160}, [] {
        return std::vector{Box({0, 0, 1, 1}, Palette::Panel.WithAlpha(0.92f), 0.0f),
                           Box({0, 0, 1, 0.06f}, Palette::PanelEdge, 0.0f)};
    });
}

SpriteRef CounterSprite() {
    // Half of the 80-unit height as corner radius turns the ends into semicircles, giving a pill.
    return Cached("style/counter", {300, 80}, [] {
        return std::vector{Box({0, 0, 1, 1}, Palette::PanelEdge.WithAlpha(0.85f), 0.5f, Palette::Ink, 0.06f)};
    });
}

SpriteRef BarTrackSprite() {
    // Size, corner radius and ink match BarFillSprite, so a full bar lies exactly over its track.
    // Change them in both places together.
    return Cached("style/bar/track", {400, 48}, [] {
        return std::vector{Box({0, 0, 1, 1}, Palette::PanelEdge, 0.5f, Palette::Ink, 0.12f)};
    });
}

SpriteRef BarFillSprite(const Color& fill) {
    // Each distinct colour adds a recipe that stays for the whole process, so callers should pass
    // colours from a small fixed set, not one that changes from frame to frame.
    return Cached("style/bar/fill/" + ColorKey(fill), {400, 48}, [fill] {
        return std::vector{Box({0, 0, 1, 1}, fill, 0.5f, Palette::Ink, 0.12f),
                           Box({0.02f, 0.52f, 0.96f, 0.26f}, Palette::White.WithAlpha(0.3f), 0.5f)};
    });
}

SpriteRef BadgeSprite() {
    return Cached("style/badge", {48, 48}, [] {
        return std::vector{Oval({0, 0, 1, 1}, Palette::Red, Palette::White, 0.14f)};
    });
}

SpriteRef ShadeSprite() {
    // The recipe is plain opaque white; any darkening has to come from whoever draws it.
    return Cached("style/shade", {16, 16}, [] { return std::vector{Box({0, 0, 1, 1}, Palette::White)}; });
}

SpriteRef GlowSprite(const Color& color) {
    return Cached("style/glow/" + ColorKey(color), {256, 256}, [color] {
        std::vector<SpriteLayer> layers;
        // Stacked discs of falling alpha read as a soft glow once drawn.
        for (int i = 0; i < 8; ++i) {
            // Each disc is 0.06 further in on every side than the one before; the last has an
            // inset of 0.42 and is 0.16 across.
            float inset = 0.06f * static_cast<float>(i);
            // For an opaque colour the rim has one disc of 0.14 alpha, while all eight overlap in
            // the middle: ordinary blending gives 1 - 0.86^8 there, about 0.70.
            layers.push_back(Oval({inset, inset, 1 - 2 * inset, 1 - 2 * inset}, color.WithAlpha(color.a * 0.14f)));
        }
        return layers;
    });
}

// ---- plain shapes ----
SpriteRef CircleSprite(const Color& fill, const Color& outline) {
    // Each key is exactly eight digits long, so the two can be joined without a separator and
    // still not be confused.
    return Cached("style/circle/" + ColorKey(fill) + ColorKey(outline), {100, 100}, [fill, outline] {
        // A fully transparent outline also gets zero width, so a circle without an outline carries
        // no invisible ink line.
        return std::vector{Oval({0, 0, 1, 1}, fill, outline, outline.a > 0 ? kIconInk : 0.0f)};
    });
}

SpriteRef RingSprite(const Color& color, float thickness) {
    // The thickness enters the name with three decimals: 0.1001 and 0.1004 both become "0.100" and
    // share the ring that was made first.
    return Cached(fmt::format("style/ring/{}/{:.3f}", ColorKey(color), thickness), {100, 100},
                  [color, thickness] { return std::vector{Hoop({0, 0, 1, 1}, color, thickness)}; });
}

SpriteRef RoundRectSprite(const Color& fill, float cornerRadius, const Color& outline) {
    // The radius is rounded to three decimals in the name, as for the ring. The builder needs
    // fill, radius and outline, and all three are in the name.
    return Cached(fmt::format("style/roundrect/{}/{}/{:.3f}", ColorKey(fill), ColorKey(outline), cornerRadius), {200, 200},
                  [=] { return std::vector{Box({0, 0, 1, 1}, fill, cornerRadius, outline, outline.a > 0 ? kFrameInk : 0.0f)}; });
}

// ---- icons ----
std::string_view IconName(Icon icon) {
    // The names are found by position, so they must follow the order of the Icon enumerators, not
    // that of the cases in IconLayers. They also have to be unique, since IconSprite builds its
    // cache name from them.
    static constexpr std::string_view names[] = {
        "coin", "gem", "grenade", "power", "star", "lock", "heart", "energy", "gear", "close", "plus",
        "play", "pause", "check", "arrow_left", "arrow_right", "arrow_up", "gift", "chest", "clock", "home",
        "shop", "map", "skull", "music", "sound", "flag", "hand", "fire", "lightning", "storm", "bullet",
        "robot", "soldier", "wave", "barrage", "ice", "hero", "crown", "video", "idle", "speed", "warning",
        "question"};
    // Checks the number of names only; two names in the wrong order would still compile. It also
    // relies on Question being the last enumerator, so new icons belong before it.
    static_assert(std::size(names) == static_cast<size_t>(Icon::Question) + 1, "one name per icon");
    // Expects a declared enumerator, because its value is used directly as the index.
    return names[static_cast<size_t>(icon)];
}

SpriteRef IconSprite(Icon icon) {
    // The name is copied into a std::string because a string literal cannot be joined to a
    // string_view with +.
    return Cached("style/icon/" + std::string(IconName(icon)), {100, 100}, [icon] { return IconLayers(icon); });
}

SpriteRef Coin() { return IconSprite(Icon::Coin); }
SpriteRef Gem() { return IconSprite(Icon::Gem); }
SpriteRef Grenade() { return IconSprite(Icon::Grenade); }

SpriteRef SkillIcon(int skill) {
    // Skills count from 0: 0 is the robot and 4 the ice, and a number outside that range gets the
    // question mark. A further entry also needs the 5 below and the loop in RegisterSprites
    // raised.
    static constexpr Icon icons[] = {Icon::Robot, Icon::Soldier, Icon::Wave, Icon::Barrage, Icon::Ice};
    return skill >= 0 && skill < 5 ? IconSprite(icons[skill]) : IconSprite(Icon::Question);
}

SpriteRef WeaponIcon(int kind) {
    // Kinds count from 1, unlike skills: kind 1 takes entry 0, the bullet, and kind 4 the storm.
    // Kind 0 therefore shows the question mark.
    static constexpr Icon icons[] = {Icon::Bullet, Icon::Fire, Icon::Lightning, Icon::Storm};
    return kind >= 1 && kind <= 4 ? IconSprite(icons[kind - 1]) : IconSprite(Icon::Question);
}

SpriteRef GroupBadgeSprite() {
    // A smaller skull than Icon::Skull, in Beacon on Crimson and not in Paper. Those are the
    // colours kDistinctions sets against the zombies', so another colour here would leave that
    // list out of step with the picture.
    return Cached("style/groupBadge", {100, 100}, [] {
        const Color ink = Palette::Ink;
        return std::vector{Oval({0.02f, 0.02f, 0.96f, 0.96f}, Palette::Crimson, ink, kIconInk),
                           Box({0.36f, 0.2f, 0.28f, 0.2f}, Palette::Beacon, 0.2f, ink, 0.05f),
                           Oval({0.22f, 0.32f, 0.56f, 0.5f}, Palette::Beacon, ink, 0.05f),
                           Oval({0.31f, 0.46f, 0.15f, 0.16f}, ink), Oval({0.54f, 0.46f, 0.15f, 0.16f}, ink),
                           Poly({{0.5f, 0.44f}, {0.455f, 0.37f}, {0.545f, 0.37f}}, ink)};
    });
}

// ---- battle controls ----
SpriteRef JoystickBaseSprite() {
    // Both layers are translucent, so the battlefield stays visible beneath the stick.
    return Cached("style/joystick/base", {300, 300}, [] {
        return std::vector{Oval({0, 0, 1, 1}, Palette::PanelEdge.WithAlpha(0.45f), Palette::White.WithAlpha(0.55f), 0.03f),
                           Hoop({0.14f, 0.14f, 0.72f, 0.72f}, Palette::White.WithAlpha(0.18f), 0.02f)};
    });
}

SpriteRef JoystickKnobSprite() {
    // The red disc starts 0.08 * 140 = 11.2 units above the deep one, which gives the knob a
    // raised edge. Turned by 45 degrees, the star of four tips points along the diagonals.
    return Cached("style/joystick/knob", {140, 140}, [] {
        return std::vector{Oval({0, 0, 1, 1}, Palette::RedDeep, Palette::Ink, 0.06f),
                           Oval({0, 0.08f, 1, 0.92f}, Palette::Red, Palette::Ink, 0.06f),
                           Poly(StarPoints(0.5f, 0.54f, 0.26f, 0.1f, 4, 45.0f), Palette::White),
                           Oval({0.22f, 0.66f, 0.22f, 0.14f}, Palette::White.WithAlpha(0.4f))};
    });
}

SpriteRef SkillButtonSprite(int skill, bool ready) {
    // The number goes into the name as it is, so skill 7 gets a sprite of its own,
    // "style/skillbutton/7", showing the question mark from SkillIcon.
    return Cached(fmt::format("style/skillbutton/{}{}", skill, ready ? "" : "/waiting"), {150, 156}, [skill, ready] {
        Color face = ready ? Palette::Blue : Palette::GreyDeep;
        Color deep = ready ? Palette::BlueDeep : Palette::PanelEdge;
        std::vector<SpriteLayer> layers{Oval({0, 0, 1, 0.96f}, deep, Palette::Ink, 0.05f),
                                        Oval({0, 0.06f, 1, 0.94f}, face, Palette::Ink, 0.05f)};
        // The skill's icon, drawn inside the face.
        SpriteRef icon = SkillIcon(skill);
        // Takes a copy of each layer on purpose: the icon's recipe is shared through the cache,
        // and changing it in place would shrink and grey the icon wherever else it is used.
        for (SpriteLayer l : icon->layers) {
            // Shrinks the icon to 0.6 and moves it into 0.2 to 0.8 across and 0.22 to 0.82 up. A
            // box {0.38, 0.38, 0.24, 0.24} becomes {0.428, 0.448, 0.144, 0.144}.
            l.box = {0.2f + l.box.x * 0.6f, 0.22f + l.box.y * 0.6f, l.box.width * 0.6f, l.box.height * 0.6f};
            // Ink is a share of the sprite and not of the box, so it has to be scaled separately:
            // 0.06 becomes 0.036. For a ring this value is the stroke, which must shrink just the
            // same.
            l.outlineWidth *= 0.6f;
            if (!ready) {
                // Takes the fill 70 percent of the way to grey, so a trace of its colour remains.
                // Restoring the alpha keeps translucent parts, such as the rings of the wave icon,
                // as faint as they were.
                l.fill = Color::Lerp(l.fill, Palette::Grey, 0.7f).WithAlpha(l.fill.a);
            }
            layers.push_back(std::move(l));
        }
        return layers;
    });
}

SpriteRef CooldownSprite() {
    // A disc as wide as the skill button, 150 units. With 0.7 alpha, about 30 percent of what lies
    // beneath still shows.
    return Cached("style/cooldown", {150, 150}, [] { return std::vector{Oval({0, 0, 1, 1}, Palette::Night.WithAlpha(0.7f))}; });
}

SpriteRef EmblemSprite() {
    // The deeper ring is 0.03 lower and has the wider stroke, 0.13 against 0.1, so it shows around
    // the gold one as a shaded edge.
    return Cached("style/emblem", {256, 256}, [] {
        return std::vector{Box({0, 0, 1, 1}, Palette::Night, 0.22f, Palette::Ink, 0.03f),
                           Hoop({0.14f, 0.14f, 0.72f, 0.72f}, Palette::GoldDeep, 0.13f),
                           Hoop({0.14f, 0.17f, 0.72f, 0.72f}, Palette::Gold, 0.1f),
                           Poly(StarPoints(0.5f, 0.52f, 0.2f, 0.08f, 4, 45.0f), Palette::Red, Palette::Ink, 0.02f),
                           Oval({0.3f, 0.66f, 0.14f, 0.08f}, Palette::White.WithAlpha(0.6f))};
    });
}

void RegisterSprites() {
    // Collects 112 sprites: 42 for the six styles (three looks in two shapes, and a header), 16
    // single ones, 44 icons and 10 skill buttons. Bar fills, glows, circles, rings and rounded
    // boxes are left out, because their colours and measures are open-ended.
    std::vector<SpriteRef> all;
    for (ButtonStyle s : {ButtonStyle::Primary, ButtonStyle::Secondary, ButtonStyle::Accent, ButtonStyle::Danger,
                          ButtonStyle::Special, ButtonStyle::Neutral}) {
        for (ButtonLook l : {ButtonLook::Normal, ButtonLook::Pressed, ButtonLook::Disabled}) {
            all.push_back(ButtonSprite(s, l));
            all.push_back(RoundButtonSprite(s, l));
        }
        all.push_back(HeaderSprite(s));
    }
    for (SpriteRef s : {PanelSprite(), PaperSprite(), SlotSprite(false), SlotSprite(true), TabSprite(false), TabSprite(true),
                        TopBarSprite(), CounterSprite(), BarTrackSprite(), BadgeSprite(), ShadeSprite(), JoystickBaseSprite(),
                        JoystickKnobSprite(), CooldownSprite(), GroupBadgeSprite(), EmblemSprite()})
        all.push_back(s);
    // Counts through the enum by number, which works while the enumerators run from 0 without gaps
    // and Question stays last.
    for (int i = 0; i <= static_cast<int>(Icon::Question); ++i) all.push_back(IconSprite(static_cast<Icon>(i)));
    // The 5 matches the table in SkillIcon; each skill is made both ready and waiting.
    for (int i = 0; i < 5; ++i) {
        all.push_back(SkillButtonSprite(i, true));
        all.push_back(SkillButtonSprite(i, false));
    }
    // Registers the same shared objects that the sprite functions return, so a lookup by name and
    // a direct call mean one recipe.
    for (const SpriteRef& s : all) Resources::RegisterSprite(s);
}

}  // namespace rh::style
