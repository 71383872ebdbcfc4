/*
 * Keeps flat lists of the live animators and particle systems and advances them, then the tweens,
 * once per phase. Each component stores its own slot, which makes removal immediate, and removal
 * leaves a null hole so that a walk in progress keeps its positions. The holes are squeezed out
 * when the phase ends.
 */
#include "engine/anim/AnimSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"

namespace rh {

AnimSystem::AnimSystem() { Engine::Get().AddSystem(this); }

AnimSystem::~AnimSystem() {
    // The engine may already be gone at this point, so it is looked up without assuming it exists.
    if (Engine* e = Engine::Current()) e->RemoveSystem(this);
}

void AnimSystem::Add(Animator* a) {
    if (a->runnerIndex_ >= 0) return;
    a->runnerIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(a);
}

void AnimSystem::Remove(Animator* a) {
    if (a->runnerIndex_ < 0) return;
    animators_[static_cast<size_t>(a->runnerIndex_)] = nullptr;
    a->runnerIndex_ = -1;
    ++animatorHoles_;
}

void AnimSystem::Add(ParticleSystem* p) {
    if (p->runnerIndex_ >= 0) return;
    p->runnerIndex_ = static_cast<int>(particles_.size());
    particles_.push_back(p);
}

void AnimSystem::Remove(ParticleSystem* p) {
    if (p->runnerIndex_ < 0) return;
    particles_[static_cast<size_t>(p->runnerIndex_)] = nullptr;
    p->runnerIndex_ = -1;
    ++particleHoles_;
}

template <class T>
void AnimSystem::Compact(std::vector<T*>& list, size_t& holes) {
    if (holes == 0) return;
    size_t out = 0;
    for (T* x : list)
        if (x) {
            // Slots must follow the move: in [A, null, C], C goes from slot 2 to 1 and the list
            // shrinks to 2.
            x->runnerIndex_ = static_cast<int>(out);
            list[out++] = x;
        }
    list.resize(out);
    holes = 0;
}

void AnimSystem::TweenPhase() {
    if (running_) return;   // a callback ran a frame from inside this phase: leave it to the outer one
    running_ = true;
    // Components made live during the phase (by event handlers or callbacks) start next frame.
    const size_t na = animators_.size();
    // Walks by index because a callback may append to the list and move its storage.
    for (size_t i = 0; i < na; ++i)
        if (Animator* a = animators_[i]) a->Advance(a->frameDelta());
    const size_t np = particles_.size();
    for (size_t i = 0; i < np; ++i)
        if (ParticleSystem* p = particles_[i]) p->Advance(p->frameDelta());
    tweens_.Step();
    Compact(animators_, animatorHoles_);
    Compact(particles_, particleHoles_);
    running_ = false;
}

}  // namespace rh
