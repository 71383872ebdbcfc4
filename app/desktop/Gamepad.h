#pragma once
// Gamepads through SDL's game-controller interface: any number, plugged in and pulled out while
// the game runs (SDL announces those present at start the same way). The controls, by the
// standard layout's names:
//   left stick pushed past a third of its reach, or either trigger   hold the fire pad ("fire")
//   B                                                                 the bomb ("bomb")
//   X, Y, LB, RB, the right stick pressed                             skills 1 to 5 ("skill1"..)
//   Start                                                             "pause"
//   D-pad (repeating while held)                                      moves the focus (UiFocus)
//   A                                                                 presses the focused widget
// Actions go through the key bindings as keys do (KeyBindings::OnAction), so they press the same
// widgets and reach Input as the same buttons; each gamepad holds them under names of its own,
// and one pulled out lets go of everything it held.
#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

namespace rh::desktop {

class Gamepads {
public:
    static constexpr float kStickOn = 0.35f, kStickOff = 0.25f;      // shares of full reach
    static constexpr float kRepeatDelay = 0.4f, kRepeatEvery = 0.12f;  // seconds, a held D-pad

    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Handles a controller event (answers true) or ignores any other.
    bool Handle(const SDL_Event& e);
    // Time passes for a held D-pad (real seconds).
    void Update(float seconds);
    size_t count() const { return pads_.size(); }

private:
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        std::string name;                    // "pad<id>": its controls hold actions as "pad<id>:<control>"
        std::vector<std::pair<std::string, std::string>> held;   // (action, control) it holds
        bool stick = false;                  // the left stick is past the dead zone
        bool triggers[2] = {false, false};
        int dpad = -1;                       // the held D-pad button, or -1
        float repeatIn = 0.0f;               // seconds to its next repeat
        bool pressing = false;               // A is down
    };
    Pad* Find(SDL_JoystickID id);
    void Hold(Pad& pad, const std::string& action, const std::string& control, bool down);
    void Button(Pad& pad, Uint8 button, bool down);
    void Axis(Pad& pad, Uint8 axis, Sint16 value);
    void LetGo(Pad& pad);
    bool started_ = false;
    std::vector<Pad> pads_;
};

}  // namespace rh::desktop
