#include "content/style/ColourVision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/style/Palette.h"
#include "engine/render/PaletteSwap.h"

namespace rh::style {
namespace {

// Protanopia and deuteranopia lose the red-green axis: the special groups' crimson turns to a
// raspberry that keeps its blue (a hue apart from the zombies' green for them), the gauge's warm
// band pales so that it stands off the orange; protanopes, who see red dim, get a brighter health
// bar and warning text. Tritanopia loses the blue-yellow axis: the badge takes a pink tinge against the zombies,
// crimson deepens against the orange band, and gold texts darken off white.
constexpr std::array<ColourSwap, 4> kProtanopia{{
    {Palette::Crimson, Color::Hex(0xAE3B71)},
    {Palette::Sun, Color::Hex(0xFFF3A8)},
    {Palette::Health, Color::Hex(0xFF6A3D)},
    {Palette::TextBad, Color::Hex(0xFF9A6A)},
}};
constexpr std::array<ColourSwap, 2> kDeuteranopia{{
    {Palette::Crimson, Color::Hex(0xAE3B71)},
    {Palette::Sun, Color::Hex(0xFFF3A8)},
}};
constexpr std::array<ColourSwap, 3> kTritanopia{{
    {Palette::Beacon, Color::Hex(0xFAE0E2)},
    {Palette::Crimson, Color::Hex(0xC90E35)},
    {Palette::TextGold, Color::Hex(0xEEBF4A)},
}};

// Full-severity simulation matrices on linear RGB (Machado, Oliveira and Fernandes 2009).
using Matrix = std::array<std::array<float, 3>, 3>;
constexpr Matrix kProtanopiaMatrix{{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeuteranopiaMatrix{{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopiaMatrix{{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

struct Lab {
    float l, a, b;
};
Lab ToLab(const Color& c) {
    const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

}  // namespace

std::span<const ColourSwap> PaletteSwaps(ColourVision vision) {
    switch (vision) {
        case ColourVision::Protanopia: return kProtanopia;
        case ColourVision::Deuteranopia: return kDeuteranopia;
        case ColourVision::Tritanopia: return kTritanopia;
        case ColourVision::Off: break;
    }
    return {};
}

Color InPalette(ColourVision vision, const Color& c) {
    const Color32 q = Color32::From(c);
    for (const ColourSwap& s : PaletteSwaps(vision)) {
        const Color32 from = Color32::From(s.from);
        if (from.r == q.r && from.g == q.g && from.b == q.b) return s.to.WithAlpha(c.a);
    }
    return c;
}

void RegisterColourVisionPalettes() {
    PaletteSwap& swap = PaletteSwap::Get();
    for (ColourVision v : {ColourVision::Protanopia, ColourVision::Deuteranopia, ColourVision::Tritanopia}) {
        std::vector<PaletteSwap::Pair> pairs;
        for (const ColourSwap& s : PaletteSwaps(v)) pairs.push_back({s.from, s.to});
        swap.Define(static_cast<int>(v), std::move(pairs));
    }
}

Color Simulate(ColourVision vision, const Color& c) {
    const Matrix* m = vision == ColourVision::Protanopia     ? &kProtanopiaMatrix
                      : vision == ColourVision::Deuteranopia ? &kDeuteranopiaMatrix
                      : vision == ColourVision::Tritanopia   ? &kTritanopiaMatrix
                                                             : nullptr;
    if (!m) return c;
    const float in[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    float out[3];
    for (int i = 0; i < 3; ++i) out[i] = ToSrgb((*m)[i][0] * in[0] + (*m)[i][1] * in[1] + (*m)[i][2] * in[2]);
    return {out[0], out[1], out[2], c.a};
}

float ColourDifference(const Color& a, const Color& b) {
    const Lab x = ToLab(a), y = ToLab(b);
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

float HueDifference(const Color& a, const Color& b) {
    const Lab x = ToLab(a), y = ToLab(b);
    return std::hypot(x.a - y.a, x.b - y.b);
}

}  // namespace rh::style
