/*
 * Feeds SDL's queued events to the engine as pointer phases, key names, text, focus changes and
 * quit requests. Pump empties the queue into Handle, which offers each event to the gamepads first
 * and then switches on its type. Mouse and finger positions both end in Pointer, which maps window
 * coordinates to the game's screen. The state kept between events pairs presses with releases:
 * mouseInGame_ for the mouse and fingers_ for touches, so that a press begun off the game has no
 * later effect.
 */
#include "app/desktop/EventPump.h"

#include <algorithm>

#include "app/common/Focus.h"
#include "app/common/Keys.h"
#include "app/desktop/Gamepad.h"
#include "app/desktop/Painter.h"
#include "app/desktop/Window.h"
#include "engine/core/Application.h"
#include "engine/render/KeyBindings.h"
#include "engine/ui/Input.h"

namespace rh::desktop {

// The subtractions rely on SDL numbering each of these ranges consecutively: SDLK_KP_5 gives '1' +
// 4, so "5". SDL puts keypad 0 after keypad 9, so it needs its own case below. Keypad digits share
// the names of the main row.
std::string EventPump::KeyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_KP_0: return "0";
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE: return "escape";
        case SDLK_AC_BACK: return "escape";   // a phone's back key
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LSHIFT: return "lshift";
        case SDLK_RSHIFT: return "rshift";
        case SDLK_LCTRL: return "lctrl";
        case SDLK_RCTRL: return "rctrl";
        case SDLK_LALT: return "lalt";
        case SDLK_RALT: return "ralt";
        default: return {};
    }
}

// An action without keys may come back as null, and an unnamed key never matches.
bool EventPump::IsFullscreenKey(std::string_view name) {
    const std::vector<std::string>* keys = KeyBindings::Get().KeysOf(kFullscreenAction);
    return !name.empty() && keys && std::find(keys->begin(), keys->end(), name) != keys->end();
}

// Does not test whether the point is over the game. Callers decide that, because a held press may
// move or end outside it.
void EventPump::Pointer(int id, int phase, float windowX, float windowY) {
    const Vector2 drawable = window_.ToDrawable(windowX, windowY);
    const Vector2 screen = window_.layout().WindowToScreenUnclamped(drawable);
    Input::FeedPointer(id, static_cast<PointerPhase>(phase), screen);
}

// Without a motion to rely on, the position is the desktop pointer less the window's origin: a
// pointer at (500, 300) and a window at (420, 260) give (80, 40).
SDL_Point EventPump::MouseAt(int eventX, int eventY) const {
    if (pointerSeen_) return {eventX, eventY};
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_.sdl(), &wx, &wy);
    return {gx - wx, gy - wy};
}

// Ends the mouse press with an Up of its own. Clearing mouseInGame_ then makes the real button
// release, if it still comes, be ignored, so the engine gets one Up for each Down.
void EventPump::ReleaseEverything() {
    KeyBindings::Get().ReleaseAll();
    if (mouseInGame_) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const SDL_Point at = MouseAt(x, y);
        Pointer(kMousePointer, static_cast<int>(PointerPhase::Up), static_cast<float>(at.x), static_cast<float>(at.y));
        mouseInGame_ = false;
    }
}

void EventPump::Handle(const SDL_Event& e) {
    if (gamepads_ && gamepads_->Handle(e)) return;
    // Only the answer matters here; the converted point is dropped, and Pointer converts again.
    auto inGame = [&](float x, float y) {
        Vector2 s;
        return window_.layout().WindowToScreen(window_.ToDrawable(x, y), s);
    };
    switch (e.type) {
        case SDL_QUIT:
            // quit_ is shared with Ctrl+Q, so repeated requests call Quit only once.
            if (!quit_) Application::Quit();
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) window_.Refresh();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && followFocus_) {
                // Keys and the mouse are let go before the game hears that the focus is lost.
                ReleaseEverything();
                Application::SetFocus(false);
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && followFocus_) Application::SetFocus(true);
            // Applies even when focus is not followed: the last motion no longer tells where the
            // pointer is, so MouseAt asks the system until the next one.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_LEAVE) pointerSeen_ = false;
            break;
        case SDL_RENDER_TARGETS_RESET:
        // After a device reset SDL's textures have to be made again, and after a targets reset
        // their drawn contents are gone.
        case SDL_RENDER_DEVICE_RESET:
            if (painter_) painter_->Reset();
            break;
        case SDL_MOUSEBUTTONDOWN: {
            // Touches arrive as fingers too; their copies as mouse events are left out.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const SDL_Point at = MouseAt(e.button.x, e.button.y);
            // A press on a bar leaves mouseInGame_ false, so its release is dropped too.
            if (!inGame(static_cast<float>(at.x), static_cast<float>(at.y))) break;
            UiFocus::Get().Hide();
            mouseInGame_ = true;
            Pointer(kMousePointer, static_cast<int>(PointerPhase::Down), static_cast<float>(at.x), static_cast<float>(at.y));
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseInGame_) break;
            mouseInGame_ = false;
            const SDL_Point at = MouseAt(e.button.x, e.button.y);
            Pointer(kMousePointer, static_cast<int>(PointerPhase::Up), static_cast<float>(at.x), static_cast<float>(at.y));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointerSeen_ = true;
            // A motion event that reports no movement leaves the gamepad's focus showing.
            if (e.motion.xrel != 0 || e.motion.yrel != 0) UiFocus::Get().Hide();
            // A held press follows the mouse anywhere; a hover only over the game.
            if (mouseInGame_ || inGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)))
                Pointer(kMousePointer, static_cast<int>(PointerPhase::Move), static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_.sdl(), &ww, &wh);
            // SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide
            // is 400.
            const float x = e.tfinger.x * static_cast<float>(ww), y = e.tfinger.y * static_cast<float>(wh);
            if (e.type == SDL_FINGERDOWN) {
                if (!inGame(x, y)) break;
                UiFocus::Get().Hide();
                // The lowest pointer id no finger holds.
                int id = kFirstTouchPointer;
                while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
                // The id stays with the finger until it lifts. If 100 lifts while 101 is held, the
                // next finger gets 100.
                fingers_[e.tfinger.fingerId] = id;
                Pointer(id, static_cast<int>(PointerPhase::Down), x, y);
                break;
            }
            auto it = fingers_.find(e.tfinger.fingerId);
            // This finger went down outside the game, so its moves and its lift are ignored.
            if (it == fingers_.end()) break;
            Pointer(it->second, static_cast<int>(e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move), x, y);
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            const Uint16 mod = e.key.keysym.mod;
            // Auto-repeat is dropped, so a held key gives one press and cannot flip full screen
            // back and forth.
            if (e.key.repeat) break;
            std::string name = KeyName(key);
            if (down) {
                // Alt is tested with the main Return key only; keypad Enter goes on to the game as
                // "return".
                if (IsFullscreenKey(name) || (key == SDLK_RETURN && (mod & KMOD_ALT))) {
                    window_.ToggleFullscreen();
                    break;
                }
                // Comes before FeedKey, so the game does not also see a press of "q".
                if (key == SDLK_q && (mod & KMOD_CTRL)) {
                    if (!quit_) Application::Quit();
                    quit_ = true;
                    break;
                }
            }
            if (name.empty()) break;
            FeedKey(name, down);
            break;
        }
        case SDL_TEXTINPUT:
            // Typed text arrives apart from key names, with Shift and the keyboard layout already
            // applied.
            Input::FeedText(e.text.text);
            break;
        default:
            break;
    }
}

// A quit request does not cut the loop short: events queued behind it are still handled. quit_ is
// never cleared, so every later call answers false as well.
bool EventPump::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    return !quit_;
}

}  // namespace rh::desktop
