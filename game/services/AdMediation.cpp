/*
 * Runs the life cycle of interstitial and rewarded ads as a queue of entries with due times.
 * Initialize, Load and Show only change state and append to pending_; EndOfFrame later takes out
 * what is due, and Complete updates the unit and calls the listeners, so no caller is called back
 * from inside its own request. A unit becomes ready only through a load requested after the start
 * has completed, and each successful Show uses that load up.
 */
#include "game/services/AdMediation.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {

namespace {
const char* FormatName(AdFormat f) { return f == AdFormat::Interstitial ? "interstitial" : "rewarded"; }
size_t Index(AdFormat f) { return static_cast<size_t>(f); }
}  // namespace

AdMediation::AdMediation() { Engine::Get().AddSystem(this); }

AdMediation::~AdMediation() {
    if (Engine* e = Engine::Current()) e->RemoveSystem(this);
}

AdMediation& AdMediation::Get() { return Engine::Get().Service<AdMediation>(); }

void AdMediation::SetInitializedCallback(std::function<void()> callback) { onInitialized_ = std::move(callback); }

void AdMediation::Initialize() {
    // The state leaves Idle at once, so a second call neither queues another start nor repeats the
    // callback.
    if (state_ != State::Idle) return;
    state_ = State::Starting;
    pending_.push_back({Pending::What::Start, AdFormat::Interstitial, {},
                        Time::realtimeAsDouble + std::max(0.0f, startSeconds), Time::frameCount});
}

void AdMediation::SetListeners(AdFormat format, AdListeners listeners) {
    listeners_[Index(format)] = std::move(listeners);
}

AdMediation::UnitState& AdMediation::Unit(AdFormat format, const std::string& unit) {
    return units_[Index(format)][unit];
}

void AdMediation::Load(AdFormat format, const std::string& unit) {
    UnitState& u = Unit(format, unit);
    // One load at a time per unit; Complete clears the flag on success and on failure alike.
    if (u.loading) return;
    u.loading = true;
    Record(AdEvent::Kind::LoadRequested, format, unit);
    if (state_ != State::Started) {
        // A load asked for too early still answers through loadFailed, but on a later frame like
        // other results.
        pending_.push_back({Pending::What::LoadRefused, format, unit, Time::realtimeAsDouble, Time::frameCount});
        return;
    }
    pending_.push_back({Pending::What::LoadDone, format, unit,
                        Time::realtimeAsDouble + std::max(0.0f, loadSeconds), Time::frameCount});
}

bool AdMediation::IsReady(AdFormat format, const std::string& unit) const {
    const auto& units = units_[Index(format)];
    auto it = units.find(unit);
    return state_ == State::Started && it != units.end() && it->second.ready;
}

void AdMediation::Show(AdFormat format, const std::string& unit) {
    UnitState& u = Unit(format, unit);
    const bool ready = IsReady(format, unit);
    if (ready) {
        // Cleared here and not on hiding, so a second Show in the same frame ends in
        // displayFailed.
        u.ready = false;
        Record(AdEvent::Kind::Shown, format, unit);
    }
    pending_.push_back({ready ? Pending::What::Hide : Pending::What::DisplayFail, format, unit,
                        Time::realtimeAsDouble, Time::frameCount});
}

void AdMediation::Record(AdEvent::Kind kind, AdFormat format, const std::string& unit) {
    history_.push_back({kind, format, unit, Time::realtimeAsDouble});
}

// Completes what is due, in the order it was asked for. Callbacks may ask for more; that waits
// for a later frame.
void AdMediation::EndOfFrame() {
    if (pending_.empty()) return;
    std::vector<Pending> due;
    // The frame test holds back entries with no delay: one queued in frame 10 completes in frame
    // 11 at the earliest.
    auto isDue = [](const Pending& p) { return p.frame < Time::frameCount && p.due <= Time::realtimeAsDouble; };
    for (const Pending& p : pending_)
        if (isDue(p)) due.push_back(p);
    // Due entries are copied and removed before the first callback runs, because a callback may
    // append to pending_ and invalidate a walk over it.
    std::erase_if(pending_, isDue);
    for (const Pending& p : due) Complete(p);
}

void AdMediation::Complete(const Pending& p) {
    const AdListeners l = listeners_[Index(p.format)];   // a callback may replace the listeners
    switch (p.what) {
        case Pending::What::Start:
            // Set before the callback, so that a Load made from inside it is accepted.
            state_ = State::Started;
            Record(AdEvent::Kind::Started, AdFormat::Interstitial, {});
            Log::Info("ads: service started (consent {}, creative debugger {})", consent_, creativeDebugger_);
            if (auto fn = onInitialized_) fn();
            break;
        case Pending::What::LoadDone:
        case Pending::What::LoadRefused: {
            UnitState& u = Unit(p.format, p.unit);
            // Cleared before the listeners run, so a loadFailed listener can ask for the same unit
            // again.
            u.loading = false;
            if (p.what == Pending::What::LoadDone && fill) {
                u.ready = true;
                Record(AdEvent::Kind::Loaded, p.format, p.unit);
                if (l.loaded) l.loaded(p.unit);
            } else {
                const std::string error = p.what == Pending::What::LoadRefused ? "service not started" : "no fill";
                Record(AdEvent::Kind::LoadFailed, p.format, p.unit);
                Log::Info("ads: {} load for {} failed: {}", FormatName(p.format), p.unit, error);
                if (l.loadFailed) l.loadFailed(p.unit, error);
            }
            break;
        }
        case Pending::What::Hide:
            Record(AdEvent::Kind::Hidden, p.format, p.unit);
            if (l.hidden) l.hidden(p.unit);
            break;
        case Pending::What::DisplayFail:
            Record(AdEvent::Kind::DisplayFailed, p.format, p.unit);
            if (l.displayFailed) l.displayFailed(p.unit, "no advertisement ready");
            break;
    }
}

}  // namespace rh
