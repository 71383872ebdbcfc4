#pragma once
// The desktop game's run: the shared start-up (GameSession), the window, and the frame loop at
// the game's frame rate (real time, each frame clamped to 0.1 s). With a screenshot file it
// instead runs a fixed number of frames of exactly 1/60 s as fast as it can, writes the last
// one as PNG and exits: the same frames on every machine.
#include <cstdint>
#include <string>

#include "app/desktop/Window.h"

namespace rh::desktop {

struct AppOptions {
    uint32_t seed = 1;
    std::string dataDir;       // empty: the default player folder
    std::string assets;        // empty: the built-in data folder
    std::string language;      // "zh", "en" or "" (the device's)
    WindowOptions window;
    std::string screenshot;    // PNG to write after `frames` frames
    int frames = 0;            // > 0: stop after this many frames
    std::string dumpUi;        // JSON of the interface as shown at the end of the run
    bool sound = true;
    int stage = -1;            // >= 0: start this stage index at once (until the main menu can)
    bool developer = false;    // the main menu shows the developer field (the hero level)
};

// Exit status: 0 done, 1 no display / font / window, 3 the game's data cannot be used.
int RunGame(const AppOptions& options);

}  // namespace rh::desktop
