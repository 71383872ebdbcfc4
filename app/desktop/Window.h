#pragma once
// The game's window and its SDL renderer: portrait by default, resizable, full screen on
// request. The game gets the window's 9:16 middle (or all of a narrower window), and
// Screen::width/height follow that part in pixels.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/ViewLayout.h"

namespace rh::desktop {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool hidden = false;          // benchmarks and tests that need no window on screen
    std::string renderer;         // "" SDL's default, or a driver name ("software", "opengl", ...)
    std::string title = "Ringhold";
};

class Window {
public:
    // Needs SDL's video subsystem; answers null and says why when no window can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    std::string rendererName() const;
    uint32_t id() const { return SDL_GetWindowID(window_); }

    // Reads the drawable size again and places the game in it (sets Screen::width/height).
    void Refresh();
    const ViewLayout& layout() const { return layout_; }
    // A window position (SDL event coordinates) in drawable pixels.
    Vector2 ToDrawable(float x, float y) const;

    void ToggleFullscreen();
    bool fullscreen() const;

    // Writes what was drawn since the last present (the whole window) as PNG.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    ViewLayout layout_;
};

// Shows a message in a box when a display exists (it waits for the player); false otherwise.
bool ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace rh::desktop
