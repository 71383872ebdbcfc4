#pragma once
// Pointer, touch and key input. Front ends and the test harness feed raw events (a pointer is a
// finger, or the mouse on the desktop); the game reads the usual per-frame state.
//
// Timing: fed events wait in a queue and are applied, in the order fed, at the input phase of
// the next frame (the first thing Engine::Frame does). The "this frame" answers (GetKeyDown,
// GetMouseButtonUp, touch phases Began/Ended) hold from that input phase until the next one.
// A press and release fed between the same two frames are both seen in that one frame.
//
// Pointers and the mouse: every pointer that is down is a touch (fingerId = pointer id). The
// mouse button 0 follows the primary pointer: a pointer that goes down while button 0 is up.
// `mousePosition` is the primary pointer's position while it is down, otherwise the position of
// the last pointer event of any kind (a desktop mouse moving without a button pressed hovers).
// With multi-touch off, a pointer that goes down while another is down is ignored until it is
// lifted, as a single-touch screen would do.
//
// Key names are lower case ASCII: "space", "escape", "return", "backspace", "tab", "left",
// "right", "up", "down", letters "a".."z", digits "0".."9", "f1".."f12"; names are compared
// without regard to case.
//
// Buttons are the game's actions by name ("pause", "fire", ...): front ends feed an action when
// a key bound to it, or a gamepad button, goes down or up (app/common/Keys.h), so that the game
// reads the action whatever the player pressed for it. They keep the same per-frame state as keys.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector.h"

namespace rh {

enum class PointerPhase : uint8_t { Down, Move, Up };

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;          // screen pixels from the bottom-left
    Vector2 deltaPosition;     // movement since the previous frame's input phase
    TouchPhase phase = TouchPhase::Stationary;   // Began wins over Ended when both fell in one frame
    int tapCount = 1;
};

class Input {
public:
    // ---- fed by front ends and the harness ----
    static void FeedPointer(int pointerId, PointerPhase phase, Vector2 screenPosition);
    static void FeedKey(std::string_view name, bool down);
    static void FeedText(std::string_view utf8);   // characters typed (for the focused input field)
    static void FeedButton(std::string_view action, bool down);

    // ---- read by the game ----
    static bool GetMouseButton(int button);        // only button 0 (the primary pointer) exists
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();                // screen pixels, z = 0
    static int touchCount();                       // touches down now or lifted this frame
    static Touch GetTouch(int index);              // 0 <= index < touchCount(), in finger order
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool GetButton(std::string_view action);
    static bool GetButtonDown(std::string_view action);
    static bool GetButtonUp(std::string_view action);
    static bool anyKey();                          // a key or a pointer is held
    static bool anyKeyDown();                      // a key or a pointer went down this frame
    static const std::string& inputString();       // text typed this frame (UTF-8)
};

// One pointer event as the event system sees it after the input phase applied it.
struct PointerInputEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Move;
    Vector2 position;
    bool pressed = false;      // the pointer is down after this event (false for a hover move)
};

// The per-engine state behind the Input facade (an engine service that takes part in the
// frame's input phase). Other engine modules use it directly; the game uses Input.
class InputService final : public System {
public:
    InputService();
    ~InputService() override;
    static InputService& Get();

    void InputPhase() override { BeginFrame(); }
    // Applies the queued events; runs once per frame whoever calls it first.
    void BeginFrame();

    // This frame's pointer events in the order they were fed (ignored pointers left out).
    const std::vector<PointerInputEvent>& frameEvents() const { return frameEvents_; }
    // Typing of this frame in the order fed: key downs (key = true, the key's name) and text.
    struct Typing {
        bool key = false;
        std::string value;
    };
    const std::vector<Typing>& frameTyping() const { return frameTyping_; }
    const std::string& frameText() const { return frameText_; }
    // Last known position of a pointer (false if it was never seen), as of this frame's input
    // phase, or including the events still queued.
    bool LastPosition(int pointerId, Vector2& out) const;
    bool LastFedPosition(int pointerId, Vector2& out) const;
    bool anyPointerSeen() const { return !lastPositions_.empty(); }
    bool IsDown(int pointerId) const;

    // ---- what Input answers ----
    bool mouseHeld() const { return primary_ >= 0; }
    bool mouseDownThisFrame() const { return mouseDown_; }
    bool mouseUpThisFrame() const { return mouseUp_; }
    Vector2 mousePosition() const { return mousePosition_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool multiTouch = true;
    bool KeyHeld(std::string_view name) const;
    bool KeyDown(std::string_view name) const;
    bool KeyUp(std::string_view name) const;
    bool anyKeyHeld() const;
    bool anyKeyDown() const { return anyDown_; }
    bool ButtonHeld(std::string_view action) const;
    bool ButtonDown(std::string_view action) const;
    bool ButtonUp(std::string_view action) const;

    void Queue(PointerInputEvent e);
    void QueueKey(std::string name, bool down);
    void QueueButton(std::string action, bool down);
    void QueueText(std::string utf8);

private:
    struct Fed {
        enum Kind : uint8_t { Pointer, Key, Text, Button } kind;
        PointerInputEvent pointer;
        std::string text;   // key name, typed text or action
        bool down = false;
    };
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    void ApplyPointer(const PointerInputEvent& e);
    void ApplyKey(const std::string& name, bool down);
    static void Press(KeyState& k, bool down);
    Touch* FindTouch(int id);

    int lastFrame_ = -1;
    std::deque<Fed> queue_;
    std::vector<PointerInputEvent> frameEvents_;
    std::vector<Typing> frameTyping_;
    std::string frameText_;
    std::vector<Touch> touches_;              // sorted by fingerId
    std::vector<int> ended_;                  // touches to drop at the next frame
    std::vector<int> ignored_;                // pointers ignored until lifted (multi-touch off)
    std::unordered_map<int, Vector2> lastPositions_;
    std::unordered_map<int, Vector2> lastFedPositions_;
    std::unordered_map<std::string, KeyState> keys_;
    std::unordered_map<std::string, KeyState> buttons_;
    int primary_ = -1;                        // pointer that drives mouse button 0, or -1
    bool mouseDown_ = false, mouseUp_ = false, anyDown_ = false;
    Vector2 mousePosition_;
};

}  // namespace rh
