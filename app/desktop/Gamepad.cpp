/*
 * Turns SDL controller events into named actions and focus moves. Handle looks a pad up by its
 * instance id and passes buttons to Button and axis motion to Axis; both report actions through
 * Hold, which keeps a list per pad of what is held and drops repeats. LetGo works through that
 * list as releases when a pad is unplugged. Update repeats a held D-pad direction from the timer
 * that Button starts, so it has to be called regularly with the time passed.
 */
#include "app/desktop/Gamepad.h"

#include <algorithm>
#include <cmath>

#include "app/common/Focus.h"
#include "engine/core/Log.h"
#include "engine/render/KeyBindings.h"

namespace rh::desktop {
namespace {

// The action of each button that holds one (A and the D-pad move and press the focus instead).
const char* ActionOf(Uint8 button) {
    // Null is an answer too: it sends the button on to the D-pad and A handling in Button.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_B: return "bomb";
        case SDL_CONTROLLER_BUTTON_X: return "skill1";
        case SDL_CONTROLLER_BUTTON_Y: return "skill2";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "skill3";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "skill4";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "skill5";
        case SDL_CONTROLLER_BUTTON_START: return "pause";
        default: return nullptr;
    }
}

// Leaves `out` untouched when it answers false, so callers read it only after a true. Button uses
// it for a fresh press and Update for the stored button of a repeat.
bool DirectionOf(Uint8 button, UiFocus::Direction& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = UiFocus::Direction::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = UiFocus::Direction::Down; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = UiFocus::Direction::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = UiFocus::Direction::Right; return true;
        default: return false;
    }
}

// The negative end of a Sint16 is one larger than the positive: -32768 / 32767 falls just below
// -1, hence the clamp. 32767 gives exactly 1.
float Share(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }

}  // namespace

Gamepads::Gamepads() {
    // Without the subsystem there are no gamepads; the game plays on with the keyboard and mouse.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::Info("no gamepads: {}", SDL_GetError());
}

// Controllers are closed before the subsystem that owns them quits, and it is quit only if the
// constructor's start succeeded.
Gamepads::~Gamepads() {
    for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The pointer goes into pads_, so it holds only until a pad is added or erased.
Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it != pads_.end() ? &*it : nullptr;
}

// Records or removes the (action, control) pair and passes the change on. One action may be held
// by several controls at once: with the stick and a trigger both on "fire", each has its own entry
// and its own source name, such as "pad0:leftstick", and is released separately.
void Gamepads::Hold(Pad& pad, const std::string& action, const std::string& control, bool down) {
    const auto entry = std::make_pair(action, control);
    auto it = std::find(pad.held.begin(), pad.held.end(), entry);
    // Drops a press of what is held already and a release of what is not. Past this line `it`
    // points at an entry whenever `down` is false, so the erase below is valid.
    if (down == (it != pad.held.end())) return;
    if (down) pad.held.push_back(entry);
    else pad.held.erase(it);
    KeyBindings::Get().OnAction(action, down, pad.name + ":" + control);
}

void Gamepads::LetGo(Pad& pad) {
    while (!pad.held.empty()) {
        // A copy, not a reference: Hold erases this very entry and still needs both strings
        // afterwards for the release it reports. That erase is also what ends the loop.
        const auto [action, control] = pad.held.back();
        Hold(pad, action, control, false);
    }
    if (pad.pressing) UiFocus::Get().Press(false);
    pad.pressing = false;
    pad.dpad = -1;
}

// Tries the three uses of a button in turn: an action, a focus direction, then the press of A.
// Buttons with none of these do nothing.
void Gamepads::Button(Pad& pad, Uint8 button, bool down) {
    if (const char* action = ActionOf(button)) {
        Hold(pad, action, SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button)), down);
        return;
    }
    UiFocus::Direction d;
    if (DirectionOf(button, d)) {
        if (down) {
            UiFocus::Get().Move(d);
            // The latest direction takes over the repeat. With Up held and then Right pressed,
            // Right repeats; letting go of Up changes nothing, and letting go of Right stops the
            // repeat.
            pad.dpad = button;
            pad.repeatIn = kRepeatDelay;
        } else if (pad.dpad == button) {
            pad.dpad = -1;
        }
        return;
    }
    // Comparing with `pressing` makes presses and releases reach the focus strictly in turn, and
    // lets LetGo know whether a release is still owed.
    if (button == SDL_CONTROLLER_BUTTON_A && down != pad.pressing) {
        pad.pressing = down;
        UiFocus::Get().Press(down);
    }
}

void Gamepads::Axis(Pad& pad, Uint8 axis, Sint16 value) {
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        bool& on = pad.triggers[axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? 1 : 0];
        const float v = Share(value);
        // Two thresholds keep a trigger resting near the limit from flickering: raw 11469 (just
        // over 0.35) turns it on, and it stays on until the value drops to 8191 (just under 0.25).
        if (on ? v < kStickOff : v > kStickOn) {
            on = !on;
            Hold(pad, "fire", axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? "righttrigger" : "lefttrigger", on);
        }
        return;
    }
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // An event carries one axis only, so both are read from the controller to get the distance
    // from the centre. A diagonal of 0.3 and 0.3 reaches about 0.42 and holds fire, though neither
    // axis passes 0.35 alone.
    const float x = Share(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX));
    const float y = Share(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY));
    const float reach = std::hypot(x, y);
    if (pad.stick ? reach < kStickOff : reach > kStickOn) {
        pad.stick = !pad.stick;
        Hold(pad, "fire", "leftstick", pad.stick);
    }
}

bool Gamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Here `which` is a device index, good only for opening; in the other controller
            // events it is the instance id that Find takes.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Warning("a gamepad cannot be used: {}", SDL_GetError());
                return true;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (Find(id)) {   // announced twice (present at start, and added)
                // SDL counts the opens of a controller, so this close undoes only the second one
                // and the pad already listed keeps working.
                SDL_GameControllerClose(c);
                return true;
            }
            Pad pad;
            pad.id = id;
            pad.controller = c;
            pad.name = "pad" + std::to_string(id);
            pads_.push_back(std::move(pad));
            const char* name = SDL_GameControllerName(c);
            Log::Info("gamepad {} plugged in: {}", id, name ? name : "(no name)");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            if (Pad* pad = Find(e.cdevice.which)) {
                // Must come before the erase, as the list of held actions goes with the pad;
                // otherwise they would stay down with nothing left to release them.
                LetGo(*pad);
                SDL_GameControllerClose(pad->controller);
                Log::Info("gamepad {} pulled out", pad->id);
                pads_.erase(pads_.begin() + (pad - pads_.data()));
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Events from a pad not in the list, such as one that failed to open, are still
            // answered as handled.
            if (Pad* pad = Find(e.cbutton.which)) Button(*pad, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = Find(e.caxis.which)) Axis(*pad, e.caxis.axis, e.caxis.value);
            return true;
        default:
            return false;
    }
}

void Gamepads::Update(float seconds) {
    for (Pad& pad : pads_) {
        if (pad.dpad < 0) continue;
        pad.repeatIn -= seconds;
        if (pad.repeatIn > 0) continue;
        UiFocus::Direction d;
        if (DirectionOf(static_cast<Uint8>(pad.dpad), d)) UiFocus::Get().Move(d);
        // Adding instead of assigning carries the overshoot on: 0.01 left and a frame of 0.016
        // gives -0.006, then 0.114 to the next move. One call makes at most one move per pad,
        // however long the frame.
        pad.repeatIn += kRepeatEvery;
    }
}

}  // namespace rh::desktop
