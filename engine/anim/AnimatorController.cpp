/*
 * Builds the description that animators play: parameters, and layers holding states, events and
 * transitions. Names are resolved to indexes while building, so playback works with numbers, and
 * entries are only ever appended, which keeps those indexes valid. States must therefore be added
 * before the events and transitions that name them, and parameters before the conditions that test
 * them. Mistakes are logged and the chain of calls goes on, with a bad entry skipped, corrected or
 * made impossible to satisfy.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rh {

// The base layer is created here as layer 0, so the first AddLayer call returns 1. A default state
// of -1 means the layer has no states yet.
AnimatorController::AnimatorController(std::string n) : name(std::move(n)) {
    layers_.push_back(AnimatorLayer{"Base Layer", {}, {}, -1});
}

AnimatorController& AnimatorController::AddParameter(AnimatorParameter p) {
    // Duplicates are refused because a lookup by name returns the first match, which would leave
    // the second one unreachable. The position in this list is also the index of the value in each
    // Animator.
    if (FindParameter(p.name) >= 0) {
        Log::Error("animator controller \"{}\": parameter \"{}\" is declared twice; the first one stays", name, p.name);
        return *this;
    }
    parameters_.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string n, float v) {
    return AddParameter({std::move(n), AnimatorParameterType::Float, v, 0, false});
}
AnimatorController& AnimatorController::AddInt(std::string n, int v) {
    return AddParameter({std::move(n), AnimatorParameterType::Int, 0.0f, v, false});
}
AnimatorController& AnimatorController::AddBool(std::string n, bool v) {
    return AddParameter({std::move(n), AnimatorParameterType::Bool, 0.0f, 0, v});
}
AnimatorController& AnimatorController::AddTrigger(std::string n) {
    return AddParameter({std::move(n), AnimatorParameterType::Trigger, 0.0f, 0, false});
}

int AnimatorController::AddLayer(std::string n) {
    layers_.push_back(AnimatorLayer{std::move(n), {}, {}, -1});
    return static_cast<int>(layers_.size()) - 1;
}

bool AnimatorController::ValidLayer(int layer, const char* what) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    Log::Error("animator controller \"{}\": {} names layer {}, which does not exist", name, what, layer);
    return false;
}

AnimatorController& AnimatorController::AddState(std::string n, float lengthSeconds, bool loop, int layer) {
    if (!ValidLayer(layer, "AddState")) return *this;
    if (FindState(layer, n) >= 0) {
        Log::Error("animator controller \"{}\": state \"{}\" is declared twice; the first one stays", name, n);
        return *this;
    }
    // The negated test also catches NaN. Advance divides by the length, so it must be above 0.
    if (!(lengthSeconds > 0.0f)) {
        Log::Error("animator controller \"{}\": state \"{}\" has length {}; it must be above 0 (set to 1 s)", name, n,
                   lengthSeconds);
        lengthSeconds = 1.0f;
    }
    AnimatorLayer& l = layers_[static_cast<size_t>(layer)];
    l.states.push_back(AnimatorState{std::move(n), lengthSeconds, loop, {}});
    // The first state added becomes the layer's default until SetDefaultState picks another.
    if (l.defaultState < 0) l.defaultState = 0;
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view state, int layer) {
    if (!ValidLayer(layer, "SetDefaultState")) return *this;
    int s = FindState(layer, state);
    if (s < 0) {
        Log::Error("animator controller \"{}\": default state \"{}\" does not exist", name, state);
        return *this;
    }
    layers_[static_cast<size_t>(layer)].defaultState = s;
    return *this;
}

AnimatorController& AnimatorController::AddEvent(std::string_view state, float normalizedTime, std::string n, int layer) {
    if (!ValidLayer(layer, "AddEvent")) return *this;
    int s = FindState(layer, state);
    if (s < 0) {
        Log::Error("animator controller \"{}\": event \"{}\" names state \"{}\", which does not exist", name, n, state);
        return *this;
    }
    // Times above 1 are left as they are.
    if (normalizedTime < 0.0f) normalizedTime = 0.0f;
    auto& events = layers_[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].events;
    AnimationEvent e{normalizedTime, std::move(n)};
    // Keeps the events in time order, which is the order FireEvents reports them in. A new event
    // goes after those with an equal time: adding 0.5 to 0.2, 0.5, 0.8 puts it third, so ties fire
    // in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), e.normalizedTime,
                               [](float t, const AnimationEvent& x) { return t < x.normalizedTime; });
    events.insert(at, std::move(e));
    return *this;
}

AnimatorTransitionBuilder AnimatorController::AddTransition(std::string_view from, std::string_view to, int layer) {
    // A builder without a controller ignores every later call, so a chained condition or exit time
    // does no harm after an error.
    if (!ValidLayer(layer, "AddTransition")) return {nullptr, 0, 0};
    int f = from == kAnyState ? -1 : FindState(layer, from);
    int t = FindState(layer, to);
    // Index -1 stands both for any state and for a name not found, so the name itself has to tell
    // the two apart.
    if ((f < 0 && from != kAnyState) || t < 0) {
        Log::Error("animator controller \"{}\": transition \"{}\" -> \"{}\" names a state that does not exist", name,
                   from, to);
        return {nullptr, 0, 0};
    }
    auto& list = layers_[static_cast<size_t>(layer)].transitions;
    // Starts with no conditions and no exit time, so left like this it is taken on the first
    // advance that considers it. Position in the list is priority, since Advance takes the first
    // match.
    list.push_back(AnimatorTransition{f, t, {}, false, 1.0f, false});
    // The builder gets an index, not a pointer, because a later AddTransition may move the list.
    // It does point at the controller, so it must not outlive it.
    return {this, layer, static_cast<int>(list.size()) - 1};
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view state) const {
    // A bad layer is answered quietly with -1; Animator's Play and HasState pass on their caller's
    // layer unchecked and rely on this.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// ---- transitions ----

AnimatorTransition* AnimatorTransitionBuilder::Get() {
    if (!c_) return nullptr;
    return &c_->layers_[static_cast<size_t>(layer_)].transitions[static_cast<size_t>(index_)];
}

AnimatorTransitionBuilder& AnimatorTransitionBuilder::Add(AnimatorConditionMode mode, std::string_view n, float threshold) {
    AnimatorTransition* t = Get();
    if (!t) return *this;
    int p = c_->FindParameter(n);
    if (p < 0) {
        Log::Error("animator controller \"{}\": a transition tests parameter \"{}\", which is not declared; "
                   "the condition never holds",
                   c_->name, n);
        // Keep the transition but make it unreachable rather than firing without its condition.
        t->conditions.push_back({AnimatorConditionMode::If, -1, 0.0f});
        return *this;
    }
    using T = AnimatorParameterType;
    using M = AnimatorConditionMode;
    T type = c_->parameters_[static_cast<size_t>(p)].type;
    bool fits = false;
    // Each test suits certain types: IfNot is refused for triggers, and equality for floats.
    switch (mode) {
        case M::If: fits = type == T::Bool || type == T::Trigger; break;
        case M::IfNot: fits = type == T::Bool; break;
        case M::Equals:
        case M::NotEqual: fits = type == T::Int; break;
        case M::Greater:
        case M::Less: fits = type == T::Int || type == T::Float; break;
    }
    if (!fits) {
        Log::Error("animator controller \"{}\": parameter \"{}\" cannot be tested that way (wrong type); "
                   "the condition never holds",
                   c_->name, n);
        // The condition is still added, but with index -1, so ConditionsHold fails and the
        // transition cannot fire without the test it was meant to have.
        p = -1;
    }
    t->conditions.push_back({mode, p, threshold});
    return *this;
}

AnimatorTransitionBuilder& AnimatorTransitionBuilder::If(std::string_view n) { return Add(AnimatorConditionMode::If, n, 0); }
AnimatorTransitionBuilder& AnimatorTransitionBuilder::IfNot(std::string_view n) { return Add(AnimatorConditionMode::IfNot, n, 0); }
// The value travels as a float and is cast back when tested; whole numbers up to 16777216 in size
// survive this exactly.
AnimatorTransitionBuilder& AnimatorTransitionBuilder::Equals(std::string_view n, int v) {
    return Add(AnimatorConditionMode::Equals, n, static_cast<float>(v));
}
AnimatorTransitionBuilder& AnimatorTransitionBuilder::NotEqual(std::string_view n, int v) {
    return Add(AnimatorConditionMode::NotEqual, n, static_cast<float>(v));
}
AnimatorTransitionBuilder& AnimatorTransitionBuilder::Greater(std::string_view n, float v) {
    return Add(AnimatorConditionMode::Greater, n, v);
}
AnimatorTransitionBuilder& AnimatorTransitionBuilder::Less(std::string_view n, float v) {
    return Add(AnimatorConditionMode::Less, n, v);
}

// Values above 1 count whole passes: 2.5 on a looping state waits for two and a half. Negative
// values become 0.
AnimatorTransitionBuilder& AnimatorTransitionBuilder::ExitTime(float normalizedTime) {
    if (AnimatorTransition* t = Get()) {
        t->hasExitTime = true;
        t->exitTime = normalizedTime < 0.0f ? 0.0f : normalizedTime;
    }
    return *this;
}

// Matters for any-state transitions, which otherwise skip a target that is already playing.
AnimatorTransitionBuilder& AnimatorTransitionBuilder::ToSelf() {
    if (AnimatorTransition* t = Get()) t->canTransitionToSelf = true;
    return *this;
}

}  // namespace rh
