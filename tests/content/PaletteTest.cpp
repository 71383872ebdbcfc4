// The colours of every distinction the game makes (kDistinctions), through the three common
// colour-vision deficiencies: the game's own palette keeps each pair apart for every viewer, and
// the palette of a deficiency keeps them apart for that viewer with hues as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/style/ColourVision.h"
#include "content/style/Palette.h"
#include "engine/core/Engine.h"
#include "engine/render/PaletteSwap.h"

namespace rh::test {
namespace {

using style::ColourDifference;
using style::HueDifference;
using style::InPalette;
using style::kDistinctContrast;
using style::kDistinctions;
using style::Palette;
using style::Simulate;

constexpr ColourVision kDeficiencies[] = {ColourVision::Protanopia, ColourVision::Deuteranopia, ColourVision::Tritanopia};

const char* Name(ColourVision v) {
    switch (v) {
        case ColourVision::Off: return "normal vision";
        case ColourVision::Protanopia: return "protanopia";
        case ColourVision::Deuteranopia: return "deuteranopia";
        case ColourVision::Tritanopia: return "tritanopia";
    }
    return "?";
}

// A pair as `viewer` sees it in the palette for `palette`.
float Contrast(const style::Distinction& d, ColourVision palette, ColourVision viewer) {
    return ColourDifference(Simulate(viewer, InPalette(palette, d.a)), Simulate(viewer, InPalette(palette, d.b)));
}
float Hues(const style::Distinction& d, ColourVision palette, ColourVision viewer) {
    return HueDifference(Simulate(viewer, InPalette(palette, d.a)), Simulate(viewer, InPalette(palette, d.b)));
}
// The pairs a viewer with normal vision tells apart by hue (not only by brightness).
bool ByHue(const style::Distinction& d) { return Hues(d, ColourVision::Off, ColourVision::Off) >= 30.0f; }

TEST(Palette, TheGamesColoursKeepEveryPairApartForEveryViewer) {
    for (ColourVision viewer : {ColourVision::Off, ColourVision::Protanopia, ColourVision::Deuteranopia, ColourVision::Tritanopia})
        for (const style::Distinction& d : kDistinctions)
            EXPECT_GE(Contrast(d, ColourVision::Off, viewer), kDistinctContrast) << d.what << ", with " << Name(viewer);
}

TEST(Palette, EachDeficiencysPaletteKeepsThePairsApartForItsViewerAndByHueWhereTheGameUsesHue) {
    for (ColourVision v : kDeficiencies) {
        SCOPED_TRACE(Name(v));
        float gameLeast = 1e9f, paletteLeast = 1e9f;
        for (const style::Distinction& d : kDistinctions) {
            EXPECT_GE(Contrast(d, v, ColourVision::Off), kDistinctContrast) << d.what << ", with normal vision";
            EXPECT_GE(Contrast(d, v, v), kDistinctContrast) << d.what;
            if (!ByHue(d)) continue;
            EXPECT_GE(Hues(d, v, v), Hues(d, ColourVision::Off, v) - 0.01f) << d.what << ": the palette loses hue";
            gameLeast = std::min(gameLeast, Hues(d, ColourVision::Off, v));
            paletteLeast = std::min(paletteLeast, Hues(d, v, v));
        }
        EXPECT_GT(paletteLeast, gameLeast + 5.0f) << "the palette gives back no hue the game's colours lose";
        EXPECT_GE(paletteLeast, 20.0f);
    }
}

// A palette swaps colours by value, so each colour it swaps must be one colour of the palette
// only: another that happened to share its value would change with it.
TEST(Palette, EverySwappedColourIsOneColourOfThePalette) {
    const Color all[] = {
        Palette::Night, Palette::Panel, Palette::PanelLight, Palette::PanelEdge, Palette::Paper, Palette::PaperDeep, Palette::Ink,
        Palette::White, Palette::Gold, Palette::GoldDeep, Palette::Green, Palette::GreenDeep, Palette::Blue, Palette::BlueDeep,
        Palette::Red, Palette::RedDeep, Palette::Purple, Palette::PurpleDeep, Palette::Orange, Palette::OrangeDeep, Palette::Cyan,
        Palette::CyanDeep, Palette::Grey, Palette::GreyDeep, Palette::TextLight, Palette::TextMuted, Palette::TextDark,
        Palette::TextGold, Palette::TextGood, Palette::TextBad, Palette::Sky, Palette::Ground, Palette::GroundDeep, Palette::Dirt,
        Palette::Hero, Palette::Partner, Palette::Skin, Palette::Zombie, Palette::ZombieDeep, Palette::ZombieCloth, Palette::Boss,
        Palette::Metal, Palette::Bullet, Palette::Flame, Palette::Lightning, Palette::Storm, Palette::Ice, Palette::Blood,
        Palette::Health, Palette::Energy, Palette::Crimson, Palette::Beacon, Palette::Sun, Palette::Ember,
    };
    for (ColourVision v : kDeficiencies)
        for (const style::ColourSwap& s : style::PaletteSwaps(v)) {
            const auto same = std::count_if(std::begin(all), std::end(all), [&](const Color& c) { return Color32::From(c) == Color32::From(s.from); });
            EXPECT_EQ(same, 1) << Name(v) << " swaps a colour " << same << " colours of the palette share";
        }
}

TEST(Palette, TheSimulationsAgreeWithTheirPublishedMatrices) {
    struct Case {
        ColourVision vision;
        Color in;
        Color32 out;
    };
    // Pure primaries through each full-severity matrix, clamped and back to sRGB (worked out apart).
    const Case cases[] = {
        {ColourVision::Off, Color::Hex(0x86C25E), Color32::From(Color::Hex(0x86C25E))},
        {ColourVision::Protanopia, Color::red(), Color32::From(Color(0.4266f, 0.3727f, 0.0f))},
        {ColourVision::Deuteranopia, Color::green(), Color32::From(Color(0.9361f, 0.8392f, 0.2292f))},
        {ColourVision::Tritanopia, Color::blue(), Color32::From(Color(0.0f, 0.4204f, 0.5873f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.vision));
        const Color32 got = Color32::From(Simulate(c.vision, c.in));
        EXPECT_NEAR(got.r, c.out.r, 2);
        EXPECT_NEAR(got.g, c.out.g, 2);
        EXPECT_NEAR(got.b, c.out.b, 2);
    }
    EXPECT_NEAR(ColourDifference(Color::white(), Color::black()), 100.0f, 0.1f);
    EXPECT_NEAR(HueDifference(Color::white(), Color::black()), 0.0f, 0.1f);
}

TEST(Palette, ThePalettesAreDefinedWithTheRenderPassesUnderTheirSettingsNumbers) {
    Engine engine;
    style::RegisterColourVisionPalettes();
    PaletteSwap& swap = PaletteSwap::Get();
    for (ColourVision v : kDeficiencies) {
        swap.Use(static_cast<int>(v));
        EXPECT_EQ(swap.inUse(), static_cast<int>(v));
        for (const style::ColourSwap& s : style::PaletteSwaps(v)) EXPECT_EQ(swap.Swap(Color32::From(s.from)), Color32::From(s.to));
        EXPECT_EQ(swap.Swap(Color32::From(Palette::Zombie)), Color32::From(Palette::Zombie));
    }
}

}  // namespace
}  // namespace rh::test
