#pragma once
// What the simulator reports about the idle fight behind the menu's idle panel: how long its view
// was open and how fast the game ran meanwhile, and what the field and the object pool hold at
// the end of the run (a soak reads these to see that nothing piles up).
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "game/idle/HangUpFightControl.h"

namespace rh::sim {

class IdleWatch {
public:
    // Call after every frame with the game time it advanced and the wall time it took.
    void Frame(double gameSeconds, double wallSeconds);

    // {"open_seconds", "sim_seconds_per_wall_second" (while open; 0 when it never was),
    //  "enemies_spawned", "live_enemies", "pooled_objects", "shared_objects"}: the last four as
    // they stand now (the pool's queues, and everything under the shared parents).
    nlohmann::json Report() const;

private:
    HangUpFightControl* Fight();
    Ref<HangUpFightControl> fight_;
    double openGame_ = 0, openWall_ = 0;
};

}  // namespace rh::sim
