#pragma once
// Size of the screen (window) in pixels, set by the front end; the simulator keeps 1080 x 1920.
namespace rh {

struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 160.0f;
    static float aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace rh
