#pragma once
// The game's colours. Content names a colour by its role here instead of writing numbers, so the
// whole game keeps one look: deep navy surfaces, warm cream cards, saturated accents with a
// darker "deep" partner for edges, lips and pressed faces. Every accent reads on the dark
// surfaces at phone size; text on accents is white with an ink outline.
#include "engine/math/Color.h"

namespace rh::style {

struct Palette {
    // ---- surfaces ----
    static constexpr Color Night = Color::Hex(0x111628);       // behind everything, window bars
    static constexpr Color Panel = Color::Hex(0x252E4D);       // cards and dialogs
    static constexpr Color PanelLight = Color::Hex(0x35416B);  // raised parts of a card, slots
    static constexpr Color PanelEdge = Color::Hex(0x0C1020);   // borders of dark cards
    static constexpr Color Paper = Color::Hex(0xFFF3DC);       // light cards, speech bubbles
    static constexpr Color PaperDeep = Color::Hex(0xE9CFA5);
    static constexpr Color Ink = Color::Hex(0x1A1D2B);         // outlines, text on light cards
    static constexpr Color White = Color::Hex(0xFFFFFF);
    static constexpr Color Shade = Color::Hex(0x000000, 0.55f);   // dims what lies below a dialog

    // ---- accents, each with its deep partner ----
    static constexpr Color Gold = Color::Hex(0xFFC83D);
    static constexpr Color GoldDeep = Color::Hex(0xD98A16);
    static constexpr Color Green = Color::Hex(0x5BCB4F);
    static constexpr Color GreenDeep = Color::Hex(0x2E8A38);
    static constexpr Color Blue = Color::Hex(0x3DA5FF);
    static constexpr Color BlueDeep = Color::Hex(0x1F62C7);
    static constexpr Color Red = Color::Hex(0xFF5A5F);
    static constexpr Color RedDeep = Color::Hex(0xBD2A3A);
    static constexpr Color Purple = Color::Hex(0xA374FF);
    static constexpr Color PurpleDeep = Color::Hex(0x6637C7);
    static constexpr Color Orange = Color::Hex(0xFF8C2E);
    static constexpr Color OrangeDeep = Color::Hex(0xC2520F);
    static constexpr Color Cyan = Color::Hex(0x6FE6FF);
    static constexpr Color CyanDeep = Color::Hex(0x2298C4);
    static constexpr Color Grey = Color::Hex(0x9AA3B8);
    static constexpr Color GreyDeep = Color::Hex(0x5A6278);

    // ---- text ----
    static constexpr Color TextLight = Color::Hex(0xFFFFFF);
    static constexpr Color TextMuted = Color::Hex(0xB8C0D9);
    static constexpr Color TextDark = Color::Hex(0x1A1D2B);
    static constexpr Color TextGold = Color::Hex(0xFFD75E);
    static constexpr Color TextGood = Color::Hex(0x8CF27A);
    static constexpr Color TextBad = Color::Hex(0xFF7A7A);

    // ---- the battlefield ----
    static constexpr Color Sky = Color::Hex(0x1E2A3F);         // camera background beyond the field
    static constexpr Color Ground = Color::Hex(0x7FA650);      // the round field
    static constexpr Color GroundDeep = Color::Hex(0x5F8740);  // its rim and patches
    static constexpr Color Dirt = Color::Hex(0xA47D52);        // where enemies crawl out
    static constexpr Color Hero = Color::Hex(0x3C7CE0);
    static constexpr Color Partner = Color::Hex(0x35B5A8);
    static constexpr Color Skin = Color::Hex(0xF2C18D);
    static constexpr Color Zombie = Color::Hex(0x86C25E);
    static constexpr Color ZombieDeep = Color::Hex(0x4E7F34);
    static constexpr Color ZombieCloth = Color::Hex(0x6C5A9B);
    static constexpr Color Boss = Color::Hex(0x9E4BC9);
    static constexpr Color Metal = Color::Hex(0x6E7787);
    static constexpr Color Bullet = Color::Hex(0xFFE46B);
    static constexpr Color Flame = Color::Hex(0xFF7A1F);
    static constexpr Color Lightning = Color::Hex(0x8CF0FF);
    static constexpr Color Storm = Color::Hex(0xC58CFF);
    static constexpr Color Ice = Color::Hex(0xBDEFFF);
    static constexpr Color Blood = Color::Hex(0x9BE05A);       // zombies bleed green
    static constexpr Color Health = Color::Hex(0xFF4D5A);
    static constexpr Color Energy = Color::Hex(0x49D8FF);

    // ---- what must stand apart (ColourVision.h swaps these for the player's colour vision) ----
    static constexpr Color Crimson = Color::Hex(0xC8263F);     // special groups' clothes; the gauge burning
    static constexpr Color Beacon = Color::Hex(0xFFF4E6);      // a special group's outline and badge
    static constexpr Color Sun = Color::Hex(0xFFEE85);         // the gauge warm
    static constexpr Color Ember = Color::Hex(0xFF9130);       // the gauge hot
};

// Pairs of things the game tells apart by their colours, and the colours they are drawn in. Each
// pair is also told apart by a shape, an outline, an icon or its brightness, and its colours stay
// at least kDistinctContrast apart for every viewer: with the palette for the player's colour
// vision, seen through that colour vision (ColourVision.h), and with the game's own palette seen
// through any of the three common deficiencies. tests/content/PaletteTest.cpp checks the colours,
// tests/desktop/ColourVisionTest.cpp the drawn pixels of a battle and the menu.
struct Distinction {
    const char* what;
    Color a, b;
};
inline constexpr Distinction kDistinctions[] = {
    {"a special group's badge and outline, and an ordinary zombie", Palette::Beacon, Palette::Zombie},   // and the badge's skull
    {"a special group's clothes and an ordinary zombie", Palette::Crimson, Palette::Zombie},
    {"a boss and an ordinary zombie", Palette::Boss, Palette::Zombie},                                  // and its size, banner
    {"health left and health lost", Palette::Health, Palette::Night},
    {"the overheat gauge's warm and hot bands", Palette::Sun, Palette::Ember},                          // and notches
    {"the overheat gauge's hot and burning bands", Palette::Ember, Palette::Crimson},                   // and the warning sign
    {"a critical and an ordinary damage number", Palette::TextGold, Palette::TextLight},                // and its size
    {"a locked and an open stage", Palette::PanelLight, Palette::Grey},                                 // and the lock
    {"an affordable and an unaffordable offer", Palette::Green, Palette::Grey},                         // and the flat face
};
// CIE 1976 colour difference (Lab, D65) that a pair keeps at the least: plainly apart at a glance.
inline constexpr float kDistinctContrast = 20.0f;

}  // namespace rh::style
