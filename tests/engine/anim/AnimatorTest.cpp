/*
 * Drives animation state machines from outside: a controller is built in code, an Animator on a
 * game object runs it, and the tests set parameters, step whole engine frames and read back the
 * state, its time, the log or a shot count. The expected numbers rest on the order inside a frame:
 * time advances first, then at most one transition is taken, and the new state starts at time
 * zero. Tests on the fixture share one hero machine, while the others build small controllers of
 * their own. The log history and the time scale are global, so tests clear or set them before
 * relying on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

// At this fixed step 30 frames are half a second, so the frame counts below convert directly into
// state times.
constexpr float kFrame = 1.0f / 60.0f;

// The hero's machine plus a few extra states so that every kind of condition has a use.
std::shared_ptr<AnimatorController> HeroController() {
    // "idle" is added first and is where the machine starts, with no SetDefaultState call.
    // Reordering the states would move the starting point of every test on the fixture.
    auto c = std::make_shared<AnimatorController>("hero");
    c->AddBool("attack").AddBool("dead").AddTrigger("move").AddInt("win").AddFloat("speed");
    c->AddState("idle", 1.0f, true);
    c->AddState("walk", 1.0f, true).AddState("run", 1.0f, true).AddState("attack", 0.5f, true);
    c->AddState("die", 1.0f, false).AddState("win", 1.0f, false);
    c->AddTransition("idle", "walk").If("move");
    c->AddTransition("walk", "idle").If("move");   // only a second trigger brings it back
    c->AddTransition("idle", "attack").If("attack");
    c->AddTransition("attack", "idle").IfNot("attack");
    c->AddTransition("walk", "run").Greater("speed", 0.5f);
    c->AddTransition("run", "walk").Less("speed", 0.5f);
    // These two leave from whatever state is current. Their conditions stay true after the jump,
    // since a bool and an int are not used up as a trigger is, so the machine must not re-enter a
    // target it is already in.
    c->AddTransition(AnimatorController::kAnyState, "die").If("dead");
    c->AddTransition(AnimatorController::kAnyState, "win").Equals("win", 2);
    return c;
}

// Gives each test a fresh engine and a hero whose Animator runs the hero machine. Members are
// initialised in declaration order, so the engine must stay above the object, and the controller
// and hero above the Animator made from them.
class Animators : public ::testing::Test {
protected:
    Engine engine;
    std::shared_ptr<AnimatorController> controller = HeroController();
    GameObject* hero = GameObject::Create("hero");
    Animator* anim = hero->AddComponent<Animator>(controller);

    // Steps the whole engine rather than the Animator alone, so the time scale and the active
    // state of objects take part as in the game.
    void Run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }
    std::string State(int layer = 0) const {
        return std::string(anim->GetCurrentAnimatorStateInfo(layer).name);
    }
};

// Read before any frame has run, so the Animator must already be in its default state once it is
// added. IsName takes the bare state name or one prefixed with its layer, and a right layer with a
// wrong state must not match.
TEST_F(Animators, StartsInTheDefaultState) {
    AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("idle"));
    EXPECT_TRUE(info.IsName("Base Layer.idle"));
    EXPECT_FALSE(info.IsName("Base Layer.walk"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    EXPECT_EQ(info.length, 1.0f);
}

// Each row sets parameters, runs a few frames and names the state the machine must end in. The
// scripts capture nothing, so the fixture's Run is handed to them as a function.
TEST_F(Animators, TransitionsByParameter) {
    struct Case {
        const char* name;
        std::function<void(Animator&, const std::function<void(int)>&)> script;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing set stays", [](Animator&, const std::function<void(int)>& run) { run(3); }, "idle"},
        {"trigger", [](Animator& a, const std::function<void(int)>& run) { a.SetTrigger("move"); run(1); }, "walk"},
        {"bool true", [](Animator& a, const std::function<void(int)>& run) { a.SetBool("attack", true); run(1); }, "attack"},
        {"bool back to false",
         [](Animator& a, const std::function<void(int)>& run) {
             a.SetBool("attack", true);
             run(1);
             a.SetBool("attack", false);
             run(1);
         },
         "idle"},
        {"int equals, from any state",
         [](Animator& a, const std::function<void(int)>& run) {
             a.SetBool("attack", true);
             run(1);
             a.SetInteger("win", 2);
             run(1);
         },
         "win"},
        {"int not equal", [](Animator& a, const std::function<void(int)>& run) { a.SetInteger("win", 1); run(2); }, "idle"},
        {"float greater",
         [](Animator& a, const std::function<void(int)>& run) {
             // Needs two frames: the first takes idle -> walk on the trigger, the second walk ->
             // run because 0.8 is above 0.5.
             a.SetTrigger("move");
             a.SetFloat("speed", 0.8f);
             run(2);
         },
         "run"},
        {"float less",
         [](Animator& a, const std::function<void(int)>& run) {
             a.SetTrigger("move");
             a.SetFloat("speed", 0.8f);
             run(2);
             // The machine is in "run" by now, and 0.2 is below 0.5, so a single frame brings it
             // back to "walk".
             a.SetFloat("speed", 0.2f);
             run(1);
         },
         "walk"},
        {"one transition per frame",
         [](Animator& a, const std::function<void(int)>& run) {
             // Both conditions hold from the start, yet one frame must stop at "walk"; reaching
             // "run" would mean that two transitions were chained in one update.
             a.SetTrigger("move");
             a.SetFloat("speed", 0.8f);
             run(1);
         },
         "walk"},
        {"any state wins over the state's own",
         [](Animator& a, const std::function<void(int)>& run) {
             // From "idle" both the state's own transition to "attack" and the any-state one to
             // "die" could fire in the same frame, which settles their priority.
             a.SetBool("attack", true);
             a.SetBool("dead", true);
             run(1);
         },
         "die"},
        {"any state does not restart its target",
         [](Animator& a, const std::function<void(int)>& run) {
             a.SetBool("dead", true);
             run(30);
         },
         "die"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim->SetController(controller);   // fresh state and parameters
        c.script(*anim, [this](int frames) { Run(frames); });
        EXPECT_EQ(State(), c.expected);
    }
}

// Checks the time as well as the name, because a state re-entered every frame would still be
// called "die" but stay near zero. The first of the 31 frames takes the transition, and the other
// 30 add 30/60 s of a 1 s state: 0.5.
TEST_F(Animators, AnyStateTransitionKeepsRunningItsTarget) {
    anim->SetBool("dead", true);
    Run(31);   // half a second in "die"
    EXPECT_EQ(State(), "die");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(Animators, TriggerIsConsumedOnce) {
    anim->SetTrigger("move");
    anim->SetTrigger("move");   // setting it twice is still one trigger
    Run(1);
    EXPECT_EQ(State(), "walk");
    // GetBool on a trigger tells whether it is still pending; taking the transition has cleared
    // it.
    EXPECT_FALSE(anim->GetBool("move"));
    Run(5);
    EXPECT_EQ(State(), "walk");   // walk -> idle needs a new trigger
}

// A trigger is cleared by the transition that uses it, not by the passing of frames. Here it
// outlasts three frames in "attack", then takes effect one frame after the return to "idle", since
// each frame allows one transition.
TEST_F(Animators, TriggerWaitsForAStateThatUsesIt) {
    anim->SetBool("attack", true);
    Run(1);
    anim->SetTrigger("move");   // "attack" has no transition on it
    Run(3);
    EXPECT_EQ(State(), "attack");
    EXPECT_TRUE(anim->GetBool("move"));
    anim->SetBool("attack", false);
    Run(1);
    EXPECT_EQ(State(), "idle");
    Run(1);
    EXPECT_EQ(State(), "walk");

    // Without the reset the pending trigger would take walk -> idle in the next frame.
    anim->SetTrigger("move");
    anim->ResetTrigger("move");
    Run(2);
    EXPECT_EQ(State(), "walk");
}

// Exit times are fractions of the state's length. "born" may leave at 1.0 x 0.5 s, which is frame
// 30, and "play" at 0.5 x 0.5 s, which is frame 15. In a loop the exit point comes round once per
// pass, and the condition has to hold at that moment.
TEST(AnimatorExitTime, Table) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>("tile");
    c->AddTrigger("play");
    c->AddState("idel", 1.0f, true).AddState("born", 0.5f, false).AddState("play", 0.5f, true);
    c->AddTransition("born", "idel").ExitTime(1.0f);
    c->AddTransition("play", "idel").ExitTime(0.5f).If("play");   // once per pass, at its middle
    c->AddTransition("idel", "play").If("play");
    auto* anim = GameObject::Create("tile")->AddComponent<Animator>(c);

    struct Case {
        const char* name;
        const char* start;
        float triggerAt;   // seconds after the start; < 0: never
        int frames;
        const char* expected;
    };
    // In the late rows the trigger is set at 0.35 s, after the exit point at 0.25 s. The next one
    // lies a pass later at 0.75 s, frame 45, so 40 frames still show "play" and 46 show "idel".
    const Case cases[] = {
        {"one-shot not yet at its end", "born", -1, 29, "born"},
        {"one-shot leaves at its end", "born", -1, 30, "idel"},
        {"loop before its exit point", "play", 0.0f, 14, "play"},
        {"loop at its exit point", "play", 0.0f, 15, "idel"},
        {"condition late misses this pass", "play", 0.35f, 40, "play"},
        {"and leaves at the next pass", "play", 0.35f, 46, "idel"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clears the trigger that an earlier row may have left pending. The row that ends after 40
        // frames does so, and its trigger would otherwise let the next row leave at frame 15.
        anim->SetController(c);
        anim->Play(k.start);
        for (int f = 0; f < k.frames; ++f) {
            // Picks the one frame whose start is nearest to the wanted time: 0.35 s is f = 21. The
            // trigger is set before that frame runs.
            if (k.triggerAt >= 0 && std::abs(f * kFrame - k.triggerAt) < kFrame / 2) anim->SetTrigger("play");
            engine.Frame(kFrame);
        }
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, k.expected);
    }
}

// Time in a state grows by frame time x time scale x speed, with the time scale left out in
// unscaled mode. Thirty frames at double speed give 0.5 s x 2 = 1.0, which is reported as it is
// and not wrapped, although "idle" loops.
TEST_F(Animators, SpeedAndTimeScale) {
    struct Case {
        const char* name;
        float speed;
        float timeScale;
        AnimatorUpdateMode mode;
        float expected;   // normalized time after 30 frames in a 1 s state
    };
    const Case cases[] = {
        {"as authored", 1.0f, 1.0f, AnimatorUpdateMode::Normal, 0.5f},
        {"double speed", 2.0f, 1.0f, AnimatorUpdateMode::Normal, 1.0f},
        {"half speed", 0.5f, 1.0f, AnimatorUpdateMode::Normal, 0.25f},
        {"speed 0 freezes", 0.0f, 1.0f, AnimatorUpdateMode::Normal, 0.0f},
        {"negative counts as 0", -1.0f, 1.0f, AnimatorUpdateMode::Normal, 0.0f},
        {"paused game freezes", 1.0f, 0.0f, AnimatorUpdateMode::Normal, 0.0f},
        {"slow motion", 1.0f, 0.5f, AnimatorUpdateMode::Normal, 0.25f},
        {"unscaled keeps playing", 1.0f, 0.0f, AnimatorUpdateMode::UnscaledTime, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim->SetController(controller);
        anim->speed = c.speed;
        anim->updateMode = c.mode;
        Time::timeScale = c.timeScale;
        Run(30);
        EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected, 1e-4f);
        // The state is 1 s long, so seconds and normalized time are the same number here. Both
        // follow the speed and are not a count of real seconds.
        EXPECT_NEAR(anim->timeInState(0), c.expected * 1.0f, 1e-4f);
    }
}

// A frozen machine does not test its conditions, and the trigger set meanwhile is kept rather than
// lost, so the first running frame takes it.
TEST_F(Animators, PausedMachineTakesNoTransition) {
    Time::timeScale = 0.0f;
    anim->SetTrigger("move");
    Run(5);
    EXPECT_EQ(State(), "idle");
    Time::timeScale = 1.0f;
    Run(1);
    EXPECT_EQ(State(), "walk");
}

TEST_F(Animators, PlayJumpsAtOnce) {
    Run(10);
    // With "attack" false, attack -> idle would fire in the first frame after the jump.
    anim->SetBool("attack", true);   // keeps it in "attack"
    anim->Play("attack", 0, 0.5f);
    AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("attack"));
    EXPECT_EQ(info.normalizedTime, 0.5f);
    // The start offset is normalized: 0.5 of a 0.5 s state is 0.25 s.
    EXPECT_NEAR(anim->timeInState(0), 0.25f, 1e-6f);
    Run(20);   // a third of a second more: into the second pass
    info = anim->GetCurrentAnimatorStateInfo(0);
    // 0.25 s + 20/60 s = 0.5833 s, and divided by the length of 0.5 s that is 1.1667: one full
    // pass and a sixth of the next.
    EXPECT_NEAR(info.normalizedTime, 1.1667f, 1e-3f);
    EXPECT_NEAR(info.clipPosition(), 0.1667f, 1e-3f);   // looping: wraps

    // Play on the state that is already current restarts it, unlike an any-state transition to its
    // own target.
    anim->Play("attack");   // from its start again
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(Animators, PlayOfAnUnknownStateChangesNothing) {
    Run(6);
    Log::ClearHistory();
    anim->Play("bosslaixi");
    EXPECT_EQ(Log::History().size(), 1u);
    EXPECT_TRUE(Log::HistoryContains("bosslaixi"));
    EXPECT_EQ(State(), "idle");
    // The six frames run before the failed call still count: 6/60 s of a 1 s state.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);

    auto* bare = GameObject::Create("bare")->AddComponent<Animator>();   // no controller at all
    bare->Play("idle");
    EXPECT_TRUE(bare->GetCurrentAnimatorStateInfo(0).name.empty());
    EXPECT_TRUE(Log::HistoryContains("has no state \"idle\""));
}

// Without a layer argument Play searches the layers for the state; with one it looks in that layer
// alone. Either way the other layer keeps its state.
TEST(AnimatorLayers, PlayFindsTheLayerThatHasTheState) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>("layered");
    c->AddState("idle", 1.0f, true);
    int upper = c->AddLayer("Upper");
    c->AddState("wave", 1.0f, true, upper).AddState("rest", 1.0f, true, upper);
    // "wave" was added first, so the upper layer is told explicitly to start in "rest".
    c->SetDefaultState("rest", upper);
    auto* anim = GameObject::Create("a")->AddComponent<Animator>(c);
    ASSERT_EQ(anim->layerCount(), 2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(1).name, "rest");

    anim->Play("wave");
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "idle");
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(1).IsName("Upper.wave"));

    anim->Play("wave", 0);   // not in the base layer: refused
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "idle");
}

// Code may set a misspelt parameter every frame, so the second call must not log again. Reading it
// gives false and adds no message either.
TEST_F(Animators, UnknownParameterIsReportedOnceAndIgnored) {
    Log::ClearHistory();
    anim->SetBool("atack", true);
    anim->SetBool("atack", true);
    EXPECT_FALSE(anim->GetBool("atack"));
    EXPECT_EQ(Log::History().size(), 1u);
    EXPECT_TRUE(Log::HistoryContains("no parameter \"atack\""));
}

// The controller holds the shared description, while the current state and the parameter values
// belong to each Animator. Both run in the same frames, but only the one whose trigger was set
// moves.
TEST_F(Animators, SharedControllerKeepsValuesPerInstance) {
    auto* other = GameObject::Create("other")->AddComponent<Animator>(controller);
    anim->SetTrigger("move");
    Run(1);
    EXPECT_EQ(State(), "walk");
    EXPECT_EQ(other->GetCurrentAnimatorStateInfo(0).name, "idle");
    EXPECT_EQ(anim->controller(), other->controller());
}

// Switching the object off and on returns the Animator to its default state with cleared
// parameters, unless keepStateOnDisable is set. Then state, bool, pending trigger and time all
// survive. The first frame enters "attack" and the next nine add time, so 9 frames remain on the
// clock; the three inactive ones add nothing.
TEST_F(Animators, DeactivationResetsUnlessKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "reset");
        anim->SetController(controller);
        anim->keepStateOnDisable = keep;
        anim->SetBool("attack", true);
        Run(1);
        anim->SetTrigger("move");   // "attack" does not use it: it stays set
        Run(9);
        hero->SetActive(false);
        Run(3);   // an inactive animator does not advance
        hero->SetActive(true);
        EXPECT_EQ(State(), keep ? "attack" : "idle");
        EXPECT_EQ(anim->GetBool("attack"), keep);
        EXPECT_EQ(anim->GetBool("move"), keep);
        EXPECT_NEAR(anim->timeInState(0), keep ? 9 * kFrame : 0.0f, 1e-4f);
    }
}

// A faulty declaration is logged while the controller is being built, and the rest stays usable.
// The second "idle" is dropped, which leaves two states, and the transition to "nowhere" is not
// added.
TEST(AnimatorBuild, MistakesAreReportedAndLeftOut) {
    Engine engine;
    Log::ClearHistory();
    auto c = std::make_shared<AnimatorController>("broken");
    c->AddBool("attack").AddInt("win");
    c->AddState("idle", 1.0f, true).AddState("idle", 2.0f, false).AddState("zero", 0.0f, false);
    c->AddTransition("idle", "nowhere");
    c->AddTransition("idle", "zero").If("atack");        // undeclared: never holds
    c->AddTransition("idle", "zero").Equals("attack", 1);  // wrong type: never holds
    EXPECT_TRUE(Log::HistoryContains("state \"idle\" is declared twice"));
    EXPECT_TRUE(Log::HistoryContains("\"idle\" -> \"nowhere\""));
    EXPECT_TRUE(Log::HistoryContains("\"atack\", which is not declared"));
    EXPECT_TRUE(Log::HistoryContains("\"attack\" cannot be tested that way"));
    EXPECT_EQ(c->layers()[0].states.size(), 2u);
    EXPECT_EQ(c->layers()[0].states[1].length, 1.0f);   // a zero length is replaced

    auto* anim = GameObject::Create("a")->AddComponent<Animator>(c);
    // Makes the wrongly typed test as tempting as it can be, with a true bool compared to 1.
    // Staying in "idle" also shows that a bad condition blocks its transition instead of falling
    // away and leaving it unconditional.
    anim->SetBool("attack", true);
    for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "idle");
}

// ---- events ----

class Shooter : public Component {
public:
    // Counted before onShot runs, so a shot is recorded even when the callback switches states or
    // deactivates the object.
    int shots = 0;
    std::function<void()> onShot;
    void Awake() override {
        // Looks on its own object, so the Animator has to be there by the time Awake runs; the
        // tests add it first. Passing this as the owner ties the handler to the component's life.
        if (auto* anim = GetComponent<Animator>())
            anim->OnEvent("shoot", this, [this] {
                ++shots;
                if (onShot) onShot();
            });
    }
};

// Has no transitions, so a state lasts until a test calls Play. That keeps the event counts
// dependent on time alone.
std::shared_ptr<AnimatorController> GunController() {
    auto c = std::make_shared<AnimatorController>("gunner");
    c->AddState("idle", 1.0f, true).AddState("attack", 0.5f, true).AddState("die", 1.0f, false);
    c->AddEvent("attack", 0.4f, "shoot");
    c->AddEvent("die", 0.0f, "shoot");   // at the very start of a state
    return c;
}

TEST(AnimatorEvents, FireAtTheirTimeOncePerPass) {
    struct Case {
        const char* name;
        const char* state;
        int frames;
        int shots;
    };
    // In the loop row 60 frames are 1 s, two passes of "attack", with shots at 0.2 s and 0.7 s
    // (frames 12 and 42). "die" does not loop, so its event at time zero fires in the first frame
    // and not again, even after twice its length.
    const Case cases[] = {
        {"before the moment", "attack", 11, 0},   // 0.4 x 0.5 s = 0.2 s = frame 12
        {"at the moment", "attack", 12, 1},
        {"every pass of a loop", "attack", 60, 2},
        {"at the start of a state", "die", 1, 1},
        {"a one-shot reports once", "die", 120, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto* go = GameObject::Create("gunner");
        auto* anim = go->AddComponent<Animator>(GunController());
        auto* shooter = go->AddComponent<Shooter>();
        anim->Play(c.state);
        for (int i = 0; i < c.frames; ++i) engine.Frame(kFrame);
        EXPECT_EQ(shooter->shots, c.shots);
    }
}

// The handler runs in the middle of the Animator's own update, so that update must cope with a
// state change, a deactivation and a destruction from inside the call. Each part runs 30 frames,
// well past the shot at frame 12.
TEST(AnimatorEvents, HandlersMayChangeOrDestroyTheAnimator) {
    Engine engine;
    auto* go = GameObject::Create("gunner");
    auto* anim = go->AddComponent<Animator>(GunController());
    auto* shooter = go->AddComponent<Shooter>();
    anim->Play("attack");
    shooter->onShot = [anim] { anim->Play("idle"); };
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_EQ(shooter->shots, 1);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "idle");

    anim->Play("attack");
    shooter->onShot = [go] { go->SetActive(false); };
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_EQ(shooter->shots, 2);

    go->SetActive(true);
    // The raw pointer cannot tell that the object is gone, whereas a Ref tests false once it has
    // been destroyed.
    Ref<GameObject> ref(go);
    anim->Play("attack");
    shooter->onShot = [go] { Destroy(go); };
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(ref);
}

// The listener sits on another object than the Animator, so it can be destroyed while the Animator
// plays on. Its handler must then no longer be called.
TEST(AnimatorEvents, HandlerOfAGoneOwnerIsSkipped) {
    Engine engine;
    auto* anim = GameObject::Create("model")->AddComponent<Animator>(GunController());
    auto* listenerObject = GameObject::Create("listener");
    auto* listener = listenerObject->AddComponent<Shooter>();   // no animator on its own object
    int calls = 0;
    anim->OnEvent("shoot", listener, [&calls] { ++calls; });
    anim->Play("die");
    engine.Frame(kFrame);
    EXPECT_EQ(calls, 1);
    Destroy(listenerObject);
    engine.Frame(kFrame);
    // Restarting "die" makes its event at time zero due again, so a handler that was still
    // registered would raise the count to 2.
    anim->Play("die");
    engine.Frame(kFrame);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace rh
