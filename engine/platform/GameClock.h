#pragma once
// The clock the game reads for dates and timers (daily counters, idle rewards, offer waits).
// Front ends install the machine's clock; the simulator and tests install a simulated clock that
// starts at a chosen date-time, advances with the frames' real (unscaled) time and can jump.
#include <memory>

#include "engine/platform/Clock.h"

namespace rh {

class SimulatedClock : public Clock {
public:
    explicit SimulatedClock(DateTime start) : start_(start) {}
    DateTime Now() const override { return start_.AddSeconds(static_cast<int64_t>(elapsed_)); }
    DateTime UtcNow() const override { return Now(); }
    double SubSecond() const override { return elapsed_ - static_cast<double>(static_cast<int64_t>(elapsed_)); }
    void Advance(double seconds) { elapsed_ += seconds; }   // also how a test jumps ahead
    void Set(DateTime now) {
        start_ = now;
        elapsed_ = 0.0;
    }

private:
    DateTime start_;
    double elapsed_ = 0.0;   // seconds since start_, fractions kept so frames add up exactly
};

class GameClock {
public:
    static void Use(std::unique_ptr<Clock> clock);
    // Installs a simulated clock that follows the engine's frames and answers it.
    static SimulatedClock& UseSimulated(DateTime start);
    static Clock& Current();                 // the machine's clock unless another was installed
    static SimulatedClock* Simulated();      // null unless a simulated clock is installed
    static DateTime Now() { return Current().Now(); }
    static DateTime UtcNow() { return Current().UtcNow(); }
    // "yyyy-MM-dd HH:mm:ss" of now, and of today at 00:00:00.
    static std::string NowText();
    static std::string TodayText();
};

}  // namespace rh
