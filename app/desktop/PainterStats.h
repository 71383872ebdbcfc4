#pragma once
// The figures of one painted frame (reset when the painter begins a frame), read by the render
// benchmarks and the desktop tests.
#include <cstddef>

namespace rh::desktop {

struct PainterStats {
    size_t batches = 0;        // SDL_RenderGeometry calls
    size_t triangles = 0;
    double area = 0.0;         // pixels covered by triangles (overdraw counted)
    size_t rasterised = 0;     // sprite pictures made
    size_t textsRendered = 0;  // text pictures made
    double rasterMs = 0.0;     // time spent making pictures
    size_t pages = 0;
    size_t cached = 0;         // pictures held
};

}  // namespace rh::desktop
