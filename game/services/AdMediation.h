#pragma once
// The game's own ad-mediation service: the piece that a phone build would hand to a vendor SDK.
// It offers the operations the game uses (start-up with consent, loading, readiness and showing
// of interstitial and rewarded advertisements, with their callbacks) and serves them locally:
// there is no network and no creative. Start-up takes `startSeconds`, a load takes
// `loadSeconds` and then succeeds when `fill` is set or fails otherwise; showing a ready
// interstitial closes it again at once (the desktop shows nothing, the simulator neither).
//
// Timing runs on real time, so a paused battle does not hold up loading. Callbacks run at the
// end of the frame in which their operation completes (the service is an engine System), one
// frame at the earliest after the call that started it, never from inside that call.
//
// One service per engine: AdMediation::Get().
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace rh {

enum class AdFormat : uint8_t { Interstitial, Rewarded };

// The callbacks of one ad format. Each receives the ad unit id; unset ones are skipped.
// `clicked` exists because the vendor interface has it; a local creative is never clicked.
struct AdListeners {
    std::function<void(const std::string& unit)> loaded;
    std::function<void(const std::string& unit, const std::string& error)> loadFailed;
    std::function<void(const std::string& unit, const std::string& error)> displayFailed;
    std::function<void(const std::string& unit)> clicked;
    std::function<void(const std::string& unit)> hidden;
};

// What happened, in order, for tests and the simulator's report.
struct AdEvent {
    enum class Kind : uint8_t { Started, LoadRequested, Loaded, LoadFailed, Shown, DisplayFailed, Hidden };
    Kind kind;
    AdFormat format = AdFormat::Interstitial;   // not meaningful for Started
    std::string unit;
    double at = 0.0;                            // Time::realtimeAsDouble when it happened
};

class AdMediation final : public System {
public:
    AdMediation();
    ~AdMediation() override;
    static AdMediation& Get();   // the running engine's (made on first use)

    // ---- how the local service behaves (settings, see AdSettings.h) ----
    float startSeconds = 0.5f;   // real seconds from Initialize to the start-up callback, >= 0
    float loadSeconds = 1.0f;    // real seconds a load takes before it reports, >= 0
    bool fill = true;            // loads succeed; false: every load fails ("no fill")

    // ---- start-up ----
    void SetInitializedCallback(std::function<void()> callback);
    void SetHasUserConsent(bool consent) { consent_ = consent; }
    void SetCreativeDebuggerEnabled(bool on) { creativeDebugger_ = on; }
    // Starts the service; a second call while starting or started changes nothing.
    void Initialize();
    bool IsInitialized() const { return state_ == State::Started; }
    bool hasUserConsent() const { return consent_; }
    bool creativeDebuggerEnabled() const { return creativeDebugger_; }

    // ---- advertisements ----
    void SetListeners(AdFormat format, AdListeners listeners);
    // Starts loading one advertisement for the unit (a load already under way is not repeated;
    // before start-up the load fails with "service not started").
    void Load(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    // Shows the ready advertisement, which is closed at once ("hidden" follows); with none
    // ready, "display failed" follows.
    void Show(AdFormat format, const std::string& unit);

    const std::vector<AdEvent>& history() const { return history_; }

    void EndOfFrame() override;

private:
    enum class State : uint8_t { Idle, Starting, Started };
    struct Pending {
        enum class What : uint8_t { Start, LoadDone, LoadRefused, Hide, DisplayFail } what;
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        double due = 0.0;   // real time
        int frame = 0;      // frame of the call; completes in a later frame only
    };
    struct UnitState {
        bool loading = false;
        bool ready = false;
    };

    UnitState& Unit(AdFormat format, const std::string& unit);
    void Record(AdEvent::Kind kind, AdFormat format, const std::string& unit);
    void Complete(const Pending& p);

    State state_ = State::Idle;
    bool consent_ = false;
    bool creativeDebugger_ = true;   // vendor services start with it on
    std::function<void()> onInitialized_;
    AdListeners listeners_[2];
    std::map<std::string, UnitState> units_[2];
    std::vector<Pending> pending_;
    std::vector<AdEvent> history_;
};

}  // namespace rh
