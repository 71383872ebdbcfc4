#pragma once
// Timed sequences as C++20 coroutines, owned by a component:
//
//     Co Banner::Show() {
//         panel->SetActive(true);
//         co_await WaitForSeconds(1.5f);      // scaled time: freezes while timeScale is 0
//         if (!panel) co_return;
//         panel->SetActive(false);
//     }
//     StartCoroutine(Show());
//
// `StartCoroutine` runs the sequence at once up to its first wait. Every wait resumes in a later
// frame's coroutine phase (after Update), never in the frame it began. Awaiting another `Co` runs
// it inside the same sequence; the awaiting one continues as soon as it ends. Deactivating the
// owner's object or destroying the owner stops its sequences (their frames are destroyed, so
// locals are cleaned up and nothing after the wait runs).
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/co/Coroutine.h"

namespace rh {

namespace co {
struct Routine;
Routine* CurrentRoutine();   // the sequence being resumed right now, or null
}  // namespace co

class [[nodiscard]] Co {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;   // the sequence awaiting this one, if any

        Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Co() = default;
    Co(Co&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Co& operator=(Co&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Co() {
        if (h_) h_.destroy();
    }

    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Co(Handle h) : h_(h) {}
    Handle h_;
};

// What StartCoroutine answers; pass it to StopCoroutine.
struct CoHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// ---- awaitables ----

// Waits `seconds` of scaled game time (frozen while Time::timeScale is 0).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's coroutine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first later frame whose coroutine phase finds the condition true.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// Resumes in the first later frame whose coroutine phase finds the condition false.
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

}  // namespace rh
