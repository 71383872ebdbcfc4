#pragma once
// The focus a gamepad moves through the interface (an engine service): one widget, drawn with a
// ring by the desktop, that the gamepad's A presses as a finger would.
//
// The widgets it may rest on are found anew whenever it is asked to move: every active,
// interactable selectable (button, toggle, slider, text field) that a finger at its centre would
// press. So the topmost panel holds the focus by itself (a dialog's shade keeps what lies under it
// out of reach) and a new panel needs nothing listed for it. Directions are the screen's: of the
// widgets whose centres lie that way, the one whose rectangle is nearest, the gap across the way
// counting twice the gap along it (so a widget straight ahead wins over a nearer one off to the
// side). A slider that has the focus takes left and right as steps of its value.
//
// The focus is hidden until a direction or A is pressed, and again once the mouse or a finger is
// used. While shown it follows the interface: when its widget can no longer be pressed (a panel
// opened over it, or its own panel closed) it moves to the nearest widget that can (Refresh, once
// a frame). A press that opens a dialog leaving its own widget uncovered (a button on a bar that
// stays over every panel) takes the focus into the dialog too: when, within kFollowFrames of the
// press, new widgets can be pressed and none of those that could be at the press can any more but
// the pressed one, the focus moves to the nearest new one. A press after which other widgets of its
// own stay in reach (a tab among tabs) leaves the focus where it is.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace rh {

class Selectable;

class UiFocus {
public:
    static constexpr int kPointerId = 2000;   // the finger A presses with
    static constexpr int kFollowFrames = 60;   // frames (a second) after a press that the focus follows what it opened
    enum class Direction { Up, Down, Left, Right };

    static UiFocus& Get();   // the running engine's

    // Shows the focus on the widget nearest to where it was last (or to the lower middle of the
    // screen), or, when shown, moves it one widget that way.
    void Move(Direction direction);
    // A went down or up: the focused widget is pressed at its centre and released where it was
    // pressed. A first press of A shows the focus without pressing anything.
    void Press(bool down);
    // The mouse or a finger took over.
    void Hide();
    // Shows the focus on `go` if a finger could press it there; answers whether it could.
    bool Set(GameObject* go);
    // Every widget the focus may rest on now.
    std::vector<GameObject*> Candidates() const;
    // Once a frame, after the engine's frame: a focus that can no longer be pressed moves on.
    void Refresh();

    bool shown() const { return shown_; }
    GameObject* focused() const { return shown_ ? focused_.get() : nullptr; }
    // The focused widget's rectangle (a slider's with its knob) in screen pixels from the bottom-left.
    Rect focusRect() const;

private:
    bool Reachable(const Selectable& s) const;
    void FocusNearest(Vector2 to);
    // Candidates() as references, to be compared later.
    std::vector<Ref<GameObject>> Reachables() const;
    // After a press: the nearest new widget when the press covered all but its own (see above).
    void FollowPress();
    Ref<GameObject> focused_;
    std::vector<Ref<GameObject>> atPress_;   // what could be pressed when A went down
    int followFrames_ = 0;                    // frames left to watch what the press opens
    bool shown_ = false;
    bool pressing_ = false;
    Vector2 pressedAt_;
    Vector2 lastCentre_{-1, -1};   // where the focus was last, screen pixels (-1: never)
};

}  // namespace rh
