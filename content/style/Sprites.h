#pragma once
// The game's pictures, drawn by code: every function answers a sprite recipe (flat layers with
// bold ink outlines, see engine/assets/Sprite.h) that front ends rasterise at the size it is
// shown. Recipes are made once and shared, so the same call always answers the same sprite.
// Content names a look here (`style::ButtonSprite(ButtonStyle::Primary)`, `style::Coin()`)
// instead of building layers itself.
#include <string_view>

#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"

namespace rh {
class Button;
class Image;
}  // namespace rh

namespace rh::style {

// ---- buttons ----
enum class ButtonStyle : uint8_t {
    Primary,     // green: start, confirm, buy
    Secondary,   // blue: ordinary actions
    Accent,      // gold: rewards, free offers
    Danger,      // red: give up, close for good
    Special,     // purple: videos, bonuses
    Neutral,     // grey: cancel, back
};
enum class ButtonLook : uint8_t { Normal, Pressed, Disabled };

// A rounded face on a darker lip; pressed, the face sinks into the lip; disabled, it goes grey
// and flat (no gloss).
SpriteRef ButtonSprite(ButtonStyle style, ButtonLook look = ButtonLook::Normal);
// A round button of the same kind (pause, settings, close).
SpriteRef RoundButtonSprite(ButtonStyle style, ButtonLook look = ButtonLook::Normal);
// Gives the image the style's face and the button its pressed and disabled faces (sprite swap).
void StyleButton(Button& button, Image& image, ButtonStyle style, bool round = false);

// ---- cards, bars and frames ----
SpriteRef PanelSprite();             // dark card with a lighter rim (dialogs, panels)
SpriteRef PaperSprite();             // cream card with an ink rim (notices, speech)
SpriteRef HeaderSprite(ButtonStyle style);   // ribbon behind a dialog's title
SpriteRef SlotSprite();              // recessed square (merge cells, skill slots)
SpriteRef SlotSprite(bool highlighted);
SpriteRef TabSprite(bool selected);  // bottom-bar tab
SpriteRef TopBarSprite();            // the strip behind gold and the power figure
SpriteRef CounterSprite();           // dark pill behind a number (gold, grenades)
SpriteRef BarTrackSprite();          // capsule track of a progress bar
SpriteRef BarFillSprite(const Color& fill);   // capsule fill of a progress bar
SpriteRef BadgeSprite();             // the red dot that says "something new"
SpriteRef ShadeSprite();             // plain rectangle, for full-screen dimming (use with Palette::Shade)
SpriteRef GlowSprite(const Color& color);     // soft round glow (behind rewards, selection)

// ---- plain shapes in a colour ----
SpriteRef CircleSprite(const Color& fill, const Color& outline = Color::clear());
SpriteRef RingSprite(const Color& color, float thickness = 0.12f);   // thickness: share of the size
SpriteRef RoundRectSprite(const Color& fill, float cornerRadius = 0.25f, const Color& outline = Color::clear());

// ---- icons (square) ----
enum class Icon : uint8_t {
    Coin, Gem, Grenade, Power, Star, Lock, Heart, Energy, Gear, Close, Plus, Play, Pause, Check,
    ArrowLeft, ArrowRight, ArrowUp, Gift, Chest, Clock, Home, Shop, Map, Skull, Music, Sound,
    Flag, Hand, Fire, Lightning, Storm, Bullet, Robot, Soldier, Wave, Barrage, Ice, Hero, Crown,
    Video, Idle, Speed, Warning, Question,
};
SpriteRef IconSprite(Icon icon);
std::string_view IconName(Icon icon);
SpriteRef Coin();
SpriteRef Gem();
SpriteRef Grenade();

// The five skills by their number (0 robots, 1 support soldiers, 2 sound wave, 3 grenade
// barrage, 4 ice field) and the four gun kinds (1 normal, 2 flame, 3 lightning, 4 storm);
// numbers out of range answer the question-mark icon.
SpriteRef SkillIcon(int skill);
SpriteRef WeaponIcon(int kind);

// ---- battle controls ----
SpriteRef JoystickBaseSprite();      // the fire pad
SpriteRef JoystickKnobSprite();
SpriteRef SkillButtonSprite(int skill, bool ready);   // round skill button with its icon
SpriteRef CooldownSprite();          // dark disc laid over a skill with a radial fill
// The badge over each member of a special group: a bright skull on crimson with an ink rim, a
// mark that differs from the ordinary zombies by shape and brightness, not only by colour.
SpriteRef GroupBadgeSprite();

// The game's emblem (the window's icon): a gold ring held against the night.
SpriteRef EmblemSprite();

// Registers every sprite above with Resources under "style/<name>" (for content that loads
// sprites by name). Safe to call once per engine.
void RegisterSprites();

}  // namespace rh::style
