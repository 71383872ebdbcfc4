#pragma once
// Runs the timed sequences of all components; one per engine. Sequences resume in start order.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/co/Co.h"
#include "engine/co/Coroutine.h"

namespace rh {

class Component;

namespace co {

enum class Wait : uint8_t { None, Frame, Scaled, Realtime, Until, While };

struct Routine {
    uint64_t id = 0;
    Component* owner = nullptr;          // stopped before the owner is deleted, so never dangles
    Co::Handle root;                      // the sequence StartCoroutine was given
    std::coroutine_handle<> leaf;         // the innermost awaiting frame (a nested Co or root)
    Wait wait = Wait::None;
    double until = 0.0;                   // Scaled / Realtime: resume at or after this time
    std::function<bool()> condition;      // Until / While
    int frame = 0;                        // frame in which it suspended; resumes only later
    bool running = false;                 // on the call stack now: stopping it is deferred
    bool finished = false;                // ran to its end, or failed, or was stopped
};

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    CoHandle Start(Component* owner, Co co);
    void Stop(CoHandle handle);
    void StopAll(Component* owner);
    void StopEverything();

    // The coroutine phase of a frame: resumes every sequence whose wait is over.
    void ResumeDue();

    size_t RunningCount() const;
    bool IsRunning(CoHandle handle) const;

private:
    void Run(Routine& r, std::coroutine_handle<> h);
    void Finish(Routine& r);
    bool Due(const Routine& r) const;
    void Compact();

    std::vector<std::unique_ptr<Routine>> routines_;
    uint64_t nextId_ = 1;
    int resuming_ = 0;   // > 0 while ResumeDue walks the list (no compaction then)
};

}  // namespace co
}  // namespace rh
