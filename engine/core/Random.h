#pragma once
// The one seedable generator behind every random draw of the game, so that a seed replays a run.
// Xorshift128; `Range(int, int)` excludes the upper bound, `Range(float, float)` and `value`
// include both ends.
#include <cstdint>

#include "engine/math/Quaternion.h"

namespace rh {

class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t NextUInt();

    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();                 // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

    // Snapshot of the generator, e.g. to check determinism.
    struct State { uint32_t s[4]; };
    static State GetState();
    static void SetState(const State& s);
};

}  // namespace rh
