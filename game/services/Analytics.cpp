/*
 * Records the events of three service fronts in one bounded queue and delivers their delayed
 * answers. The fronts hold a reference to the owning Analytics and pass events to Record, which
 * stamps the time, trims the queue and calls the listener. Asynchronous calls go through Later,
 * which tags them with the current frame, and EndOfFrame runs them once that frame has passed. The
 * constructor registers the object as an engine system, which EndOfFrame relies on to be called.
 */
#include "game/services/Analytics.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/platform/GameClock.h"

namespace rh {

nlohmann::json AnalyticsEvent::ToJson() const {
    nlohmann::json j;
    j["service"] = service;
    j["name"] = name;
    // A default-constructed event holds null parameters; they are written as {} so that the field
    // is still an object.
    j["parameters"] = parameters.is_null() ? AnalyticsParameters::object() : parameters;
    j["time"] = time;
    return j;
}

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "available";
        case DependencyStatus::UnavailableOther: return "unavailable (other reason)";
    }
    return "unknown";
}

// ---- service 1 ----

void GeneralEvents::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Copied now, so changing checkAnswer afterwards does not alter an answer already queued.
    const DependencyStatus answer = checkAnswer;
    owner_.Later([done = std::move(done), answer] {
        if (done) done(answer);
    });
}

void GeneralEvents::LogEvent(std::string_view name, AnalyticsParameters parameters) {
    owner_.Record(1, name, std::move(parameters));
}

// ---- service 2 ----

void AppEvents::Initialize(std::function<void()> done) {
    if (state_ == State::Idle) {
        state_ = State::Starting;
        owner_.Later([this] { state_ = State::Initialized; });
    }
    // Queued after the start-up answer, so the callback finds the service initialised.
    owner_.Later([done = std::move(done)] {
        if (done) done();
    });
}

void AppEvents::ActivateApp() {
    if (IsInitialized()) owner_.Record(2, kActivateAppEvent, AnalyticsParameters::object());
}

void AppEvents::LogAppEvent(std::string_view name, AnalyticsParameters parameters) {
    if (IsInitialized()) owner_.Record(2, name, std::move(parameters));
}

// ---- service 3 ----

void CustomEvents::SendCustomEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
    AnalyticsParameters p = AnalyticsParameters::object();
    for (const auto& [key, value] : parameters) p[key] = value;
    owner_.Record(3, name, std::move(p));
}

// ---- the services together ----

Analytics::Analytics() { Engine::Get().AddSystem(this); }

Analytics::~Analytics() {
    // Current() can be null here, in which case there is no engine left to unregister from.
    if (Engine* e = Engine::Current()) e->RemoveSystem(this);
}

Analytics& Analytics::Get() { return Engine::Get().Service<Analytics>(); }

void Analytics::Record(int service, std::string_view name, AnalyticsParameters parameters) {
    if (parameters.is_null()) parameters = AnalyticsParameters::object();
    // With 256 events kept, the oldest goes before the new one is added: event 257 pushes out
    // event 1, while accepted_ still rises to 257.
    if (events_.size() == kKeptEvents) events_.pop_front();
    events_.push_back({service, std::string(name), std::move(parameters), GameClock::NowText()});
    ++accepted_;
    if (listener_) listener_(events_.back());
}

void Analytics::Later(std::function<void()> answer) { pending_.push_back({Time::frameCount, std::move(answer)}); }

// Answers what was asked in an earlier frame, in the order it was asked. An answer may ask for
// more; that waits for a later frame.
void Analytics::EndOfFrame() {
    if (pending_.empty()) return;
    std::vector<Pending> due, waiting;
    // An answer asked for in frame 10 is still waiting at the end of frame 10 and due at the end
    // of frame 11.
    for (Pending& p : pending_) (p.frame < Time::frameCount ? due : waiting).push_back(std::move(p));
    // Replaced before the answers run: an answer that calls Later appends to pending_, which must
    // neither be the list being looped over nor be overwritten afterwards.
    pending_ = std::move(waiting);
    for (Pending& p : due) p.answer();
}

}  // namespace rh
