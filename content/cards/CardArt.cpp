/*
 * Builds the skills tab's pictures as sprites made of vector layers, whose boxes and points are
 * fractions of the sprite with y running upwards. Registration puts the skill icons and attribute
 * marks into one atlas and the partner portraits into Resources as single sprites, both looked up
 * by name. The tile button pictures are returned to the caller instead, in slots numbered by
 * FriendUI::Icon. Pictures borrowed from the shared style are copied before they are renamed,
 * recoloured or fitted into another sprite.
 */
#include "content/cards/CardArt.h"

#include <array>

#include "content/style/Palette.h"
#include "content/style/SpriteLayers.h"
#include "content/style/Sprites.h"
#include "engine/assets/Resources.h"
#include "game/menus/FriendUI.h"

namespace rh::content {

using style::Box;
using style::Icon;
using style::Oval;
using style::Palette;
using style::Poly;

namespace {

constexpr float kInk = 0.05f;

// `sprite`'s layers fitted into `box` (fractions of the sprite they are added to).
void AddInto(std::vector<SpriteLayer>& out, const SpriteRef& sprite, Rect box) {
    // The layer is taken by value, so the source sprite keeps its own boxes. With the weapon box
    // {0.66, 0.06, 0.28, 0.28}, a layer starting at x 0.5 with width 0.5 lands at x 0.8 with width
    // 0.14.
    for (SpriteLayer l : sprite->layers) {
        l.box = {box.x + l.box.x * box.width, box.y + l.box.y * box.height, l.box.width * box.width, l.box.height * box.height};
        // Outlines shrink with the smaller side, so a picture fitted at 0.28 keeps its proportions
        // instead of drowning in ink.
        l.outlineWidth *= std::min(box.width, box.height);
        out.push_back(std::move(l));
    }
}

SpriteRef Renamed(const SpriteRef& sprite, std::string name) {
    // SpriteRef is shared, so renaming in place would rename the picture for its other holders
    // too.
    auto copy = std::make_shared<Sprite>(*sprite);
    copy->name = std::move(name);
    return copy;
}

// The same picture in greys of the same lightness.
SpriteRef Greyed(const SpriteRef& sprite, std::string name) {
    auto copy = std::make_shared<Sprite>(*sprite);
    copy->name = std::move(name);
    for (SpriteLayer& l : copy->layers) {
        // The weights add up to 1, so white stays white, while pure green becomes a 0.59 grey.
        // Outline colours and alpha are left as they were.
        const float y = 0.3f * l.fill.r + 0.59f * l.fill.g + 0.11f * l.fill.b;
        l.fill = Color{y, y, y, l.fill.a};
    }
    return copy;
}

// A partner's face: his colours, his helmet and, in the corner, what he fights with.
struct PartnerLook {
    Color back, uniform, helmet;
    Icon weapon;
};
// The row index is the partner id: row 0 becomes both "friends/friend1" and "friends/0".
constexpr std::array<PartnerLook, kPartnerLooks> kLooks{{
    {Color::Hex(0x2E6B45), Color::Hex(0x5F7A35), Color::Hex(0x3F5A22), Icon::Bullet},    // rifleman
    {Color::Hex(0x6B5A2E), Color::Hex(0x7A6A35), Color::Hex(0x55481F), Icon::Grenade},   // grenadier
    {Color::Hex(0x7A3A1E), Color::Hex(0xB4532A), Color::Hex(0x7A2E12), Icon::Fire},      // flamer
    {Color::Hex(0x2E466B), Color::Hex(0x3F5E8C), Color::Hex(0x24375A), Icon::Speed},     // gunner
}};

SpriteRef Portrait(const PartnerLook& look, std::string name) {
    const Color ink = Palette::Ink;
    std::vector<SpriteLayer> layers = {
        Oval({0.02f, 0.02f, 0.96f, 0.96f}, look.back, ink, kInk),
        // Shoulders, head, helmet with its rim, eyes.
        Poly({{0.12f, 0.06f}, {0.88f, 0.06f}, {0.84f, 0.26f}, {0.66f, 0.36f}, {0.34f, 0.36f}, {0.16f, 0.26f}}, look.uniform, ink, kInk),
        Oval({0.3f, 0.3f, 0.4f, 0.44f}, Palette::Skin, ink, kInk),
        Poly({{0.24f, 0.58f}, {0.3f, 0.76f}, {0.42f, 0.84f}, {0.58f, 0.84f}, {0.7f, 0.76f}, {0.76f, 0.58f}}, look.helmet, ink, kInk),
        Box({0.2f, 0.55f, 0.6f, 0.07f}, Color::Lerp(look.helmet, Palette::Ink, 0.3f), 0.5f, ink, 0.03f),
        Oval({0.39f, 0.44f, 0.07f, 0.08f}, ink),
        Oval({0.54f, 0.44f, 0.07f, 0.08f}, ink),
        Box({0.44f, 0.36f, 0.12f, 0.03f}, Color::Hex(0x8A4B3A), 0.5f),
    };
    // The badge goes on after the face so that it covers the shoulder. The weapon box is inset by
    // 0.04 on each side of this disc.
    layers.push_back(Oval({0.62f, 0.02f, 0.36f, 0.36f}, Palette::Paper, ink, 0.035f));
    AddInto(layers, style::IconSprite(look.weapon), {0.66f, 0.06f, 0.28f, 0.28f});
    return style::NewSprite(std::move(name), {200, 200}, std::move(layers));
}

// The attribute arrow: a green arrow up.
SpriteRef UpArrow() {
    return style::NewSprite("zeng", {60, 60},
                            {Poly({{0.5f, 0.94f}, {0.92f, 0.5f}, {0.66f, 0.5f}, {0.66f, 0.06f}, {0.34f, 0.06f}, {0.34f, 0.5f}, {0.08f, 0.5f}},
                                  Palette::Green, Palette::Ink, 0.08f)});
}

// A price pill behind the icon and the number of a tile's button.
SpriteRef Pill(const char* name, Color fill) { return style::NewSprite(name, {200, 60}, {Box({0, 0, 1, 1}, fill, 0.5f)}); }

}  // namespace

void RegisterCardArt() {
    SpriteAtlas atlas;
    atlas.name = kSkillAtlas;
    const char* icons[] = {"skillRobot", "skillSoldier", "skillWave", "skillBarrage", "skillIce"};
    // The position in `icons` must match the index SkillIcon takes, as nothing else ties a name to
    // its picture.
    for (int k = 0; k < 5; ++k) atlas.Add(Renamed(style::SkillIcon(k), icons[k]));
    atlas.Add(UpArrow());
    // No layers means nothing is drawn, yet the name still resolves to a sprite.
    atlas.Add(style::NewSprite("empty", {60, 60}, {}));
    Resources::RegisterAtlas(std::move(atlas));

    for (int i = 0; i < kPartnerLooks; ++i) {
        // The portrait is built twice because a sprite carries a single name.
        Resources::RegisterSprite(Portrait(kLooks[static_cast<size_t>(i)], "friends/friend" + std::to_string(i + 1)));
        Resources::RegisterSprite(Portrait(kLooks[static_cast<size_t>(i)], "friends/" + std::to_string(i)));
    }
}

std::vector<SpriteRef> PartnerBuyIcons() {
    using I = FriendUI::Icon;
    // Sized up front because indexing does not grow a vector; a slot not assigned below stays
    // null.
    std::vector<SpriteRef> icons(I::kIconCount);
    icons[I::FaceShort] = style::ButtonSprite(style::ButtonStyle::Neutral, style::ButtonLook::Disabled);
    icons[I::FaceReward] = style::ButtonSprite(style::ButtonStyle::Special);
    icons[I::FaceAffordable] = style::ButtonSprite(style::ButtonStyle::Primary);
    icons[I::RewardIcon] = style::IconSprite(Icon::Video);
    icons[I::GoldIconShort] = Greyed(style::Coin(), "partnerCoinShort");
    icons[I::GoldIconAffordable] = style::Coin();
    icons[I::BackReward] = Pill("partnerPillReward", Palette::PurpleDeep.WithAlpha(0.7f));
    icons[I::BackAffordable] = Pill("partnerPillGold", Palette::GreenDeep.WithAlpha(0.7f));
    icons[I::BackShort] = Pill("partnerPillShort", Palette::GreyDeep.WithAlpha(0.7f));
    return icons;
}

}  // namespace rh::content
