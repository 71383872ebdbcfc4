#pragma once
// What a bot sees and how its fingers move: widgets found by path the way a player remembers a
// screen, the texts and numbers they show, and presses and drags fed to Input as fingers, one at
// a time with a pause between them, as a person taps. Nothing here calls game code.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/bots/Spot.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace rh::sim {

// The text shown by `go` or, failing that, by its first descendant that shows one.
std::string ShownText(const GameObject* go);
// The first descendant of `go` (or `go` itself) named `name`, shown or not.
GameObject* FindBelow(GameObject* go, std::string_view name);

// An amount as the game writes it: "950", "12.3K", "X1.2M", "Lv.12", "3/4" (the first number),
// with the suffixes of the number table (Configs/Numstrs, read once). The value is what a player
// reads: a shortened number is taken at what it shows (12.3K is 12 300). Nothing readable: none.
std::optional<double> ReadAmount(std::string_view text);

// The bot's hands. A press goes down and up at a widget's centre through Input; a drag goes
// down, moves in steps and goes up over several frames. Between two actions the hands wait
// kPause frames, the time a person takes to see what a tap did.
class Fingers {
public:
    static constexpr int kPause = 24;        // frames (0.4 s) between two actions
    static constexpr int kDragSteps = 10;    // frames a drag takes from down to up

    // Call once per frame, before the frame runs: moves a drag on.
    void Frame();
    // No gesture under way and the pause after the last one is over.
    bool Ready() const { return !dragging_ && frame_ - last_ >= kPause; }
    // Presses `spot` when Ready and it is shown and pressable (a decline that is still fading in
    // is not); true when pressed.
    bool Press(Spot& spot);
    bool Press(const GameObject* go);
    // Starts a drag from `from` to `to` (screen pixels) when Ready.
    bool Drag(Vector2 from, Vector2 to);
    // Counts as an action without pressing (holding the joystick).
    void Acted() { last_ = frame_; }

    long frame() const { return frame_; }
    long lastAction() const { return last_; }
    // What the last press was on (a widget path), for reports.
    const std::string& lastPressed() const { return lastPressed_; }

private:
    long frame_ = 0;
    long last_ = -kPause;
    bool dragging_ = false;
    int dragStep_ = 0;
    Vector2 from_, to_;
    std::string lastPressed_;
};

// The panels a player sees open now: the shown objects directly under each canvas and under the
// menu's and the battle's panel holders, by path, leaving out the parts every screen has.
std::vector<std::string> OpenPanels();

}  // namespace rh::sim
