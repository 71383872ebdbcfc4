#pragma once
// The description of an animation state machine, built once by content code and shared by every
// Animator that plays it (std::shared_ptr<const AnimatorController>). It names the parameters,
// and per layer the states (a clip length and a loop flag each), the transitions between them
// and the default state. Front ends draw poses from the state an Animator reports; the
// controller carries no curves.
//
//     auto hero = std::make_shared<AnimatorController>("hero");
//     hero->AddBool("attack").AddBool("dead");
//     hero->AddState("idle", 1.0f, true);              // the first state is the default
//     hero->AddState("attack", 0.5f, true).AddState("die", 1.2f, false);
//     hero->AddTransition("idle", "attack").If("attack");
//     hero->AddTransition("attack", "idle").IfNot("attack");
//     hero->AddTransition(AnimatorController::kAnyState, "die").If("dead");
//
// Building mistakes (a state or parameter that does not exist, a duplicate name) are logged as
// errors naming the controller; the faulty piece is left out so the rest still works.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;   // Bool only; a trigger always starts unset
};

enum class AnimatorConditionMode : uint8_t {
    If,         // a trigger is set, or a bool is true
    IfNot,      // a bool is false
    Equals,     // an int equals `threshold`
    NotEqual,   // an int differs from `threshold`
    Greater,    // an int or float is above `threshold`
    Less,       // an int or float is below `threshold`
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;      // index into AnimatorController::parameters()
    float threshold = 0.0f;
};

// A named moment of a state: reported to the Animator's handlers when playback passes
// `normalizedTime` (0 = entering the state, 1 = the end of the first pass; a looping state
// reports it again on every pass).
struct AnimationEvent {
    float normalizedTime = 0.0f;
    std::string name;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;     // seconds of one pass at speed 1, > 0
    bool loop = false;
    std::vector<AnimationEvent> events;   // sorted by normalizedTime
};

struct AnimatorTransition {
    int from = -1;           // state index; -1: from any state
    int to = 0;              // state index
    std::vector<AnimatorCondition> conditions;   // all must hold
    bool hasExitTime = false;
    // Normalized time from which the transition may fire. Below 1 on a looping state it is
    // checked once per pass, in the frame that passes it; otherwise it holds from then on.
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;   // any-state transitions only: may restart the state it is in
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;   // any-state ones are checked first, then in order
    int defaultState = -1;                          // -1 until the first state is added
};

class AnimatorController;

// Adds conditions and options to the transition just made; use it at once, before the next
// AddTransition.
class AnimatorTransitionBuilder {
public:
    AnimatorTransitionBuilder(AnimatorController* c, int layer, int index) : c_(c), layer_(layer), index_(index) {}
    AnimatorTransitionBuilder& If(std::string_view triggerOrBool);
    AnimatorTransitionBuilder& IfNot(std::string_view boolean);
    AnimatorTransitionBuilder& Equals(std::string_view integer, int value);
    AnimatorTransitionBuilder& NotEqual(std::string_view integer, int value);
    AnimatorTransitionBuilder& Greater(std::string_view number, float value);
    AnimatorTransitionBuilder& Less(std::string_view number, float value);
    AnimatorTransitionBuilder& ExitTime(float normalizedTime);
    AnimatorTransitionBuilder& ToSelf();   // an any-state transition may restart its own target

private:
    AnimatorTransitionBuilder& Add(AnimatorConditionMode mode, std::string_view name, float threshold);
    AnimatorTransition* Get();
    AnimatorController* c_;   // null: the transition was refused; every call is ignored
    int layer_;
    int index_;
};

class AnimatorController {
public:
    static constexpr std::string_view kAnyState = "Any State";

    explicit AnimatorController(std::string name);

    std::string name;

    // ---- building ----
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    // Layer 0 ("Base Layer") always exists; answers the new layer's index.
    int AddLayer(std::string name);
    AnimatorController& AddState(std::string name, float lengthSeconds, bool loop, int layer = 0);
    AnimatorController& SetDefaultState(std::string_view state, int layer = 0);
    AnimatorController& AddEvent(std::string_view state, float normalizedTime, std::string name, int layer = 0);
    // `from` may be kAnyState.
    AnimatorTransitionBuilder AddTransition(std::string_view from, std::string_view to, int layer = 0);

    // ---- reading ----
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int FindParameter(std::string_view name) const;               // -1 when absent
    int FindState(int layer, std::string_view state) const;       // -1 when absent

private:
    friend class AnimatorTransitionBuilder;
    AnimatorController& AddParameter(AnimatorParameter p);
    bool ValidLayer(int layer, const char* what) const;

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

}  // namespace rh
