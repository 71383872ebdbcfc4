/*
 * Steps tweens frame by frame and checks where values end, when completions fire and what ends a
 * tween early. A test starts a tween through Tween, keeps the returned Tweener if it needs one,
 * and runs the fixture's engine, whose frames advance the tweens held by AnimSystem. Frame counts
 * are worked out from duration, delay and time scale, so a change to one of these means changing
 * the counts too. The last test calls the anim phase directly to count allocations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Compares without tolerance, unlike Vector3's ==, which allows for rounding.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Members initialize in the order written: engine comes first because icon's initializer already
// creates an object. GoogleTest builds a new fixture for each test.
class Tweens : public ::testing::Test {
protected:
    Engine engine;
    GameObject* icon = GameObject::Create("icon");
    Transform* t = icon->transform();
    int completions = 0;

    void Run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }
    std::function<void()> Count() {
        return [this] { ++completions; };
    }
    // Counts the tweens of the whole anim system, so 0 shows that none is left on any object.
    size_t Active() { return AnimSystem::Get().tweens().activeCount(); }
};

TEST_F(Tweens, EndExactlyOnTheLastStepAndCompleteOnce) {
    auto* parent = GameObject::Create("parent");
    // Offset and scale make world and local values differ: a world x of 0.3 needs a local x of
    // (0.3 - 10) / 2 = -4.85, so mixing up the spaces would show.
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    struct Case {
        const char* name;
        std::function<Tweener(Transform*)> start;
        std::function<bool(Transform*)> atEnd;
    };
    float alpha = 0.0f;
    const Case cases[] = {
        {"move", [](Transform* x) { return Tween::Move(x, {0.3f, 7.1f, -2.9f}, 0.5f); },
         // World values pass through the parent's matrix: equal within rounding.
         [](Transform* x) { return x->position() == Vector3(0.3f, 7.1f, -2.9f); }},
        {"move local", [](Transform* x) { return Tween::MoveLocal(x, {0.3f, 7.1f, -2.9f}, 0.5f); },
         [](Transform* x) { return Same(x->localPosition(), {0.3f, 7.1f, -2.9f}); }},
        {"scale", [](Transform* x) { return Tween::Scale(x, 1.5f, 0.5f).SetEase(Ease::OutBack); },
         [](Transform* x) { return Same(x->localScale(), {1.5f, 1.5f, 1.5f}); }},
        {"rotate", [](Transform* x) { return Tween::Rotate(x, {0, 90, 0}, 0.5f).SetEase(Ease::InOutSine); },
         [](Transform* x) { return x->rotation() == Quaternion::Euler(0, 90, 0); }},
        {"rotate local", [](Transform* x) { return Tween::RotateLocal(x, {0, -45, 0}, 0.5f); },
         [](Transform* x) {
             Quaternion q = x->localRotation(), e = Quaternion::Euler(0, -45, 0);
             return q.x == e.x && q.y == e.y && q.z == e.z && q.w == e.w;
         }},
        {"float", [&alpha](Transform* x) {
             return Tween::Float(x, 0.0f, 0.9f, 0.5f, [&alpha](float v) { alpha = v; }).SetEase(Ease::OutCubic);
         },
         [&alpha](Transform*) { return alpha == 0.9f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("moved", parent->transform());
        completions = 0;
        Tweener h = c.start(go->transform()).OnComplete(Count());
        Run(29);
        // 29 frames are about 0.483 s of 0.5, so neither value nor completion may be there yet.
        EXPECT_FALSE(c.atEnd(go->transform()));
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(h.IsActive());
        Run(1);   // 30 frames of 1/60 s: exactly half a second
        EXPECT_TRUE(c.atEnd(go->transform()));
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.IsActive());
        Run(30);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(c.atEnd(go->transform()));
    }
    EXPECT_EQ(Active(), 0u);
}

TEST_F(Tweens, EndOnTheFrameThatCompletesTheirTime) {
    // Frame times as floats do not add up exactly (0.02f is a little below 0.02).
    struct Case {
        float dt;
        int frames;
    };
    // Each pair makes 0.5 s, such as 25 × 0.02. Comparing the summed time with the duration
    // without allowing for rounding could end the tween one frame late.
    const Case cases[] = {{1.0f / 60.0f, 30}, {0.02f, 25}, {0.1f, 5}, {1.0f / 30.0f, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        completions = 0;
        Tween::MoveLocal(t, {1, 0, 0}, 0.5f).OnComplete(Count());
        Run(c.frames - 1, c.dt);
        EXPECT_EQ(completions, 0);
        Run(1, c.dt);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tweens, WorldMoveUnderAParentEndsAtTheWorldPoint) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    // The quarter turn means that subtracting the parent's position alone would not give the right
    // local point.
    parent->transform()->SetEulerAngles({0, 90, 0});
    t->SetParent(parent->transform());
    Tween::Move(t, {1, 2, 3}, 0.2f);
    Run(12);
    EXPECT_EQ(t->position(), Vector3(1, 2, 3));
}

TEST(Easing, EndPointsAndKnownValues) {
    // Needs the Ease values to run from 0 to kEaseCount - 1 without gaps. The ends must be exact
    // even for curves that overshoot in between.
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(i);
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);   // clamped
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutCubic at 0.5 is 1 - 0.5³ = 0.875, and InOutQuad at 0.25 is 2 × 0.25² = 0.125. The Back
    // curves leave the range 0 to 1, so results must not be clamped; they mirror each other, 1 -
    // 1.0876975 = -0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST_F(Tweens, DeactivationStopsItForGood) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> act;
    };
    const Case cases[] = {
        {"deactivated", [](GameObject* go) { go->SetActive(false); }},
        {"deactivated and activated in one frame",
         [](GameObject* go) {
             // No step runs between the two calls, so a tween that checked the active state only
             // while stepping would miss the change.
             go->SetActive(false);
             go->SetActive(true);
         }},
        {"parent deactivated and activated",
         [](GameObject* go) {
             go->transform()->parent()->gameObject()->SetActive(false);
             go->transform()->parent()->gameObject()->SetActive(true);
         }},
        {"during its delay", [](GameObject* go) { go->SetActive(false), go->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = GameObject::Create("panel");
        auto* go = GameObject::Create("icon", parent->transform());
        completions = 0;
        Tweener h = Tween::MoveLocal(go->transform(), {0, 100, 0}, 0.5f).OnComplete(Count());
        // Compared as std::string because == on two const char* compares addresses. The 10 frames
        // below end well inside this 1 s delay.
        if (std::string(c.name) == "during its delay") h.SetDelay(1.0f);
        Run(10);
        Vector3 stopped = go->transform()->localPosition();
        c.act(go);
        EXPECT_FALSE(h.IsActive());      // at once, not only from the next step
        EXPECT_FALSE(Tween::IsTweening(go));
        Tween::Kill(go, true);           // it has died already: completing it does nothing
        // This makes 70 frames, about 1.17 s: past the 0.5 s duration and also past the 1 s delay,
        // so a delayed tween that survived would have started to move.
        Run(60);
        EXPECT_TRUE(Same(go->transform()->localPosition(), stopped));
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(h.IsActive());
    }
    EXPECT_EQ(Active(), 0u);
}

TEST_F(Tweens, RefusedOnAnInactiveObject) {
    icon->SetActive(false);
    // Emptied first so that the message found below comes from this tween.
    Log::ClearHistory();
    Tweener h = Tween::Move(t, {1, 0, 0}, 0.1f).OnComplete(Count()).SetEase(Ease::OutQuad);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(Log::HistoryContains("\"icon\" is inactive"));
    icon->SetActive(true);
    Run(20);
    EXPECT_TRUE(Same(t->position(), Vector3::zero()));
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, DestroyStopsIt) {
    // Ref turns false once the object is destroyed, while the raw pointers icon and t would
    // dangle.
    Ref<GameObject> ref(icon);
    float value = 0.0f;
    auto* other = GameObject::Create("other");
    Tween::Move(t, {5, 0, 0}, 0.5f).OnComplete(Count());
    Tween::Float(other, 0, 1, 0.5f, [&value](float v) { value = v; }).OnComplete(Count());
    Run(5);
    Destroy(icon);
    Destroy(other->transform()->gameObject());
    Run(60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 0.5f);
    EXPECT_EQ(Active(), 0u);
}

TEST_F(Tweens, ClockTable) {
    struct Case {
        const char* name;
        float timeScale;
        bool unscaled;
        float delay;
        float expectedX;   // after 30 frames of a 1 s linear move from 0 to 1
    };
    // The move covers 1 unit in 1 s, so x equals the time it has run. Slow motion gives 0.5 × 0.5
    // = 0.25, and a delay is taken off first, 0.5 - 0.25 = 0.25. The last row shows that the delay
    // follows the same clock as the move.
    const Case cases[] = {
        {"scaled", 1.0f, false, 0.0f, 0.5f},
        {"slow motion", 0.5f, false, 0.0f, 0.25f},
        {"paused freezes", 0.0f, false, 0.0f, 0.0f},
        {"unscaled runs while paused", 0.0f, true, 0.0f, 0.5f},
        {"delay", 1.0f, false, 0.25f, 0.25f},
        {"unscaled delay while paused", 0.0f, true, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::timeScale = c.timeScale;
        t->SetPosition(Vector3::zero());
        Tween::Move(t, {1, 0, 0}, 1.0f).SetUnscaled(c.unscaled).SetDelay(c.delay);
        Run(30);
        EXPECT_NEAR(t->position().x, c.expectedX, 1e-4f);
        // The move is unfinished here and would otherwise keep writing to the same transform
        // during the next case.
        Tween::Kill(t);
    }
}

TEST_F(Tweens, StartValueIsReadAfterTheDelay) {
    Tween::Move(t, {10, 0, 0}, 0.5f).SetDelay(0.5f);
    Run(10);
    t->SetPosition({5, 0, 0});   // moved by something else while the tween waits
    Run(20);                     // the delay is over: the move starts from 5
    Run(15);
    // Half the duration has passed: 5 + (10 - 5) / 2 = 7.5. A start value read at creation would
    // give 5.
    EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);
}

TEST_F(Tweens, ChainedFromTheCompletion) {
    // The top bar's pulse: up to 1.5 in 0.03 s, back to 1 in 0.03 s, then the flag clears.
    bool pulsing = true;
    std::vector<int> frames;
    // The callbacks use locals by reference, so both tweens must finish in the Run below, before
    // the test returns.
    Tween::Scale(t, 1.5f, 0.03f).OnComplete([&] {
        frames.push_back(Time::frameCount);
        EXPECT_TRUE(Same(t->localScale(), {1.5f, 1.5f, 1.5f}));
        Tween::Scale(t, 1.0f, 0.03f).OnComplete([&] {
            frames.push_back(Time::frameCount);
            pulsing = false;
        });
    });
    Run(10);
    EXPECT_FALSE(pulsing);
    EXPECT_TRUE(Same(t->localScale(), Vector3::one()));
    // ASSERT leaves the test if an entry is missing, before the indexing below could read past the
    // end.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], 2);   // 2 frames of 1/60 s cover 0.03 s
    EXPECT_EQ(frames[1], 4);   // the second one takes its first step in the next frame
}

TEST_F(Tweens, CallbacksMayDestroyAndStartTweens) {
    // The reward burst: each icon flies home, is destroyed on arrival, and the last one
    // destroys the container.
    auto* container = GameObject::Create("burst");
    Ref<GameObject> containerRef(container);
    std::vector<Ref<GameObject>> icons;
    int arrived = 0;
    for (int i = 0; i < 5; ++i) {
        auto* go = GameObject::Create("coin", container->transform());
        icons.emplace_back(go);
        // go and i are copied because they are gone when the callback runs; arrived and
        // containerRef outlive the Run below. The callbacks start and kill tweens while the anim
        // system is still stepping them.
        Tween::Move(go->transform(), {float(i), 5, 0}, 0.2f).SetEase(Ease::OutCubic).OnComplete([&, go, i] {
            Tween::Move(go->transform(), {0, 10, 0}, 0.3f).SetDelay(i * 0.06f).OnComplete([&, go] {
                Destroy(go);
                Tween::Kill(go);   // killing the tween that is completing is harmless
                // The last coin arrives after about 0.2 + 4 × 0.06 + 0.3 = 0.74 s, well within the
                // 120 frames.
                if (++arrived == 5) Destroy(containerRef.get());
            });
        });
    }
    Run(120);
    EXPECT_EQ(arrived, 5);
    EXPECT_FALSE(containerRef);
    for (auto& r : icons) EXPECT_FALSE(r);
    EXPECT_EQ(Active(), 0u);
}

TEST_F(Tweens, KillVariants) {
    struct Case {
        const char* name;
        // Returns how many tweens it ended. The handle and KillAll rows supply that number
        // themselves, so there the checks on h and completions carry the proof.
        std::function<int(Tweener&, GameObject*)> kill;
        int killed;
        bool atEnd;        // the move sits at its end value afterwards
        int completions;
    };
    const Case cases[] = {
        {"by handle", [](Tweener& h, GameObject*) { h.Kill(); return 1; }, 1, false, 0},
        {"by handle, completing", [](Tweener& h, GameObject*) { h.Kill(true); return 1; }, 1, true, 1},
        {"by transform", [](Tweener&, GameObject* go) { return Tween::Kill(go->transform()); }, 1, false, 0},
        {"by object: transform and component tweens", [](Tweener&, GameObject* go) { return Tween::Kill(go); }, 2,
         false, 0},
        {"by object, completing", [](Tweener&, GameObject* go) { return Tween::Kill(go, true); }, 2, true, 2},
        {"all", [](Tweener&, GameObject*) { Tween::KillAll(); return 2; }, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = GameObject::Create("target");
        completions = 0;
        float fill = 0.0f;
        Tweener h = Tween::Move(go->transform(), {4, 0, 0}, 1.0f).OnComplete(Count());
        // Belongs to the object, while the move belongs to its transform: Kill(transform) ends one
        // tween, Kill(object) both.
        Tween::Float(go, 0.0f, 1.0f, 1.0f, [&fill](float v) { fill = v; }).OnComplete(Count());
        Run(5);
        EXPECT_TRUE(Tween::IsTweening(go));
        EXPECT_EQ(c.kill(h, go), c.killed);
        EXPECT_EQ(Same(go->transform()->position(), {4, 0, 0}), c.atEnd);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(h.IsActive());
        // 75 frames in all are 1.25 s, enough for a surviving 1 s tween to finish. Completing the
        // move by handle counts 1, and the float then makes it 2.
        Run(70);
        EXPECT_EQ(completions, c.completions + (c.killed == 1 ? 1 : 0));   // the untouched float ends normally
        // The float's callback writes to fill, which lives for one pass of the loop, so no tween
        // may outlast the pass.
        Tween::KillAll();
        Run(1);
    }
}

TEST_F(Tweens, InertHandleIsHarmless) {
    Tweener none;
    // A default Tweener refers to no tween, yet each call still returns a handle to chain on, and
    // Kill(true) completes nothing.
    none.SetEase(Ease::OutBack).SetDelay(1).OnComplete(Count()).Kill(true);
    EXPECT_FALSE(none);
    Tweener h = Tween::Move(t, {1, 0, 0}, 0.1f);
    Run(10);
    h.OnComplete(Count()).Kill(true);   // ended already: nothing happens
    EXPECT_EQ(completions, 0);
}

}  // namespace

// Counted by the replacement operator new in AllocationCount.cpp.
extern int g_allocations;
// Declared outside the unnamed namespace, which is closed above and reopened below, because a name
// inside it would not link to a definition in another source file.
extern bool g_countAllocations;

namespace {

// Once tweens, animators (with events) and particle systems are running, and ended tweens have
// left slots to reuse, the per-frame work of the anim system allocates nothing.
TEST_F(Tweens, SteadyStateAllocatesNothing) {
    auto c = std::make_shared<AnimatorController>("walker");
    c->AddTrigger("move").AddState("idle", 0.1f, true).AddState("walk", 0.1f, true);
    // Exit times in both directions keep the walkers switching without the move trigger, so step
    // events go on firing during the count.
    c->AddTransition("idle", "walk").ExitTime(0.5f);
    c->AddTransition("walk", "idle").ExitTime(0.5f);
    c->AddEvent("walk", 0.5f, "step");
    int steps = 0;
    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create("walker");
        auto* anim = go->AddComponent<Animator>(c);
        anim->OnEvent("step", anim, [&steps] { ++steps; });
        go->AddComponent<ParticleSystem>()->duration = 0.05f;
        Tween::Move(go->transform(), {100, 0, 0}, 1000.0f).SetEase(Ease::InOutCubic);
        Tween::Float(go, 0, 1, 0.05f, [](float) {});   // ends (and its slot is reused) meanwhile
    }
    // Three frames are 0.05 s, so the short floats end and leave their slots before counting
    // starts.
    Run(3);
    g_allocations = 0;
    g_countAllocations = true;
    for (int i = 0; i < 120; ++i) {
        // TweenPhase is called directly to keep the rest of the engine's frame out of the count,
        // so the delta times have to be set by hand.
        Time::deltaTime = Time::unscaledDeltaTime = kFrame;
        AnimSystem::Get().TweenPhase();
    }
    // Switched off before the checks, because GoogleTest may allocate in them.
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
    // Shows that events really fired; zero allocations from idle animators would prove little.
    EXPECT_GT(steps, 0);
}

}  // namespace
}  // namespace rh
