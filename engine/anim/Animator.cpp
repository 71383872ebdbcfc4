/*
 * Plays a controller's states, with the shared controller holding the description and each
 * Animator holding its own values and layer positions. Binding sizes those arrays to match the
 * controller, so one index serves both sides. Every frame, Advance moves each layer's clock,
 * reports the events passed, and then looks for a transition whose exit time and conditions agree.
 * Every change of state goes through Enter, which stamps the layer with a new serial. That stamp
 * is how the playback code notices that an event handler has changed the state under it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {
namespace {
// A state far shorter than a frame must not report the same event without end in one frame.
constexpr int kMaxPassesPerFrame = 8;
}  // namespace

// The full path is compared piece by piece, without building a string: "Base Layer.idle" must be
// 10 + 1 + 4 = 15 characters long. Checking the length first keeps the index of the dot in range.
// With no current state, nothing matches, not even an empty `n`.
bool AnimatorStateInfo::IsName(std::string_view n) const {
    if (name.empty()) return false;
    if (n == name) return true;
    return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
           n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
}

// At 2.25 a looping state gives 0.25 and any other gives 1. A looping state at exactly 1.0 is back
// at 0.
float AnimatorStateInfo::clipPosition() const {
    if (loop) return normalizedTime - std::floor(normalizedTime);
    return std::clamp(normalizedTime, 0.0f, 1.0f);
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) { Bind(); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // A name missing from the old controller deserves a fresh warning if the new one lacks it too.
    // Event handlers, by contrast, stay registered across the switch.
    reported_.clear();
    Bind();
}

// The arrays get their sizes here, so a controller's parameters and layers must all be declared
// before it is bound. Without a controller both stay empty and layerCount() is 0. The entry
// counter is not reset, so serials taken before a rebind do not match afterwards.
void Animator::Bind() {
    values_.clear();
    layers_.clear();
    if (!controller_) return;
    values_.resize(controller_->parameters().size());
    layers_.resize(controller_->layers().size());
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    if (!controller_) return;
    const auto& params = controller_->parameters();
    for (size_t i = 0; i < params.size(); ++i) {
        values_[i].f = params[i].defaultFloat;
        values_[i].i = params[i].defaultInt;
        // The type test makes triggers start cleared whatever their default says.
        values_[i].b = params[i].type == AnimatorParameterType::Bool && params[i].defaultBool;
    }
    const auto& layers = controller_->layers();
    // A layer without states has default -1, which Enter turns into an idle layer that Advance
    // skips.
    for (size_t l = 0; l < layers.size(); ++l) Enter(static_cast<int>(l), layers[l].defaultState, 0.0f);
}

void Animator::OnEnable() { AnimSystem::Get().Add(this); }

void Animator::OnDisable() {
    // Find, unlike Get, does not create the service, so disabling during shutdown cannot bring it
    // back to life.
    if (AnimSystem* s = AnimSystem::Find()) s->Remove(this);
    if (!keepStateOnDisable) ResetToDefaults();
}

// ---- parameters ----

int Animator::Param(std::string_view n, const char* what) const {
    int p = controller_ ? controller_->FindParameter(n) : -1;
    if (p >= 0) return p;
    if (std::find(reported_.begin(), reported_.end(), n) == reported_.end()) {
        reported_.emplace_back(n);
        Log::Warning("{}: the animator on \"{}\" has no parameter \"{}\" (controller \"{}\")", what,
                     gameObject() ? gameObject()->name : std::string(), n,
                     controller_ ? controller_->name : std::string("none"));
    }
    return -1;
}

// The setters write the field of their own kind without checking the declared type. SetFloat on an
// Int parameter fills `f`, while conditions on an Int read `i`, so use the setter that fits the
// declaration.
void Animator::SetBool(std::string_view n, bool v) {
    if (int p = Param(n, "SetBool"); p >= 0) values_[static_cast<size_t>(p)].b = v;
}
bool Animator::GetBool(std::string_view n) const {
    int p = Param(n, "GetBool");
    return p >= 0 && values_[static_cast<size_t>(p)].b;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (int p = Param(n, "SetInteger"); p >= 0) values_[static_cast<size_t>(p)].i = v;
}
int Animator::GetInteger(std::string_view n) const {
    int p = Param(n, "GetInteger");
    return p >= 0 ? values_[static_cast<size_t>(p)].i : 0;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (int p = Param(n, "SetFloat"); p >= 0) values_[static_cast<size_t>(p)].f = v;
}
float Animator::GetFloat(std::string_view n) const {
    int p = Param(n, "GetFloat");
    return p >= 0 ? values_[static_cast<size_t>(p)].f : 0.0f;
}
void Animator::SetTrigger(std::string_view n) {
    if (int p = Param(n, "SetTrigger"); p >= 0) values_[static_cast<size_t>(p)].b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int p = Param(n, "ResetTrigger"); p >= 0) values_[static_cast<size_t>(p)].b = false;
}

// ---- states ----

void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    ls.state = state;
    ls.fresh = true;
    // Re-entering the same state also gets a new serial, so a handler that restarts the current
    // state is still noticed.
    ls.serial = ++entries_;
    if (state < 0) {
        ls.time = 0.0;
        ls.normalized = 0.0f;
        return;
    }
    const AnimatorState& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    ls.normalized = normalizedTime;
    // Seconds and normalized time must agree, because Advance derives the second from the first.
    // Entering a 2 s state at 0.25 starts its clock at 0.5 s.
    ls.time = static_cast<double>(normalizedTime) * s.length;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // Negative, infinite and NaN starts become 0. Values above 1 are kept and count as passes
    // already played.
    if (!std::isfinite(normalizedTime) || normalizedTime < 0.0f) normalizedTime = 0.0f;
    int found = -1;
    if (controller_) {
        if (layer < 0) {
            // `layer` is changed only on a match, so after a failed search it is still negative
            // and the warning names no layer.
            for (int l = 0; l < layerCount() && found < 0; ++l)
                if (controller_->FindState(l, state) >= 0) layer = l, found = controller_->FindState(l, state);
        } else {
            found = controller_->FindState(layer, state);
        }
    }
    if (found < 0) {
        Log::Warning("Play: the animator on \"{}\" has no state \"{}\"{} (controller \"{}\")",
                     gameObject() ? gameObject()->name : std::string(), state,
                     layer >= 0 ? fmt::format(" in layer {}", layer) : std::string(),
                     controller_ ? controller_->name : std::string("none"));
        return;
    }
    Enter(layer, found, normalizedTime);
}

// The names in the result are views into the controller's strings, so use them while that
// controller is alive. A bad layer gives an empty result; a layer with no state gives just its
// layer name.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= layerCount()) return info;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    const AnimatorLayer& cl = controller_->layers()[static_cast<size_t>(layer)];
    info.layerName = cl.name;
    if (ls.state < 0) return info;
    const AnimatorState& s = cl.states[static_cast<size_t>(ls.state)];
    info.name = s.name;
    info.normalizedTime = ls.normalized;
    info.length = s.length;
    info.loop = s.loop;
    return info;
}

bool Animator::HasState(int layer, std::string_view state) const {
    return controller_ && controller_->FindState(layer, state) >= 0;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

float Animator::timeInState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return static_cast<float>(layers_[static_cast<size_t>(layer)].time);
}

void Animator::OnEvent(std::string_view event, Component* owner, std::function<void()> handler) {
    // Each handler is held by a shared pointer so that FireEvents can keep it alive while the list
    // grows.
    handlers_.push_back(std::make_shared<Handler>(Handler{std::string(event), Ref<Component>(owner), std::move(handler)}));
}

// ---- playback ----

float Animator::frameDelta() const {
    float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // A NaN speed fails this test too and counts as 0.
    return speed > 0.0f ? dt * speed : 0.0f;
}

// All conditions must hold, so an empty list passes and leaves the decision to the exit time
// alone. Parameter -1 marks a condition the builder refused, which blocks the whole transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameter < 0) return false;
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        bool isInt = controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
            case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
            case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
            case AnimatorConditionMode::Less: ok = number < c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, float from, float to,
                               bool inclusiveStart) const {
    if (!t.hasExitTime) return true;
    // Here the exit time stays reached once passed, so the conditions may come true later and
    // still take the transition. In the looping case below, a missed moment means waiting for the
    // next pass.
    if (!s.loop || t.exitTime >= 1.0f) return to >= t.exitTime;
    // Once per pass: the frame in which playback passes n + exitTime for a whole n >= 0.
    const float a = from - t.exitTime, b = to - t.exitTime;
    if (b < 0.0f) return false;
    // With exit time 0.75, a frame from 1.6 to 1.8 gives a = 0.85 and b = 1.05; the floors are 0
    // and 1, so it is reached. From 1.8 to 1.9 both floors are 1, so it is not. The inclusive form
    // also accepts a state entered exactly at 0.75, where a is 0.
    return inclusiveStart ? std::ceil(a) <= std::floor(b) : std::floor(b) > std::floor(a);
}

bool Animator::FireEvents(int layer, float from, float to, bool inclusiveStart) {
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    const AnimatorState& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    if (s.events.empty() || handlers_.empty()) return true;
    const uint32_t serial = ls.serial;
    Ref<Animator> self(this);
    // Starts one pass early because an event at 1.0 belongs to the pass before the one that `from`
    // has just begun.
    int firstPass = s.loop ? static_cast<int>(std::floor(from)) - 1 : 0;
    int lastPass = s.loop ? static_cast<int>(std::floor(to)) : 0;
    if (firstPass < 0) firstPass = 0;
    // Going from 0 to 20 in one frame leaves passes 12 to 20; events of the earlier passes are
    // dropped.
    if (lastPass - firstPass > kMaxPassesPerFrame) firstPass = lastPass - kMaxPassesPerFrame;
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : s.events) {
            float at = static_cast<float>(pass) + e.normalizedTime;
            // The start is excluded after the first frame, so an event exactly on a frame boundary
            // is reported once, by the frame that ends there. A fresh entry includes it, so that
            // events at 0 fire.
            bool after = inclusiveStart ? at >= from : at > from;
            if (!after || at > to) continue;
            // Handlers may add handlers: walk a snapshot of the count, keep each one alive.
            const size_t n = handlers_.size();
            for (size_t h = 0; h < n; ++h) {
                std::shared_ptr<Handler> handler = handlers_[h];
                if (handler->event != e.name || !handler->owner) continue;
                handler->fn();
                // The order matters: the handler may have destroyed this animator, so `self` is
                // tested before any member is touched, and the layer count before the layer is
                // indexed.
                if (!self || !isActiveAndEnabled() || layers_.size() <= static_cast<size_t>(layer) ||
                    layers_[static_cast<size_t>(layer)].serial != serial)
                    return false;
            }
        }
    }
    return true;
}

void Animator::Advance(float seconds) {
    // Written as a negated test so that NaN is turned away as well.
    if (!controller_ || !(seconds > 0.0f)) return;
    Ref<Animator> self(this);
    // Handlers may switch controllers: keep this one alive while its layers are walked.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const auto& cl = keep->layers();
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        if (ls.state < 0) continue;
        const int layer = static_cast<int>(l);
        const AnimatorState* s = &cl[l].states[static_cast<size_t>(ls.state)];
        const float from = ls.normalized;
        const bool fresh = ls.fresh;
        ls.time += seconds;
        ls.normalized = static_cast<float>(ls.time / s->length);
        // Cleared before the handlers run, because one of them may enter a state and set it again;
        // the old value is already saved in `fresh`.
        ls.fresh = false;
        const float to = ls.normalized;
        if (!FireEvents(layer, from, to, fresh)) {
            // If the animator is gone, stopped or on another controller, the remaining layers must
            // not be walked. Otherwise just this layer is done for the frame.
            if (!self || !isActiveAndEnabled() || controller_ != keep) return;
            continue;   // a handler chose another state: that is this frame's change
        }

        const AnimatorTransition* chosen = nullptr;
        for (int pass = 0; pass < 2 && !chosen; ++pass) {
            for (const AnimatorTransition& t : cl[l].transitions) {
                bool any = t.from < 0;
                if (pass == 0 ? !any : t.from != ls.state) continue;
                // Without this, an any-state transition whose conditions stay true would restart
                // its own target every frame. A transition declared from a state to itself is not
                // held back.
                if (any && t.to == ls.state && !t.canTransitionToSelf) continue;
                if (ExitTimeReached(t, *s, from, to, fresh) && ConditionsHold(t)) {
                    chosen = &t;
                    break;
                }
            }
        }
        if (!chosen) continue;
        // Triggers are cleared for the chosen transition alone. Layers run in order, so a trigger
        // used by layer 0 is already clear when layer 1 tests it. The indexes are valid because
        // ConditionsHold rejects -1.
        for (const AnimatorCondition& c : chosen->conditions)
            if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(c.parameter)].b = false;
        // Time beyond the exit point is not carried over: the new state starts at 0 and begins to
        // advance on the next call.
        Enter(layer, chosen->to, 0.0f);
    }
}

}  // namespace rh
