#pragma once
// The tutorial's battle (the scene "teacher") as a new player goes through it, for the bots. A
// lesson's button is pressed once it has appeared on screen (lesson buttons show half a second
// after their panel); while a panel is up, or the mask keeps the joystick shut as the gun cools,
// the finger stays off the joystick. From the overheat panel that asks to keep firing until the
// notice that the gun has boiled over, the joystick is held whatever the gauge shows: that is
// what the lesson asks.
//
// It reads only what is on screen and presses with the button finger (Spot.h).
#include <array>

#include "app/sim/bots/Spot.h"

namespace rh::sim {

class TutorialHands {
public:
    TutorialHands();

    // The tutorial's battle is on screen.
    bool Here() { return scene_.Get() != nullptr; }
    // Presses a lesson button that has appeared (one press every few frames); true while the
    // finger must stay off the joystick.
    bool KeepOff();
    // The heat lesson asks to keep firing until the gun boils over.
    bool HoldThroughHeat() const { return heatLesson_; }
    // The gauge as its fill shows it (0..100), or -1 while it is not shown.
    float Gauge();

private:
    Spot scene_;
    std::array<Spot, 4> panels_;
    std::array<Spot, 3> heatPanels_;
    Spot skillLesson_, won_, mask_, gauge_;
    std::array<Spot, 8> buttons_;
    bool heatLesson_ = false;
    long frame_ = 0;
    long lastPress_ = -1000;
};

}  // namespace rh::sim
