/*
 * Moves transforms and plain numbers towards an end value over time. Starting a tween fills a
 * pooled record and returns a handle of slot and generation, through which options are set later.
 * Step visits the records in starting order, and each one waits out its delay, reads its start
 * value, then applies the eased value until End closes it. Ended records stay in the pool until
 * the cleanup at the end of Step, and only then can their slots be used again.
 */
#include "engine/anim/Tween.h"

#include <algorithm>

#include "engine/anim/AnimSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {
namespace {
// Absorbs float rounding of the frame times: 30 frames of 1/60 s finish a 0.5 s tween.
constexpr double kEndSlack = 1e-6;

// Handle calls and kills do nothing when there is no anim system, whereas starting a tween goes
// through Get.
TweenRunner* Runner() {
    AnimSystem* s = AnimSystem::Find();
    return s ? &s->tweens() : nullptr;
}

// The tween's object still exists, has not been deactivated since the tween began, and is active.
bool OwnerLive(const Ref<Object>& ownerRef, uint32_t deactivations) {
    auto* owner = static_cast<GameObject*>(ownerRef.get());
    return owner && !owner->destroyed() && owner->deactivationCount() == deactivations && owner->activeInHierarchy();
}

// A component is represented by its game object, whose activity decides whether the tween lives.
// Null or any other kind of object gives null, which Start refuses.
GameObject* OwnerOf(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}
}  // namespace

// ---- handles ----

Tweener& Tweener::SetEase(Ease ease) {
    if (TweenRunner* r = Runner())
        if (auto* rec = r->Find(slot_, generation_)) rec->ease = ease;
    return *this;
}

Tweener& Tweener::SetDelay(float seconds) {
    // The delay is subtracted from the time elapsed since the start, so changing it midway shifts
    // the tween: at 0.3 s elapsed, a delay of 0.2 leaves 0.1 s of run.
    if (TweenRunner* r = Runner())
        if (auto* rec = r->Find(slot_, generation_)) rec->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tweener& Tweener::SetUnscaled(bool unscaled) {
    if (TweenRunner* r = Runner())
        if (auto* rec = r->Find(slot_, generation_)) rec->unscaled = unscaled;
    return *this;
}

Tweener& Tweener::OnComplete(std::function<void()> callback) {
    if (TweenRunner* r = Runner())
        if (auto* rec = r->Find(slot_, generation_)) rec->onComplete = std::move(callback);
    return *this;
}

void Tweener::Kill(bool complete) {
    // End takes a bare slot, so the generation is checked first; otherwise an old handle could end
    // a later tween in the same slot.
    if (TweenRunner* r = Runner())
        if (r->Find(slot_, generation_)) r->End(slot_, complete);
}

bool Tweener::IsActive() const {
    TweenRunner* r = Runner();
    const auto* rec = r ? r->Find(slot_, generation_) : nullptr;
    // A record can still be marked alive after its object was deactivated, until the next step
    // ends it, so the owner is checked here as well.
    return rec && rec->target && OwnerLive(rec->owner, rec->deactivations);
}

// ---- starting ----

static Tweener StartTransform(TweenKind kind, Transform* t, float seconds) {
    if (!t) {
        Log::Error("Tween: no transform given; nothing is tweened");
        return {};
    }
    return AnimSystem::Get().tweens().Start(kind, t, seconds);
}

Tweener Tween::Move(Transform* t, const Vector3& to, float seconds) {
    Tweener h = StartTransform(TweenKind::Position, t, seconds);
    // Only the end is stored now. The start is read when the delay is over, so movement during the
    // delay is taken into account.
    if (auto* r = AnimSystem::Get().tweens().Find(h.slot_, h.generation_)) r->to = to;
    return h;
}

Tweener Tween::MoveLocal(Transform* t, const Vector3& to, float seconds) {
    Tweener h = StartTransform(TweenKind::LocalPosition, t, seconds);
    if (auto* r = AnimSystem::Get().tweens().Find(h.slot_, h.generation_)) r->to = to;
    return h;
}

Tweener Tween::Scale(Transform* t, const Vector3& to, float seconds) {
    Tweener h = StartTransform(TweenKind::Scale, t, seconds);
    if (auto* r = AnimSystem::Get().tweens().Find(h.slot_, h.generation_)) r->to = to;
    return h;
}

Tweener Tween::Rotate(Transform* t, const Vector3& eulerTo, float seconds) {
    Tweener h = StartTransform(TweenKind::Rotation, t, seconds);
    if (auto* r = AnimSystem::Get().tweens().Find(h.slot_, h.generation_)) r->rotTo = Quaternion::Euler(eulerTo);
    return h;
}

Tweener Tween::RotateLocal(Transform* t, const Vector3& eulerTo, float seconds) {
    Tweener h = StartTransform(TweenKind::LocalRotation, t, seconds);
    if (auto* r = AnimSystem::Get().tweens().Find(h.slot_, h.generation_)) r->rotTo = Quaternion::Euler(eulerTo);
    return h;
}

Tweener Tween::Float(Object* owner, float from, float to, float seconds, std::function<void(float)> set) {
    if (!owner || !set) {
        Log::Error("Tween::Float: needs an owner object and a setter; nothing is tweened");
        return {};
    }
    TweenRunner& runner = AnimSystem::Get().tweens();
    Tweener h = runner.Start(TweenKind::Float, owner, seconds);
    if (auto* r = runner.Find(h.slot_, h.generation_)) {
        // A Float tween keeps its two numbers in the x components, where Apply reads them.
        r->from.x = from;
        r->to.x = to;
        r->started = true;   // the start value is given, not read
        r->set = std::move(set);
    }
    return h;
}

int Tween::Kill(Object* target, bool complete) {
    TweenRunner* r = Runner();
    return r ? r->Kill(target, complete) : 0;
}

void Tween::KillAll() {
    if (TweenRunner* r = Runner()) r->KillAll();
}

bool Tween::IsTweening(Object* target) {
    TweenRunner* r = Runner();
    return r && r->IsTweening(target);
}

// ---- the runner ----

Tweener TweenRunner::Start(TweenKind kind, Object* target, float seconds) {
    GameObject* owner = OwnerOf(target);
    if (!owner || !owner->activeInHierarchy() || owner->destroyed()) {
        Log::Warning("Tween: \"{}\" is inactive or destroyed; the tween is not started",
                     owner ? owner->name : std::string("?"));
        return {};
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
    }
    Record& r = pool_[slot];
    // The generation survives the reset so that old handles stay invalid: if slot 3 ended at
    // generation 5, its next tween has 6 and a handle with 5 finds nothing.
    const uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.alive = true;
    r.kind = kind;
    r.duration = seconds > 0.0f ? seconds : 0.0f;
    r.target = Ref<Object>(target);
    r.owner = Ref<Object>(owner);
    // Catches an object switched off and on again between two steps: it is active, but its count
    // has gone from, say, 4 to 5, so the tween ends.
    r.deactivations = owner->deactivationCount();
    order_.push_back(slot);
    ++active_;
    return Tweener(slot, generation);
}

TweenRunner::Record* TweenRunner::Find(uint32_t slot, uint32_t generation) {
    if (slot >= pool_.size()) return nullptr;
    Record& r = pool_[slot];
    return r.alive && r.generation == generation ? &r : nullptr;
}

const TweenRunner::Record* TweenRunner::Find(uint32_t slot, uint32_t generation) const {
    if (slot >= pool_.size()) return nullptr;
    const Record& r = pool_[slot];
    return r.alive && r.generation == generation ? &r : nullptr;
}

void TweenRunner::Apply(Record& r, float eased, bool atEnd) {
    if (r.kind == TweenKind::Float) {
        r.set(atEnd ? r.to.x : r.from.x + (r.to.x - r.from.x) * eased);
        return;
    }
    // The cast holds because kinds other than Float are started only through StartTransform, with
    // a Transform as target.
    auto* t = static_cast<Transform*>(r.target.get());
    switch (r.kind) {
        case TweenKind::Position: t->SetPosition(atEnd ? r.to : Vector3::LerpUnclamped(r.from, r.to, eased)); break;
        case TweenKind::LocalPosition:
            t->SetLocalPosition(atEnd ? r.to : Vector3::LerpUnclamped(r.from, r.to, eased));
            break;
        case TweenKind::Scale: t->SetLocalScale(atEnd ? r.to : Vector3::LerpUnclamped(r.from, r.to, eased)); break;
        case TweenKind::Rotation:
            t->SetRotation(atEnd ? r.rotTo : Quaternion::SlerpUnclamped(r.rotFrom, r.rotTo, eased));
            break;
        case TweenKind::LocalRotation:
            t->SetLocalRotation(atEnd ? r.rotTo : Quaternion::SlerpUnclamped(r.rotFrom, r.rotTo, eased));
            break;
        case TweenKind::Float: break;
    }
}

static void ReadStart(TweenKind kind, Transform* t, Vector3& from, Quaternion& rotFrom) {
    switch (kind) {
        case TweenKind::Position: from = t->position(); break;
        case TweenKind::LocalPosition: from = t->localPosition(); break;
        case TweenKind::Scale: from = t->localScale(); break;
        case TweenKind::Rotation: rotFrom = t->rotation(); break;
        case TweenKind::LocalRotation: rotFrom = t->localRotation(); break;
        case TweenKind::Float: break;
    }
}

void TweenRunner::End(uint32_t slot, bool complete) {
    Record& r = pool_[slot];
    if (!r.alive) return;
    // A tween whose object went away or was deactivated has died already: it completes nothing.
    if (!r.target || !OwnerLive(r.owner, r.deactivations)) complete = false;
    if (complete) {
        if (!r.started) ReadStart(r.kind, static_cast<Transform*>(r.target.get()), r.from, r.rotFrom);
        Apply(r, 1.0f, true);
    }
    // The record stays put until the next cleanup, so a setter or callback of it that is on the
    // call stack right now is never destroyed under its feet.
    r.alive = false;
    // Handles go stale before the callback runs, so a callback that uses its own tween's handle
    // finds no record.
    ++r.generation;
    if (r.generation == 0) r.generation = 1;
    --active_;
    ended_ = true;
    // The callback comes last, when the bookkeeping is finished, because it may start or kill
    // tweens itself. It runs from a local, so it does not depend on the record.
    if (complete && r.onComplete) {
        std::function<void()> callback = std::move(r.onComplete);
        r.onComplete = nullptr;
        callback();
    }
}

void TweenRunner::StepOne(uint32_t slot) {
    Record& r = pool_[slot];
    if (!r.target || !OwnerLive(r.owner, r.deactivations)) {
        End(slot, false);
        return;
    }
    r.elapsed += r.unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    // Time beyond the delay counts towards the tween: a delay of 0.5 with 0.6 elapsed gives a run
    // of 0.1.
    const double run = r.elapsed - r.delay;
    if (run + kEndSlack < 0.0) return;
    if (!r.started) {
        ReadStart(r.kind, static_cast<Transform*>(r.target.get()), r.from, r.rotFrom);
        r.started = true;
    }
    // A duration of 0 always ends here, so the division below never has a zero divisor.
    if (run + kEndSlack >= r.duration) {
        End(slot, true);
        return;
    }
    Apply(r, Evaluate(r.ease, static_cast<float>(run / r.duration)), false);
}

void TweenRunner::Step() {
    const size_t n = order_.size();   // tweens started by callbacks below wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        uint32_t slot = order_[i];
        // A callback earlier in this loop may have ended this one already.
        if (pool_[slot].alive) StepOne(slot);
    }
    if (!ended_) return;
    ended_ = false;
    // Closes the gaps while keeping the order: 4, 7, 2 with 7 ended becomes 4, 2. A slot is freed
    // only as it leaves `order_`, so it is never listed twice.
    size_t out = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        uint32_t slot = order_[i];
        Record& r = pool_[slot];
        if (r.alive) {
            order_[out++] = slot;
        } else {
            r.set = nullptr;
            r.onComplete = nullptr;
            r.target.reset();
            r.owner.reset();
            free_.push_back(slot);
        }
    }
    order_.resize(out);
}

bool TweenRunner::Matches(const Record& r, Object* target) const {
    if (!r.alive || !target) return false;
    Object* t = r.target.get();
    // Passing a game object matches the tweens of its components too; passing a component matches
    // just the tweens started on it.
    return t == target || r.owner.get() == target;
}

int TweenRunner::Kill(Object* target, bool complete) {
    int ended = 0;
    const size_t n = order_.size();   // tweens that completion callbacks start live on
    for (size_t i = 0; i < n; ++i) {
        uint32_t slot = order_[i];
        if (!Matches(pool_[slot], target)) continue;
        End(slot, complete);
        // Tweens whose object has been deactivated count as well, although End completes nothing
        // for them.
        ++ended;
    }
    return ended;
}

void TweenRunner::KillAll() {
    const size_t n = order_.size();
    // End returns at once for records already ended, so no check is needed, and no completion
    // callback runs.
    for (size_t i = 0; i < n; ++i) End(order_[i], false);
}

bool TweenRunner::IsTweening(Object* target) const {
    for (uint32_t slot : order_) {
        const Record& r = pool_[slot];
        if (Matches(r, target) && r.target && OwnerLive(r.owner, r.deactivations)) return true;
    }
    return false;
}

}  // namespace rh
