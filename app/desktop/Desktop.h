#pragma once
// Everything the desktop front end runs on, put together: SDL, the window, the font, the
// painter and scene view, the sound device and the event pump. The game (app/desktop/App.cpp)
// and the desktop tests drive an engine through it one frame at a time.
#include <memory>
#include <string>

#include "app/desktop/EventPump.h"
#include "app/desktop/Fonts.h"
#include "app/desktop/Gamepad.h"
#include "app/desktop/Painter.h"
#include "app/desktop/SceneView.h"
#include "app/desktop/Sound.h"
#include "app/desktop/Window.h"

namespace rh {
class Engine;
}

namespace rh::desktop {

struct DesktopOptions {
    WindowOptions window;
    bool sound = true;
    // A run that shows nothing to a person (a screenshot, a fixed number of frames) may draw
    // through SDL's offscreen driver when there is no display; a game to play may not.
    bool offscreenWillDo = false;
    // The window's focus reaches the game (losing it lets go of what is held and pauses a fight).
    // Tests that share one display with other programs turn it off: their windows take the focus.
    bool followWindowFocus = true;
    std::string font;   // the font file to draw with; empty: the CJK face fontconfig finds
};

class Desktop {
public:
    // Starts SDL and opens the window. On failure answers null with a message (no display, no
    // renderer or no font; the game exits with status 1).
    static std::unique_ptr<Desktop> Create(const DesktopOptions& options, std::string& error);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Connects the running engine: its screen size, font measures, on-demand camera rendering
    // and sound (the game's sound list is registered if content has not done so).
    void Attach(Engine& engine);
    // Disconnects before the engine goes; with `letSoundsFinish` one-shots ring out first.
    void Detach(bool letSoundsFinish = false);

    // One frame: events (a held gamepad D-pad repeats), the engine's frame of `seconds`, the
    // gamepad's focus brought up to date, drawing (and presenting). Answers false once the player
    // asked to quit.
    bool Frame(Engine& engine, float seconds, bool present = true);
    void Present() { SDL_RenderPresent(window_->renderer()); }

    Window& window() { return *window_; }
    Painter& painter() { return *painter_; }
    SceneView& view() { return *view_; }
    SoundBackend& sound() { return sound_; }
    EventPump& events() { return *events_; }
    Gamepads& gamepads() { return *gamepads_; }
    Fonts& fonts() { return *fonts_; }

private:
    Desktop() = default;
    DesktopOptions options_;
    bool sdl_ = false, ttf_ = false, img_ = false;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<SceneView> view_;
    std::unique_ptr<Gamepads> gamepads_;
    std::unique_ptr<EventPump> events_;
    SoundBackend sound_;
    Engine* engine_ = nullptr;
};

}  // namespace rh::desktop
