#pragma once
// Pictures of the game in a real window for the desktop tests: one drawn frame read back before
// it is presented, the pixel look-ups the tests compare with the scene, and (with
// RINGHOLD_SHOT_DIR set) the frame kept as PNG for a person to look at.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/Desktop.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace rh::test {

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color32 At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline int Distance(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Whether some pixel within `radius` of `at` (window pixels, top-left origin) is near `c`.
inline bool NearColour(const Shot& s, Vector2 at, int radius, const Color& c, int tolerance) {
    const Color32 want = Color32::From(c);
    const int cx = static_cast<int>(std::lround(at.x)), cy = static_cast<int>(std::lround(at.y));
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (x >= 0 && y >= 0 && x < s.width && y < s.height && Distance(s.At(x, y), want) <= tolerance) return true;
    return false;
}

// What has been drawn in `window` since it was last presented; kept as `name`.png in
// RINGHOLD_SHOT_DIR when that is set and a name is given.
inline Shot ReadShot(const desktop::Window& window, const std::string& name = {}) {
    Shot s;
    SDL_Renderer* r = window.renderer();
    SDL_GetRendererOutputSize(r, &s.width, &s.height);
    s.rgba.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s.rgba.data(), s.width * 4);
    if (const char* dir = std::getenv("RINGHOLD_SHOT_DIR"); dir && *dir && !name.empty()) {
        std::string err;
        EXPECT_TRUE(window.SavePng((std::filesystem::path(dir) / (name + ".png")).string(), err)) << err;
    }
    return s;
}

// One frame of `engine` drawn in `desktop`'s window and read back before it is presented; kept
// as `name`.png in RINGHOLD_SHOT_DIR when that is set.
inline Shot TakeShot(desktop::Desktop& desktop, Engine& engine, const std::string& name) {
    EXPECT_TRUE(desktop.Frame(engine, 1.0f / 60.0f, false));
    Shot s = ReadShot(desktop.window(), name);
    desktop.Present();
    return s;
}

}  // namespace rh::test
