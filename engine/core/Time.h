#pragma once
// Frame time of the running engine. The engine writes these once per frame (and per fixed step);
// game code reads them and may set `timeScale` (0 pauses: no fixed step runs, scaled waits freeze).
#include <cstdint>

namespace rh {

struct Time {
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;     // seconds of scaled time per physics step

    // Read-only for the game (written by the engine's frame loop).
    static inline float deltaTime = 0.0f;           // scaled; equals fixedDeltaTime inside FixedUpdate
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;                // scaled seconds since start
    static inline float unscaledTime = 0.0f;
    static inline float fixedTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline int frameCount = 0;
    static inline double timeAsDouble = 0.0;        // the same clocks without float rounding
    static inline double realtimeAsDouble = 0.0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = realtimeSinceStartup = 0.0f;
        frameCount = 0;
        timeAsDouble = realtimeAsDouble = 0.0;
        inFixedTimeStep = false;
    }
};

}  // namespace rh
