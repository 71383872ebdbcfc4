/*
 * Drives coroutines from wait to wait. Start and ResumeDue enter a sequence through Run, which
 * publishes its Routine in g_current; the awaitables at the end find it there and record what to
 * wait for and which frame to resume. ResumeDue later asks Due about each record. Finish destroys
 * the coroutine frames but leaves the record in the list until Compact, so the list can be walked
 * while sequences stop one another.
 */
#include "engine/co/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh::co {
namespace {
Routine* g_current = nullptr;

Routine& Current(const char* what) {
    RH_ASSERT(g_current, fmt::format("{}: awaited outside a sequence; start the sequence with StartCoroutine", what));
    return *g_current;
}

void SuspendOn(const char* what, std::coroutine_handle<> h, Wait wait, double until = 0.0) {
    Routine& r = Current(what);
    // The frame that waits may be a nested Co. Resuming the root instead would continue it before
    // the sequence it awaits has ended.
    r.leaf = h;
    r.wait = wait;
    r.until = until;
    r.frame = Time::frameCount;
}
}  // namespace

Routine* CurrentRoutine() { return g_current; }

Scheduler::~Scheduler() { StopEverything(); }

CoHandle Scheduler::Start(Component* owner, Co co) {
    // From here the frame belongs to the Routine, and Finish must destroy it; the emptied `co` no
    // longer does.
    Co::Handle root = co.Release();
    if (!root) return {};
    auto routine = std::make_unique<Routine>();
    Routine& r = *routine;
    r.id = nextId_++;
    r.owner = owner;
    r.root = root;
    r.leaf = root;
    r.frame = Time::frameCount;
    if (owner) ++owner->routineCount_;
    // Listed before its first run, so that code in the sequence can already stop it through its
    // owner. `r` stays valid if nested starts grow the vector, since the Routine itself is on the
    // heap.
    routines_.push_back(std::move(routine));
    Run(r, root);
    return CoHandle{r.id};
}

void Scheduler::Run(Routine& r, std::coroutine_handle<> h) {
    // A sequence may start another from its own body, so runs nest. Restoring the previous one
    // lets the outer sequence's next wait land in its own record.
    Routine* previous = g_current;
    g_current = &r;
    r.running = true;
    r.wait = Wait::None;
    h.resume();
    r.running = false;
    g_current = previous;
    // Handles a stop that was deferred while the sequence ran: a coroutine frame must not be
    // destroyed while it is executing.
    if (r.finished || r.root.done()) Finish(r);
}

void Scheduler::Finish(Routine& r) {
    if (r.root) {
        r.root.destroy();   // destroys nested sequences too: they live in the root's frame
        r.root = {};
    }
    r.condition = nullptr;
    if (!r.finished) {
        r.finished = true;
    }
    if (r.owner) {
        --r.owner->routineCount_;
        // Clearing the owner ensures its count is given back once.
        r.owner = nullptr;
    }
}

void Scheduler::Stop(CoHandle handle) {
    for (auto& r : routines_)
        if (r->id == handle.id && r->root) {
            r->finished = true;
            // When a sequence stops itself, the flag alone is set here and Run finishes it after
            // control returns.
            if (!r->running) Finish(*r);
            return;
        }
}

void Scheduler::StopAll(Component* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    for (auto& r : routines_)
        if (r->owner == owner && r->root) {
            r->finished = true;
            if (!r->running) Finish(*r);
        }
}

void Scheduler::StopEverything() {
    for (auto& r : routines_)
        if (r->root) {
            r->finished = true;
            if (!r->running) Finish(*r);
        }
    // Erasing entries during ResumeDue would shift the indices it walks by; it compacts by itself
    // at the end.
    if (resuming_ == 0) Compact();
}

bool Scheduler::Due(const Routine& r) const {
    // A wait begun in frame 10 is due in frame 11 at the earliest, even WaitForSeconds(0).
    if (r.frame >= Time::frameCount) return false;
    switch (r.wait) {
        case Wait::None:
        case Wait::Frame: return true;
        case Wait::Scaled: return Time::timeAsDouble >= r.until;
        case Wait::Realtime: return Time::realtimeAsDouble >= r.until;
        case Wait::Until: return r.condition();
        case Wait::While: return !r.condition();
    }
    return true;
}

void Scheduler::ResumeDue() {
    ++resuming_;
    const size_t n = routines_.size();   // sequences started during this phase wait a frame anyway
    for (size_t i = 0; i < n; ++i) {
        Routine& r = *routines_[i];
        // An earlier sequence in this same phase may have stopped this one, leaving its record
        // without a root.
        if (!r.root || r.running || r.finished) continue;
        if (Due(r)) Run(r, r.leaf);
    }
    --resuming_;
    Compact();
}

void Scheduler::Compact() {
    std::erase_if(routines_, [](const std::unique_ptr<Routine>& r) { return !r->root && !r->running; });
}

size_t Scheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const auto& r) { return r->root && !r->finished; }));
}

bool Scheduler::IsRunning(CoHandle handle) const {
    for (const auto& r : routines_)
        if (r->id == handle.id) return r->root && !r->finished;
    return false;
}

}  // namespace rh::co

namespace rh {

std::coroutine_handle<> Co::promise_type::Final::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    co::Routine* r = co::CurrentRoutine();
    // A nested sequence hands control straight back to the one awaiting it, unless the whole
    // routine was stopped or failed meanwhile.
    if (h.promise().continuation && !(r && r->finished)) return h.promise().continuation;
    // Resuming the no-op returns control to Run. A finished root is then suspended at its end, so
    // done() is true; a stopped routine is caught by its flag.
    return std::noop_coroutine();
}

void Co::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception in flight to learn its type.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("a timed sequence failed and was stopped: {}", what);
    // The flag keeps Final from resuming an awaiting sequence, so a failure in a nested Co ends
    // the whole routine and does not reach a catch in its parent.
    if (co::Routine* r = co::CurrentRoutine()) r->finished = true;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
    // At game time 12.0 a wait of 1.5 is due in the first phase at or after 13.5.
    co::SuspendOn("WaitForSeconds", h, co::Wait::Scaled, Time::timeAsDouble + seconds);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
    co::SuspendOn("WaitForSecondsRealtime", h, co::Wait::Realtime, Time::realtimeAsDouble + seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const { co::SuspendOn("NextFrame", h, co::Wait::Frame); }
void WaitUntil::await_suspend(std::coroutine_handle<> h) {
    co::SuspendOn("WaitUntil", h, co::Wait::Until);
    // SuspendOn has already asserted that a current routine exists, so the pointer is not null
    // here.
    co::CurrentRoutine()->condition = std::move(condition);
}
void WaitWhile::await_suspend(std::coroutine_handle<> h) {
    co::SuspendOn("WaitWhile", h, co::Wait::While);
    co::CurrentRoutine()->condition = std::move(condition);
}

}  // namespace rh
