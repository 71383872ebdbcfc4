#pragma once
// Plays an AnimatorController: keeps this instance's parameter values and, per layer, the current
// state and how far into it playback is. The engine advances every live Animator once a frame in
// the tween phase (after Update and the coroutines, before LateUpdate); front ends draw the pose
// from GetCurrentAnimatorStateInfo, and tests read it.
//
// Per layer and frame: time advances by the frame time x `speed`; the events passed meanwhile are
// reported; then at most one transition is taken (any-state transitions first, then the current
// state's, in the order they were added). A transition consumes the triggers it tested. A trigger
// that no transition uses stays set until one does or ResetTrigger clears it. While the frame
// time is 0 (paused game, `speed` 0) nothing advances and no transition is taken.
//
// Deactivating the object (or disabling the Animator) resets it: default states, default
// parameter values, triggers cleared. Set `keepStateOnDisable` to keep them instead.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace rh {

enum class AnimatorUpdateMode : uint8_t {
    Normal,          // scaled game time: freezes while Time::timeScale is 0
    UnscaledTime,    // real time: keeps playing while the game is paused
};

struct AnimatorStateInfo {
    std::string_view name;        // the state's name; empty when nothing plays (no controller)
    std::string_view layerName;
    float normalizedTime = 0.0f;  // passes completed + fraction of the current one; grows past 1
    float length = 0.0f;          // seconds of one pass
    bool loop = false;

    // True for "idle" and for the full path "Base Layer.idle".
    bool IsName(std::string_view n) const;
    // Where the pose is within the clip, 0..1: wraps for a looping state, holds at 1 otherwise.
    float clipPosition() const;
};

class Animator : public Component {
public:
    float speed = 1.0f;          // playback rate; 1 = as authored, 0 freezes; negative counts as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

    // Switching controllers starts every layer afresh at its default state with default values.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters. A name the controller lacks is reported once per name and then ignored
    // (reads answer false / 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;   // a trigger reads as whether it is set
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Jumps to `state` at `normalizedTime` (0 = its start), at once. Layer -1 means the first
    // layer that has such a state. An unknown state is reported and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool HasState(int layer, std::string_view state) const;
    int layerCount() const;
    float timeInState(int layer = 0) const;   // seconds of this animator's clock since entering

    // Calls `handler` whenever playback passes an event of that name, while `owner` exists.
    // Handlers may change or destroy anything, this animator included.
    void OnEvent(std::string_view event, Component* owner, std::function<void()> handler);

    // Advances by `seconds` of this animator's own clock (speed already applied). The anim
    // system calls it every frame; tests may call it directly.
    void Advance(float seconds);
    float frameDelta() const;   // this frame's time for this animator: mode and speed applied

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimSystem;
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;   // Bool value, or Trigger set
    };
    struct LayerState {
        int state = -1;
        double time = 0.0;          // seconds in state
        float normalized = 0.0f;
        bool fresh = true;          // entered and not yet advanced: events at the entry point fire
        uint32_t serial = 0;        // which entry this is (handlers may change the state)
    };
    struct Handler {
        std::string event;
        Ref<Component> owner;
        std::function<void()> fn;
    };

    void Bind();
    void ResetToDefaults();
    int Param(std::string_view name, const char* what) const;
    void Enter(int layer, int state, float normalizedTime);
    // Reports the events passed between `from` and `to` (normalized); false when a handler
    // changed this layer's state or made this animator stop.
    bool FireEvents(int layer, float from, float to, bool inclusiveStart);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, float from, float to,
                         bool inclusiveStart) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    std::vector<std::shared_ptr<Handler>> handlers_;
    mutable std::vector<std::string> reported_;   // unknown parameter names already logged
    uint32_t entries_ = 0;                        // state entries so far; never repeats a serial
    int runnerIndex_ = -1;                        // place in the anim system's list
};

}  // namespace rh
