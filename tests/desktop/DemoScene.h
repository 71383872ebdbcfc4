#pragma once
// A battle-like scene for the desktop tests and the render benchmark: the round field seen from
// the battle camera, zombies walking in from the rim, bullets flying out, bursts of particles,
// and an interface with a top bar, a loading bar, buttons, skill buttons with cooldowns and
// texts in Chinese and English. Everything moves a little every frame, as in a real battle.
#include <string>

#include "engine/core/GameObject.h"

namespace rh::test {

struct DemoCounts {
    int enemies = 40;
    int bullets = 120;
    int effects = 8;
    int widgets = 60;      // interface graphics in all, texts included
    int texts = 12;
};

struct DemoScene {
    GameObject* canvas = nullptr;
    GameObject* bar = nullptr;          // the loading bar's fill (an Image, filled horizontally)
    GameObject* title = nullptr;        // a Chinese text
    GameObject* button = nullptr;       // "Canvas/start": a styled button with a label
    int* clicks = nullptr;              // presses of the button so far
};

// Builds the scene into the active scene of the running engine.
DemoScene BuildDemoScene(const DemoCounts& counts = {});

}  // namespace rh::test
