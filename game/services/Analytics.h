#pragma once
// The game's own analytics services: the three pieces that a phone build would hand to outside
// client libraries, served locally. Nothing leaves the machine. Every event a service accepts is
// kept, in order, with its service, name, parameters and the local date-time (events()), and
// handed to the listener a front end may install (both front ends append it as one JSON line to
// analytics.jsonl in the player's folder).
//
//   service 1  general events with user properties: a dependency check answered later, the
//              collection switch, user properties, the idle time after which a new visit
//              counts, events with a parameter list. It takes events before it is configured.
//   service 2  app events: initialised with a completion callback; app activation; events with a
//              parameter dictionary. It drops events until it is initialised.
//   service 3  custom events with a string-to-string dictionary.
//
// Answers to asynchronous calls (the dependency check, service 2's initialisation) arrive at the
// end of a later frame than the call, on the main thread (the services are an engine System),
// never from inside the call.
//
// One set per engine: Analytics::Get().
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace rh {

// A JSON object of parameter names and values.
using AnalyticsParameters = nlohmann::json;

struct AnalyticsEvent {
    int service = 0;                    // 1, 2 or 3
    std::string name;
    AnalyticsParameters parameters;     // an object; empty when the event has none
    std::string time;                   // local date-time "yyyy-MM-dd HH:mm:ss" when it was accepted

    // {"service": 1, "name": ..., "parameters": {...}, "time": ...}
    nlohmann::json ToJson() const;
};

// Readiness of service 1 after its dependency check.
enum class DependencyStatus : uint8_t { Available, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

class Analytics;

// Service 1: general events with user properties.
class GeneralEvents {
public:
    static constexpr std::string_view kAppOpenEvent = "app_open";     // its standard app-open event
    static constexpr std::string_view kItemsParameter = "items";      // its standard items parameter
    static constexpr std::string_view kSignUpMethod = "sign_up_method";

    // How the local check answers (a setting; tests set it to see the failure path).
    DependencyStatus checkAnswer = DependencyStatus::Available;

    // Answers `done` on a later frame.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    void SetCollectionEnabled(bool on) { collectionEnabled_ = on; }
    void SetUserProperty(std::string_view name, std::string_view value) { userProperties_[std::string(name)] = value; }
    void SetSessionTimeout(int64_t seconds) { sessionTimeoutSeconds_ = seconds; }
    void LogEvent(std::string_view name, AnalyticsParameters parameters);

    bool collectionEnabled() const { return collectionEnabled_; }
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
    int64_t sessionTimeoutSeconds() const { return sessionTimeoutSeconds_; }

private:
    friend class Analytics;
    explicit GeneralEvents(Analytics& owner) : owner_(owner) {}
    Analytics& owner_;
    bool collectionEnabled_ = true;          // client libraries collect unless told otherwise
    std::map<std::string, std::string> userProperties_;
    int64_t sessionTimeoutSeconds_ = 1800;   // the library's own default
};

// Service 2: app events.
class AppEvents {
public:
    static constexpr std::string_view kActivateAppEvent = "activate_app";   // ActivateApp()
    static constexpr std::string_view kAppActivatedEvent = "app_activated"; // its standard activation event

    bool IsInitialized() const { return state_ == State::Initialized; }
    // Starts it; `done` runs on a later frame, once it is initialised. A call while it is starting
    // or started only adds `done` (started: it runs on a later frame too).
    void Initialize(std::function<void()> done);
    void ActivateApp();
    // Dropped (not recorded) until the service is initialised.
    void LogAppEvent(std::string_view name, AnalyticsParameters parameters = AnalyticsParameters::object());

private:
    friend class Analytics;
    explicit AppEvents(Analytics& owner) : owner_(owner) {}
    enum class State : uint8_t { Idle, Starting, Initialized };
    Analytics& owner_;
    State state_ = State::Idle;
};

// Service 3: custom events with string dictionaries.
class CustomEvents {
public:
    void Initialize() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    void SendCustomEvent(std::string_view name, const std::map<std::string, std::string>& parameters);

private:
    friend class Analytics;
    explicit CustomEvents(Analytics& owner) : owner_(owner) {}
    Analytics& owner_;
    bool initialized_ = false;
};

class Analytics final : public System {
public:
    Analytics();
    ~Analytics() override;
    static Analytics& Get();   // the running engine's (made on first use)

    GeneralEvents general{*this};   // service 1
    AppEvents app{*this};           // service 2
    CustomEvents custom{*this};     // service 3

    // The accepted events, oldest first: the newest kKeptEvents of them, so that a game that runs
    // for days keeps its memory flat (the listener sees every one); accepted() counts them all.
    static constexpr size_t kKeptEvents = 256;
    const std::deque<AnalyticsEvent>& events() const { return events_; }
    uint64_t accepted() const { return accepted_; }
    // Called with each event as it is accepted (after it is kept). One listener; empty: none.
    void SetListener(std::function<void(const AnalyticsEvent&)> listener) { listener_ = std::move(listener); }

    void EndOfFrame() override;

private:
    friend class GeneralEvents;
    friend class AppEvents;
    friend class CustomEvents;

    void Record(int service, std::string_view name, AnalyticsParameters parameters);
    // Runs `answer` at the end of a later frame than this one.
    void Later(std::function<void()> answer);

    struct Pending {
        int frame;   // frame of the call
        std::function<void()> answer;
    };
    std::deque<AnalyticsEvent> events_;
    uint64_t accepted_ = 0;
    std::vector<Pending> pending_;
    std::function<void(const AnalyticsEvent&)> listener_;
};

}  // namespace rh
