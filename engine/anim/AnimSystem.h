#pragma once
// Runs the timed presentation of one engine in its tween phase (after Update and the coroutines,
// before LateUpdate): first every live Animator, then every live ParticleSystem, then the tweens.
// It is the engine service `Engine::Get().Service<AnimSystem>()`, made on first use; a single
// service for all three so that callbacks run from one of them never register a new system
// while the engine walks its system list.
#include <cstddef>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"

namespace rh {

class Animator;
class ParticleSystem;

class AnimSystem final : public System {
public:
    AnimSystem();
    ~AnimSystem() override;
    AnimSystem(const AnimSystem&) = delete;
    AnimSystem& operator=(const AnimSystem&) = delete;

    static AnimSystem& Get() { return Engine::Get().Service<AnimSystem>(); }
    static AnimSystem* Find() { return Engine::Current() ? Engine::Current()->FindService<AnimSystem>() : nullptr; }

    void TweenPhase() override;

    TweenRunner& tweens() { return tweens_; }
    size_t animatorCount() const { return animators_.size() - animatorHoles_; }
    size_t particleSystemCount() const { return particles_.size() - particleHoles_; }

    // Called by the components as they become live and stop being live.
    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

private:
    template <class T> static void Compact(std::vector<T*>& list, size_t& holes);

    std::vector<Animator*> animators_;         // holes are null while a phase runs
    std::vector<ParticleSystem*> particles_;
    size_t animatorHoles_ = 0;
    size_t particleHoles_ = 0;
    bool running_ = false;
    TweenRunner tweens_;
};

}  // namespace rh
