#pragma once
// The page's frame times, kept for the page to read (the browser's measurements use them), in
// milliseconds over the frames since the last reset: the engine's frame (input and the game),
// the drawing (draw lists built and handed to WebGL), and the time from one frame's start to the
// next, which includes what the browser does in between (compositing, the GPU's share).
#include <string>
#include <vector>

namespace rh::web {

class FrameTimes {
public:
    void Add(double engineMs, double drawMs, double intervalMs);
    void Reset();
    // {"frames": n, "engine": {"median", "p99", "max"}, "draw": {...}, "work": {...}, "interval": {...}}
    // where work is engine and drawing together.
    std::string Json() const;

private:
    std::vector<double> engine_, draw_, work_, interval_;
};

}  // namespace rh::web
