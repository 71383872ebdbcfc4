/*
 * Keeps the clock of a burst effect without simulating particles. OnEnable registers the component
 * with the anim system, and Advance then ages the latest burst and starts new cycles. Only one
 * burst is tracked, so each Emit replaces the age of the one before.
 */
#include "engine/anim/ParticleSystem.h"

#include <cmath>

#include "engine/anim/AnimSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {
namespace {
constexpr int kMaxCyclesPerFrame = 8;   // a tiny duration must not spin within one frame

template <class F>
void ForEach(ParticleSystem* self, bool withChildren, F&& f) {
    if (!withChildren) {
        f(self);
        return;
    }
    for (ParticleSystem* p : self->GetComponentsInChildren<ParticleSystem>()) f(p);
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    if (!isActiveAndEnabled()) return;
    ForEach(this, withChildren, [](ParticleSystem* p) { p->PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren || !gameObject()->activeInHierarchy()) StopSelf();
    else ForEach(this, true, [](ParticleSystem* p) { p->StopSelf(); });
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren || !gameObject()->activeInHierarchy()) ClearSelf();
    else ForEach(this, true, [](ParticleSystem* p) { p->ClearSelf(); });
}

void ParticleSystem::PlaySelf() {
    // `playing_` outlasts emission until the last particles die, so a Play in that stretch is
    // ignored too.
    if (playing_ || !isActiveAndEnabled()) return;
    playing_ = emitting_ = true;
    time_ = 0.0f;
    Emit();
}

void ParticleSystem::Emit() {
    hasBurst_ = true;
    burstAge_ = 0.0f;
    ++emissions_;
}

float ParticleSystem::frameDelta() const {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    return simulationSpeed > 0.0f ? dt * simulationSpeed : 0.0f;
}

void ParticleSystem::Advance(float seconds) {
    if (!(seconds > 0.0f)) return;
    // The burst ages even after a stop, which lets particles already out run down their lifetime.
    if (hasBurst_) burstAge_ += seconds;
    if (emitting_) {
        time_ += seconds;
        if (time_ >= duration) {
            if (!loop || !(duration > 0.0f)) {
                time_ = duration > 0.0f ? duration : 0.0f;
                emitting_ = false;
            } else {
                // With duration 1 and `time_` at 0.9, a step of 0.3 gives 1.2; one pass leaves 0.2
                // for both clocks.
                for (int n = 0; time_ >= duration && n < kMaxCyclesPerFrame; ++n) {
                    time_ -= duration;
                    Emit();
                    burstAge_ = time_;   // this cycle began `time_` seconds ago
                }
                // Past the cap, whole cycles are dropped without bursts: 3 s at duration 0.25
                // emits eight times, then 1.0 becomes 0.
                if (time_ >= duration) time_ = std::fmod(time_, duration);
            }
        }
    }
    if (playing_ && !emitting_ && particleCount() == 0) playing_ = false;
}

void ParticleSystem::OnEnable() {
    AnimSystem::Get().Add(this);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (AnimSystem* s = AnimSystem::Find()) s->Remove(this);
    StopSelf();
    ClearSelf();
}

}  // namespace rh
