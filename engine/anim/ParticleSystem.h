#pragma once
// A particle effect as a record: what a front end needs to draw a simple burst (colour, size,
// count, lifetime) and where in its cycle the effect is. The engine simulates no particles; it
// only keeps the clock, once a frame in the tween phase.
//
// Playing emits `burstCount` particles at the start of each cycle of `duration` seconds; a
// looping system starts a new cycle (and burst) when one ends, a one-shot system stops emitting
// and stays playing until its last particles have lived `startLifetime`. Stop ends emission at
// once (isPlaying turns false) and lets the particles already out live on; Clear removes them.
// Deactivating the object stops and clears it; with `playOnAwake` it plays again each time it
// becomes active and enabled.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace rh {

class ParticleSystem : public Component {
public:
    float duration = 5.0f;          // seconds of one emission cycle, > 0
    bool loop = true;
    bool playOnAwake = true;        // plays whenever it becomes active and enabled
    bool useUnscaledTime = false;   // true: runs on real time, also while the game is paused
    float simulationSpeed = 1.0f;   // multiplies the clock, >= 0
    int burstCount = 30;            // particles per cycle, >= 0
    float startLifetime = 1.0f;     // seconds each particle lives, >= 0
    float startSize = 1.0f;         // world units
    float startSpeed = 5.0f;        // world units per second, away from the emitter
    Color startColor = Color::white();

    // The same on every particle system of this object and its active children when
    // `withChildren` (the usual shape of a composed effect). Play on a playing system does not
    // restart it; on an inactive object nothing happens.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    float time() const { return time_; }               // seconds into the current cycle
    int emissionCount() const { return emissions_; }   // bursts so far; a front end seeds each by it
    float burstAge() const { return burstAge_; }       // seconds since the latest burst
    // Particles out now: the latest burst's until they have lived their life, else 0.
    int particleCount() const { return hasBurst_ && burstAge_ < startLifetime ? burstCount : 0; }

    // Moves the clock on by `seconds` (simulation speed not yet applied); the anim system calls
    // it every frame.
    void Advance(float seconds);
    float frameDelta() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimSystem;
    void PlaySelf();
    void StopSelf() { playing_ = emitting_ = false; }
    void ClearSelf() { hasBurst_ = false; }
    void Emit();

    bool playing_ = false;
    bool emitting_ = false;
    bool hasBurst_ = false;
    float time_ = 0.0f;
    float burstAge_ = 0.0f;
    int emissions_ = 0;
    int runnerIndex_ = -1;   // place in the anim system's list
};

}  // namespace rh
