#pragma once
// The page's frame times, kept for the page to read (the browser test reports them): how long
// each frame's work took (input, the engine's frame, drawing) and the time between frames, in
// milliseconds, over the frames since the last reset.
#include <string>
#include <vector>

namespace rh::web {

class FrameTimes {
public:
    void Add(double workMs, double intervalMs);
    void Reset();
    // {"frames": n, "work": {"median", "p99", "max"}, "interval": {...}}
    std::string Json() const;

private:
    std::vector<double> work_, interval_;
};

}  // namespace rh::web
