/*
 * Checks particle systems and materials through their public calls. The particle tests build an
 * Engine, add a ParticleSystem to an object and advance its clock in frames of 1/60 s; the
 * expected numbers follow from the time in the cycle and the age of the last burst. The material
 * tests follow one Material shared by two renderers until one takes a copy, then read properties
 * by name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Material.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// State after a script. emissions counts bursts since creation, so Stop and Clear do not lower it,
// while particles counts those still alive.
struct ParticleState {
    bool playing;
    int particles;
    int emissions;
};

TEST(Particles, PlayStopAndTheirClock) {
    struct Case {
        const char* name;
        bool loop;
        std::function<void(ParticleSystem&, Engine&)> script;
        ParticleState expected;
    };
    auto run = [](Engine& e, float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame, so a product just below
        // 132 for 2.2 s still gives 132.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) e.Frame(kFrame);
    };
    // Every system: 1 s cycle, particles live 0.5 s, plays on awake.
    const Case cases[] = {
        {"plays on awake", false, [](ParticleSystem&, Engine&) {}, {true, 10, 1}},
        {"one-shot plays through its cycle", false, [&](ParticleSystem&, Engine& e) { run(e, 0.75f); }, {true, 0, 1}},
        {"one-shot ends with its cycle", false, [&](ParticleSystem&, Engine& e) { run(e, 1.1f); }, {false, 0, 1}},
        {"loop bursts every cycle", true, [&](ParticleSystem&, Engine& e) { run(e, 2.2f); }, {true, 10, 3}},
        {"stop ends playing, particles live on", true,
         [&](ParticleSystem& p, Engine& e) {
             // After 15 frames the burst is 0.25 s old, half its lifetime, so all 10 particles
             // outlast the Stop.
             run(e, 0.25f);
             p.Stop();
         },
         {false, 10, 1}},
        {"stopped particles die out", true,
         [&](ParticleSystem& p, Engine& e) {
             p.Stop();
             run(e, 0.6f);
         },
         {false, 0, 1}},
        {"clear removes them", true, [](ParticleSystem& p, Engine&) { p.Clear(); }, {true, 0, 1}},
        {"play while playing does not restart", true,
         [&](ParticleSystem& p, Engine& e) {
             // At 0.5 s the first burst has just died. A restart would show 10 particles and 2
             // emissions instead of 0 and 1.
             run(e, 0.5f);
             p.Play();
         },
         {true, 0, 1}},
        {"play after stop restarts", true,
         [&](ParticleSystem& p, Engine& e) {
             p.Stop();
             run(e, 0.5f);
             // No frame follows, so the new burst has to appear at once.
             p.Play();
         },
         {true, 10, 2}},
        {"deactivation stops and clears", true,
         [](ParticleSystem& p, Engine&) {
             // Turned off first so that reactivation does not play again; the one emission dates
             // from creation.
             p.playOnAwake = false;
             p.gameObject()->SetActive(false);
             p.gameObject()->SetActive(true);
         },
         {false, 0, 1}},
        {"play on an inactive object does nothing", true,
         [](ParticleSystem& p, Engine&) {
             p.gameObject()->SetActive(false);
             p.Play();
         },
         {false, 0, 1}},
        {"paused game freezes the clock", false,
         [&](ParticleSystem&, Engine& e) {
             Time::timeScale = 0.0f;
             run(e, 3.0f);
         },
         {true, 10, 1}},
        {"unscaled runs while paused", false,
         [&](ParticleSystem& p, Engine& e) {
             // The 180 frames now count as 3 s, past both the 0.5 s lifetime and the 1 s cycle.
             p.useUnscaledTime = true;
             Time::timeScale = 0.0f;
             run(e, 3.0f);
         },
         {false, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto* ps = GameObject::Create("blast")->AddComponent<ParticleSystem>();
        // The first case runs no frame and still expects 10 particles, so these settings must take
        // effect without waiting for a step.
        ps->duration = 1.0f;
        ps->loop = c.loop;
        ps->startLifetime = 0.5f;
        ps->burstCount = 10;
        c.script(*ps, engine);
        EXPECT_EQ(ps->isPlaying(), c.expected.playing);
        EXPECT_EQ(ps->particleCount(), c.expected.particles);
        EXPECT_EQ(ps->emissionCount(), c.expected.emissions);
    }
}

TEST(Particles, LoopClockWrapsIntoTheCycle) {
    Engine engine;
    auto* ps = GameObject::Create("smoke")->AddComponent<ParticleSystem>();
    ps->duration = 1.0f;
    // 90 frames are 1.5 s: the clock wraps at 1 s and shows 0.5, and the burst made at the wrap is
    // 0.5 s old too. This relies on loop being on by default.
    for (int i = 0; i < 90; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-3f);
    EXPECT_NEAR(ps->burstAge(), 0.5f, 1e-3f);
}

TEST(Particles, ChildrenFollowTheParent) {
    Engine engine;
    auto* root = GameObject::Create("effect");
    auto* main = root->AddComponent<ParticleSystem>();
    auto* spark = GameObject::Create("spark", root->transform())->AddComponent<ParticleSystem>();
    main->Stop();
    EXPECT_FALSE(spark->isPlaying());
    main->Play();
    EXPECT_TRUE(spark->isPlaying());
    // Stop and Play reach child systems by default; false limits the call to main.
    main->Stop(false);
    EXPECT_TRUE(spark->isPlaying());
}

TEST(Materials, SharedUntilARendererTakesItsOwn) {
    Engine engine;
    auto outline = std::make_shared<Material>("Toon/Basic", "hero");
    auto* a = GameObject::Create("a")->AddComponent<Renderer>(outline);
    auto* b = GameObject::Create("b")->AddComponent<Renderer>(outline);

    // A change to the shared material shows on both.
    outline->shader = "Toon/Basic Outline";
    outline->SetColor("_OutlineColor", Color{1, 0, 0, 1});
    outline->SetFloat("_Outline", 0.0035f);
    EXPECT_EQ(b->sharedMaterial()->GetColor("_OutlineColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->sharedMaterial()->shader, "Toon/Basic Outline");

    // a's own copy starts equal and then goes its own way.
    Material* own = a->material().get();
    // Calling material() makes the copy, while reading sharedMaterial() does not, which is why b
    // is read that way above.
    EXPECT_NE(own, outline.get());
    EXPECT_EQ(a->material().get(), own);   // made once
    EXPECT_EQ(a->sharedMaterial().get(), own);
    EXPECT_EQ(own->GetFloat("_Outline"), 0.0035f);
    EXPECT_EQ(own->name, "hero (Instance)");
    own->SetColor("_OutlineColor", Color::white());
    EXPECT_EQ(outline->GetColor("_OutlineColor"), (Color{1, 0, 0, 1}));
    outline->SetFloat("_Outline", 0.00035f);
    EXPECT_EQ(own->GetFloat("_Outline"), 0.0035f);

    // Handing it a shared material again drops the copy.
    a->SetSharedMaterial(outline);
    // own must not be used from here on, since SetSharedMaterial can release the last reference to
    // the copy.
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(a->sharedMaterial(), outline);

    auto* bare = GameObject::Create("c")->AddComponent<Renderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    EXPECT_NE(bare->material(), nullptr);   // a default one
}

TEST(Materials, PropertiesExistOnceSet) {
    Material m("Toon/Basic Outline");
    struct Case {
        const char* property;
        bool has;
        Color color;
        float number;
    };
    m.SetColor("_Color", Color{0.3f, 0.3f, 0.3f, 1});
    m.SetFloat("_Outline", 0.001f);
    m.SetFloat("_Outline", 0.002f);   // overwrites, no second entry
    // Each name is read as a color and as a number. The kind that was not set reads as clear or 0,
    // as for _Outline, which has a number but no color.
    const Case cases[] = {
        {"_Color", true, {0.3f, 0.3f, 0.3f, 1}, 0.0f},
        {"_Outline", true, Color::clear(), 0.002f},
        {"_OutlineColor", false, Color::clear(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(m.HasProperty(c.property), c.has);
        EXPECT_EQ(m.GetColor(c.property), c.color);
        EXPECT_EQ(m.GetFloat(c.property), c.number);
    }
    EXPECT_EQ(m.floats().size(), 1u);
}

}  // namespace
}  // namespace rh
