/*
 * Holds colours as floats for arithmetic and as bytes for 8-bit use. Color does not clamp what it
 * is given or what its products yield, so channels can leave 0 to 1; Color32::From clamps and
 * rounds them. Hex divides by 255 and From multiplies by it, so a byte survives the round trip.
 */
#pragma once
// Linear RGBA colour with channels in [0, 1], and its 8-bit form.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Mathf.h"

namespace rh {

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // 0xRRGGBB or 0xRRGGBBAA written as an integer: Color::Hex(0xFF8800).
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        // 0xFF8800 gives 1, 136 / 255 = 0.533 and 0. Opacity comes from `alpha`, not from the
        // integer.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the leading '#' is optional); nullopt on anything else.
    static std::optional<Color> Parse(std::string_view text);

    static Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is multiplied like the other channels: two colours of alpha 0.5 give 0.25. The float
    // version below scales it too.
    friend constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator*(const Color& x, float f) { return {x.r * f, x.g * f, x.b * f, x.a * f}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    static Color32 From(const Color& c) {
        // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp must come first,
        // as converting an out-of-range float to uint8_t is undefined.
        auto q = [](float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace rh
