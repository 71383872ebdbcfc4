#pragma once
// Where the game sits in a window. The game is portrait: a window wider than 9:16 shows it at
// 9:16 in the middle with bars at the sides; a narrower one gives it the whole window (the
// interface canvas then grows taller, and the game's own aspect rules adjust its layouts).
// The game's screen (Screen::width/height) is the viewport in pixels.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace rh {

struct ViewLayout {
    static constexpr float kAspect = 9.0f / 16.0f;   // width / height of the reference screen

    int windowWidth = 0, windowHeight = 0;   // drawable pixels
    Rect viewport;                           // the game's part, window pixels, top-left origin
    int screenWidth = 1, screenHeight = 1;   // the game's screen in pixels

    static ViewLayout Fit(int windowWidth, int windowHeight);

    // Window pixels (top-left origin) to the game's screen pixels (bottom-left origin); false
    // when the point lies in a bar beside the game.
    bool WindowToScreen(Vector2 window, Vector2& screen) const;
    // The same without the bar check (a drag that leaves the game keeps its finger).
    Vector2 WindowToScreenUnclamped(Vector2 window) const;
};

}  // namespace rh
