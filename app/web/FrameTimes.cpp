#include "app/web/FrameTimes.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace rh::web {
namespace {

// The value below which `share` of the samples lie (nearest rank).
double Rank(std::vector<double> v, double share) {
    if (v.empty()) return 0.0;
    const size_t i = static_cast<size_t>(std::ceil(share * static_cast<double>(v.size()))) - 1;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

nlohmann::json Summary(const std::vector<double>& v) {
    return {{"median", Rank(v, 0.5)}, {"p99", Rank(v, 0.99)}, {"max", v.empty() ? 0.0 : *std::max_element(v.begin(), v.end())}};
}

}  // namespace

void FrameTimes::Add(double engineMs, double drawMs, double intervalMs) {
    // About ten minutes at 60 frames a second; older frames go, half at a time.
    constexpr size_t kKept = 36000;
    for (std::vector<double>* v : {&engine_, &draw_, &work_, &interval_})
        if (v->size() >= kKept) v->erase(v->begin(), v->begin() + kKept / 2);
    engine_.push_back(engineMs);
    draw_.push_back(drawMs);
    work_.push_back(engineMs + drawMs);
    if (intervalMs > 0) interval_.push_back(intervalMs);
}

void FrameTimes::Reset() {
    for (std::vector<double>* v : {&engine_, &draw_, &work_, &interval_}) v->clear();
}

std::string FrameTimes::Json() const {
    return nlohmann::json{{"frames", work_.size()}, {"engine", Summary(engine_)}, {"draw", Summary(draw_)},
                          {"work", Summary(work_)}, {"interval", Summary(interval_)}}
        .dump();
}

}  // namespace rh::web
