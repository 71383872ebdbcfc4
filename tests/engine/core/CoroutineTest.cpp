/*
 * Runs coroutines on a component and checks when they resume, what stops them and how failures are
 * contained. The sequences in Steps append short marks to a log or count ticks, so that a test can
 * read how far each one has come after a given number of frames. StartCoroutine runs a sequence up
 * to its first wait, and engine frames carry it on from there. The count of running coroutines
 * shows whether finished or stopped ones were released.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Steps : public Component {
public:
    std::string log;

    Co Timed(float seconds) {
        log += "a";
        co_await WaitForSeconds(seconds);
        log += "b";
    }
    Co Realtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log += "r";
    }
    Co Child() {
        log += "c1";
        co_await NextFrame();
        log += "c2";
    }
    // Covers two kinds of wait in a row: "p2" needs the child to finish, "p3" needs the flag to be
    // set from outside.
    Co Parent() {
        log += "p1";
        co_await Child();
        log += "p2";
        // The condition reads the flag through this, so the component must live as long as the
        // wait.
        co_await WaitUntil([this] { return flag; });
        log += "p3";
    }
    // Has no end of its own, so it stops only when something outside ends it. Each resumption adds
    // exactly one tick.
    Co Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Co StopsItself() {
        log += "s1";
        gameObject()->SetActive(false);   // stopping from inside: nothing after the next wait runs
        log += "s2";
        co_await NextFrame();
        log += "never";
    }
    Co Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    bool flag = false;
    int ticks = 0;
};

class Coroutines : public ::testing::Test {
protected:
    Engine engine;
    // Declared after the engine, because creating the object needs a live one.
    Steps* steps = GameObject::Create("owner")->AddComponent<Steps>();
    void Run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }
};

TEST_F(Coroutines, RunsAtOnceUpToTheFirstWait) {
    steps->StartCoroutine(steps->Timed(0.5f));
    EXPECT_EQ(steps->log, "a");
}

TEST_F(Coroutines, WaitForSecondsCountsScaledTime) {
    steps->StartCoroutine(steps->Timed(0.5f));
    // 29 frames make about 0.483 s, short of the wait, and 31 make about 0.517 s. Stepping over
    // frame 30 keeps rounding at exactly 0.5 s from deciding the result.
    Run(29);
    EXPECT_EQ(steps->log, "a");
    Run(2);
    EXPECT_EQ(steps->log, "ab");
}

TEST_F(Coroutines, TimeScaleZeroFreezesScaledWaitsOnly) {
    steps->StartCoroutine(steps->Timed(0.1f));
    steps->StartCoroutine(steps->Realtime(0.1f));
    Time::timeScale = 0.0f;
    // One real second goes by while scaled time stands still, so only the realtime wait of 0.1 s
    // ends. The 8 frames further down add about 0.133 s of scaled time, enough for the other.
    Run(60);
    EXPECT_EQ(steps->log, "ar");
    Time::timeScale = 1.0f;
    Run(8);
    EXPECT_EQ(steps->log, "arb");
}

TEST_F(Coroutines, AwaitingAnotherSequence) {
    steps->StartCoroutine(steps->Parent());
    // The awaited child starts within the same call, without costing a frame.
    EXPECT_EQ(steps->log, "p1c1");
    Run(1);
    // When the child ends, its parent goes on in the same frame and stops at the condition.
    EXPECT_EQ(steps->log, "p1c1c2p2");
    Run(3);
    EXPECT_EQ(steps->log, "p1c1c2p2");
    steps->flag = true;
    Run(1);
    EXPECT_EQ(steps->log, "p1c1c2p2p3");
    EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
}

TEST_F(Coroutines, NextFrameNeverResumesInTheSameFrame) {
    steps->StartCoroutine(steps->Forever());
    EXPECT_EQ(steps->ticks, 1);
    Run(5);
    // One tick comes from the start and one from each of the five frames.
    EXPECT_EQ(steps->ticks, 6);
}

TEST_F(Coroutines, StopAndDeactivation) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers; what they need
        // is passed in.
        void (*stop)(Steps*, CoHandle);
    };
    const Case cases[] = {
        {"StopCoroutine", [](Steps* s, CoHandle h) { s->StopCoroutine(h); }},
        {"StopAllCoroutines", [](Steps* s, CoHandle) { s->StopAllCoroutines(); }},
        {"deactivate the object", [](Steps* s, CoHandle) { s->gameObject()->SetActive(false); }},
        {"destroy the object", [](Steps* s, CoHandle) { Destroy(s->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Steps* s = GameObject::Create("o")->AddComponent<Steps>();
        CoHandle h = s->StartCoroutine(s->Forever());
        // The start gives one tick and these frames two more, so a sequence stopped now must stay
        // at 3.
        Run(2);
        c.stop(s, h);
        Run(1);
        // The frame above has already destroyed the object in that case, so s must not be touched;
        // only the running count can be checked.
        if (std::string(c.name) != "destroy the object") {
            EXPECT_EQ(s->ticks, 3);
            s->gameObject()->SetActive(true);  // re-activation does not bring it back
            Run(3);
            EXPECT_EQ(s->ticks, 3);
        }
        EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
    }
}

TEST_F(Coroutines, StoppingItselfEndsAtTheNextWait) {
    steps->StartCoroutine(steps->StopsItself());
    Run(3);
    EXPECT_EQ(steps->log, "s1s2");
    EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
}

TEST_F(Coroutines, InactiveOwnerRefusesToStart) {
    steps->gameObject()->SetActive(false);
    // The refusal shows as a handle that tests false. Zero ticks prove that calling Forever() only
    // creates the sequence: its body does not run until it is started.
    EXPECT_FALSE(steps->StartCoroutine(steps->Forever()));
    EXPECT_EQ(steps->ticks, 0);
}

TEST_F(Coroutines, AFailureStopsOnlyThatSequence) {
    steps->StartCoroutine(steps->Throws());
    steps->StartCoroutine(steps->Forever());
    // The exception is raised in the first of these frames and must not escape from Frame. The
    // other sequence still collects 1 + 3 = 4 ticks.
    Run(3);
    EXPECT_EQ(engine.coroutines().RunningCount(), 1u);
    EXPECT_EQ(steps->ticks, 4);
}

}  // namespace
}  // namespace rh
