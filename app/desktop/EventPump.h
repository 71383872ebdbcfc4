#pragma once
// Turns SDL's events into the engine's input: the mouse is the primary finger (pointer 0),
// touches are fingers of their own (either hides the gamepad's focus), gamepads go to Gamepads, keys go to the game by name as the simulator's scripts do
// (app/common/Keys.h: Input, and the actions they are keys of). The pump handles the window's own
// keys itself: the keys of the "fullscreen" action (F11 unless the player chose others) and
// Alt+Enter toggle full screen, Ctrl+Q and closing the window ask the game to quit.
#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace rh::desktop {

class Gamepads;
class Window;
class Painter;

class EventPump {
public:
    static constexpr int kMousePointer = 0;
    static constexpr int kFirstTouchPointer = 100;
    static constexpr const char* kFullscreenAction = "fullscreen";

    EventPump(Window& window, Painter* painter, Gamepads* gamepads = nullptr) : window_(window), painter_(painter), gamepads_(gamepads) {}

    // Handles every waiting event; answers false once the player asked to quit (the engine's
    // Quit has then been called, so OnApplicationQuit ran).
    bool Pump();
    void Handle(const SDL_Event& e);
    bool quitRequested() const { return quit_; }
    // Whether the window's losing and regaining its focus reach the game (letting go of what is
    // held, pausing a fight); on by default.
    void FollowWindowFocus(bool on) { followFocus_ = on; }

    // The engine's name of an SDL key ("space", "a", "1", "escape", ...), or "" for keys the
    // game has no name for.
    static std::string KeyName(SDL_Keycode key);
    // Whether the key of that name is one of the "fullscreen" action's.
    static bool IsFullscreenKey(std::string_view name);

private:
    void Pointer(int id, int phase, float windowX, float windowY);
    void ReleaseEverything();
    // Where a mouse button event happened, in window coordinates (see pointerSeen_).
    SDL_Point MouseAt(int eventX, int eventY) const;

    Window& window_;
    Painter* painter_;
    Gamepads* gamepads_;
    bool quit_ = false;
    bool followFocus_ = true;
    bool mouseInGame_ = false;                     // the press began over the game (not a bar)
    // SDL's button events carry the last position SDL saw the mouse move to. Until it reports a
    // move over the window (one that appeared under a resting pointer, or has just got the focus
    // back, may have none yet), a button event's position is asked of the windowing system.
    bool pointerSeen_ = false;
    std::unordered_map<SDL_FingerID, int> fingers_;  // SDL finger -> pointer id (only those that began over the game)
};

}  // namespace rh::desktop
