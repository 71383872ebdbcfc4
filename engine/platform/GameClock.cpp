/*
 * Holds the engine's current clock in a service, starting with the machine's, and answers time
 * queries through it. A simulated clock is advanced at each frame's end by the unscaled delta. Use
 * replaces the held clock and destroys the old one, so references from Current or UseSimulated
 * last only until the next Use.
 */
#include "engine/platform/GameClock.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace rh {
namespace {
struct ClockService : System {
    std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    SimulatedClock* simulated = nullptr;
    bool registered = false;

    void EndOfFrame() override {
        if (simulated) simulated->Advance(Time::unscaledDeltaTime);
    }
    ~ClockService() override {
        if (registered && Engine::Current()) Engine::Current()->RemoveSystem(this);
    }
};

ClockService& Service() { return Engine::Get().Service<ClockService>(); }
}  // namespace

void GameClock::Use(std::unique_ptr<Clock> clock) {
    ClockService& s = Service();
    s.simulated = dynamic_cast<SimulatedClock*>(clock.get());
    s.clock = std::move(clock);
    // The service registers once; it stays registered after a switch to another clock and then
    // does nothing while `simulated` is null.
    if (s.simulated && !s.registered) {
        Engine::Get().AddSystem(&s);
        s.registered = true;
    }
}

SimulatedClock& GameClock::UseSimulated(DateTime start) {
    auto clock = std::make_unique<SimulatedClock>(start);
    SimulatedClock& ref = *clock;
    Use(std::move(clock));
    return ref;
}

Clock& GameClock::Current() { return *Service().clock; }
SimulatedClock* GameClock::Simulated() { return Service().simulated; }
std::string GameClock::NowText() { return FormatDateTime(Now()); }
std::string GameClock::TodayText() { return FormatDateTime(Now().Date()); }

}  // namespace rh
