#pragma once
// Tweens: a transform's position, rotation or scale, or any number, driven from where it is to a
// target over a time with an easing curve, then a completion callback.
//
//     Tween::Move(icon->transform(), burst, 0.4f).SetEase(Ease::OutCubic).OnComplete([icon] {
//         if (icon) Tween::Move(icon->transform(), home, 0.6f).SetDelay(0.06f);
//     });
//
// Rules:
// - The start value is read when the tween first runs (after its delay), so a tween made in
//   Update starts from wherever the object is by the tween phase of that frame.
// - Tweens run in the engine's tween phase (after Update and coroutines, before LateUpdate), on
//   scaled time unless SetUnscaled. A tween made during the tween phase (from a completion
//   callback) takes its first step in the next frame.
// - The last step sets exactly the target value; then the tween ends and OnComplete runs once.
// - A tween dies silently (no completion) when its object is destroyed or deactivated, even if
//   it is activated again in the same frame. Making one on an inactive object is refused.
// - Kill(complete = true) jumps to the target value and runs OnComplete; plain Kill does neither.
// - Callbacks may start tweens, kill tweens and destroy objects.
// The easing curves come from tweeny (see Ease.h); times are kept in seconds here because
// tweeny's own tween objects count whole milliseconds and allocate per tween.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace rh {

class Transform;

// A handle to one tween. It turns inert once the tween has ended or been killed; every call on
// an inert handle does nothing.
class Tweener {
public:
    Tweener() = default;

    Tweener& SetEase(Ease ease);
    Tweener& SetDelay(float seconds);          // waits this long (on the tween's clock) first
    Tweener& SetUnscaled(bool unscaled = true);   // real time: keeps running while paused
    Tweener& OnComplete(std::function<void()> callback);
    void Kill(bool complete = false);
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenRunner;
    friend class Tween;
    Tweener(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;   // 0 never matches a live tween
};

// Starting and stopping tweens on the live engine.
class Tween {
public:
    Tween() = delete;

    static Tweener Move(Transform* t, const Vector3& to, float seconds);          // world position
    static Tweener MoveLocal(Transform* t, const Vector3& to, float seconds);     // local position
    static Tweener Scale(Transform* t, const Vector3& to, float seconds);         // local scale
    static Tweener Scale(Transform* t, float to, float seconds) { return Scale(t, Vector3(to, to, to), seconds); }
    static Tweener Rotate(Transform* t, const Vector3& eulerTo, float seconds);   // world, the short way
    static Tweener RotateLocal(Transform* t, const Vector3& eulerTo, float seconds);
    // Drives `set` from `from` to `to` (alpha, fill, a camera's field of view, ...). `owner`
    // (a game object or component) sets the lifetime: the tween dies with it.
    static Tweener Float(Object* owner, float from, float to, float seconds, std::function<void(float)> set);

    // Kills every tween on `target`: the tweens of a transform or component, or, for a game
    // object, every tween on it or its components. Answers how many ended.
    static int Kill(Object* target, bool complete = false);
    static void KillAll();
    static bool IsTweening(Object* target);
};

enum class TweenKind : uint8_t { Position, LocalPosition, Scale, Rotation, LocalRotation, Float };

// All tweens of one engine (kept by the AnimSystem service). Records live in a deque so that a
// callback starting new tweens never moves the record being stepped; ended records are reused.
class TweenRunner {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    Tweener Start(TweenKind kind, Object* target, float seconds);
    void Step();   // the tween phase

    int Kill(Object* target, bool complete);
    void KillAll();
    bool IsTweening(Object* target) const;
    size_t activeCount() const { return active_; }

private:
    friend class Tweener;
    friend class Tween;
    struct Record {
        uint32_t generation = 1;
        bool alive = false;
        bool started = false;        // the start value has been read
        bool unscaled = false;
        TweenKind kind = TweenKind::Position;
        Ease ease = Ease::Linear;
        uint32_t deactivations = 0;  // the owner's count when the tween was made
        float delay = 0.0f;
        float duration = 0.0f;
        double elapsed = 0.0;        // seconds on the tween's clock since it was made
        Ref<Object> target;          // the Transform for transform kinds
        Ref<Object> owner;           // the GameObject whose life and activation it follows
        Vector3 from, to;            // positions, scales; Float uses x
        Quaternion rotFrom, rotTo;
        std::function<void(float)> set;
        std::function<void()> onComplete;
    };

    Record* Find(uint32_t slot, uint32_t generation);
    const Record* Find(uint32_t slot, uint32_t generation) const;
    void StepOne(uint32_t slot);
    void Apply(Record& r, float eased, bool atEnd);
    // Ends the tween; with `complete` sets the end value and runs the callback.
    void End(uint32_t slot, bool complete);
    bool Matches(const Record& r, Object* target) const;

    std::deque<Record> pool_;
    std::vector<uint32_t> order_;    // slots in start order, ended ones until the next Step
    std::vector<uint32_t> free_;     // ended slots, reusable
    size_t active_ = 0;
    bool ended_ = false;             // some slot in order_ has ended since the last cleanup
};

}  // namespace rh
