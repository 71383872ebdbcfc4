/*
 * Fits the game's viewport into a window and converts window points to game points by removing the
 * viewport's offset and flipping y.
 */
#include "engine/render/ViewLayout.h"

#include <algorithm>
#include <cmath>

namespace rh {

ViewLayout ViewLayout::Fit(int windowWidth, int windowHeight) {
    ViewLayout l;
    l.windowWidth = std::max(windowWidth, 1);
    // At least 1, since the height divides below.
    l.windowHeight = std::max(windowHeight, 1);
    const float w = static_cast<float>(l.windowWidth), h = static_cast<float>(l.windowHeight);
    int gameWidth = l.windowWidth;
    // A 1920x1080 window gives 607.5, rounded to 608, which puts x at 656.
    if (w / h > kAspect) gameWidth = std::max(1, static_cast<int>(std::lround(h * kAspect)));
    l.screenWidth = gameWidth;
    l.screenHeight = l.windowHeight;
    // Whole pixels, so that the game's pixels are the window's.
    const float x = std::floor((w - static_cast<float>(gameWidth)) * 0.5f);
    l.viewport = {x, 0.0f, static_cast<float>(gameWidth), h};
    return l;
}

Vector2 ViewLayout::WindowToScreenUnclamped(Vector2 window) const {
    return {window.x - viewport.x, viewport.height - (window.y - viewport.y)};
}

bool ViewLayout::WindowToScreen(Vector2 window, Vector2& screen) const {
    // Right and bottom edges are exclusive; on false, screen keeps its old value.
    if (window.x < viewport.x || window.x >= viewport.xMax() || window.y < viewport.y || window.y >= viewport.yMax()) return false;
    screen = WindowToScreenUnclamped(window);
    return true;
}

}  // namespace rh
