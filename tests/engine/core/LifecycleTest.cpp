/*
 * Checks the order in which components receive their hooks while objects are created, activated,
 * framed and destroyed. A probe component appends each hook to one shared log, and the tests drive
 * the engine frame by frame and compare the log as a single string. Reading the log also empties
 * it, so a comparison covers only what happened since the previous read. Destruction waits for the
 * end of a frame, which is why many tests run a frame of zero length before they look at the
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

// Shared by all probes, so the entries of different objects keep their order relative to each
// other.
std::vector<std::string> g_calls;

// Logs every hook it receives as "<tag>.<Hook>".
class Probe : public Component {
public:
    std::string id;
    explicit Probe(std::string tag = "p") : id(std::move(tag)) {}
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Joins the log with spaces and clears it. Tests also call it for the clearing alone, to drop the
// hooks of their set-up.
std::string Calls() {
    std::string out;
    for (const auto& c : g_calls) out += (out.empty() ? "" : " ") + c;
    g_calls.clear();
    return out;
}

class Lifecycle : public ::testing::Test {
protected:
    // The log outlives a test, so whatever an earlier one left unread must go before the next
    // begins.
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(Calls(), "p.Awake p.OnEnable");
    // 0.02 s of frame time is exactly one fixed step.
    engine.Frame(0.02f);
    EXPECT_EQ(Calls(), "p.Start p.FixedUpdate p.Update p.LateUpdate");
    engine.Frame(0.01f);  // half a step: no FixedUpdate
    EXPECT_EQ(Calls(), "p.Update p.LateUpdate");
    Destroy(go);
    EXPECT_EQ(Calls(), "");  // deferred to the end of the frame
    engine.Frame(0.01f);
    // The 0.01 s left over from the frame before and this 0.01 s add up to one fixed step of 0.02
    // s. The object queued for destruction still gets its whole frame before OnDisable and
    // OnDestroy.
    EXPECT_EQ(Calls(), "p.FixedUpdate p.Update p.LateUpdate p.OnDisable p.OnDestroy");
}

TEST_F(Lifecycle, NoFixedStepAtTimeScaleZero) {
    GameObject::Create("a")->AddComponent<Probe>();
    Calls();
    Time::timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    EXPECT_EQ(Calls().find("FixedUpdate"), std::string::npos);
    // Ten frames of 0.1 s add nothing to scaled time but a full second to unscaled time.
    EXPECT_EQ(Time::time, 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime, 1.0f);
}

TEST_F(Lifecycle, ActivationAndDeactivation) {
    struct Case {
        const char* name;
        void (*act)(GameObject* parent, GameObject* child);
        const char* expected;
    };
    // The hooks of a parent come before those of its child. In the second case the child is
    // switched off first and the inner Calls() drops its OnDisable, so only the parent's two hooks
    // remain: a child that is off itself does not wake with its parent.
    const Case cases[] = {
        {"deactivate parent disables child", [](GameObject* p, GameObject*) { p->SetActive(false); },
         "parent.OnDisable child.OnDisable"},
        {"inactive child stays quiet",
         [](GameObject* p, GameObject* c) { c->SetActive(false); Calls(); p->SetActive(false); p->SetActive(true); },
         "parent.OnDisable parent.OnEnable"},
        {"disabled component skips OnEnable",
         [](GameObject* p, GameObject*) { p->GetComponent<Probe>()->SetEnabled(false); },
         "parent.OnDisable"},
        {"same state twice is no change", [](GameObject* p, GameObject*) { p->SetActive(true); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        parent->AddComponent<Probe>("parent");
        GameObject* child = GameObject::Create("child", parent->transform());
        child->AddComponent<Probe>("child");
        Calls();
        c.act(parent, child);
        EXPECT_EQ(Calls(), c.expected);
        // The pair is destroyed, the frame carries that out and the last Calls() drops the
        // resulting hooks, so the next case starts with an empty log.
        Destroy(parent);
        engine.Frame(0.0f);
        Calls();
    }
}

TEST_F(Lifecycle, AwakeOnFirstActivationOnly) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    // A component added to an inactive object gets no hook at all until the object is first
    // activated; later activations bring OnEnable without a second Awake.
    EXPECT_EQ(Calls(), "");
    go->SetActive(true);
    EXPECT_EQ(Calls(), "p.Awake p.OnEnable");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Calls(), "p.OnDisable p.OnEnable");
}

TEST_F(Lifecycle, RefReadsNullAfterDestruction) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>();
    Ref<GameObject> rgo(go);
    Ref<Probe> rp(p);
    // A reference to a derived type converts to one of its base and must go null together with it.
    Ref<Component> rc = rp;
    Destroy(go);
    EXPECT_TRUE(rgo && rp && rc);  // still there until the frame ends
    engine.Frame(0.0f);
    EXPECT_FALSE(rgo);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    // A new object in the reused slot is not mistaken for the old one.
    GameObject* other = GameObject::Create("b");
    EXPECT_FALSE(rgo);
    EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(Lifecycle, DestroyComponentAlone) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>();
    Calls();
    Destroy(p);
    engine.Frame(0.0f);
    // Even a frame of zero length runs Start, Update and LateUpdate for the queued component, but
    // no FixedUpdate, since no time has built up for a step.
    EXPECT_EQ(Calls(), "p.Start p.Update p.LateUpdate p.OnDisable p.OnDestroy");
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
}

// Look-ups by type, asked before the component list changes, answer for the list as it is now:
// a component added later, one queued for destruction (GetComponent skips it, the list by type
// still holds it until it is gone) and one gone.
TEST_F(Lifecycle, LookUpsByTypeFollowTheComponentList) {
    struct Other : Component {};
    GameObject* go = GameObject::Create("a");
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->GetComponent<Component>(), nullptr);   // the transform
    Probe* first = go->AddComponent<Probe>("first");
    Probe* second = go->AddComponent<Probe>("second");
    // A component of another type on the same object must not turn up among the probes.
    go->AddComponent<Other>();
    EXPECT_EQ(go->GetComponent<Probe>(), first);
    EXPECT_EQ(go->GetComponents<Probe>(), (std::vector<Probe*>{first, second}));
    Destroy(first);
    EXPECT_EQ(go->GetComponent<Probe>(), second);
    EXPECT_EQ(go->GetComponents<Probe>(), std::vector<Probe*>{second});
    std::vector<Probe*> listed;
    for (Probe* p : go->ComponentsOfType<Probe>()) listed.push_back(p);
    EXPECT_EQ(listed, (std::vector<Probe*>{first, second}));
    engine.Frame(0.0f);
    EXPECT_EQ(go->GetComponent<Probe>(), second);
    listed.clear();
    for (Probe* p : go->ComponentsOfType<Probe>()) listed.push_back(p);
    EXPECT_EQ(listed, std::vector<Probe*>{second});
    EXPECT_NE(go->GetComponent<Other>(), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyUsesScaledTime) {
    Ref<GameObject> go(GameObject::Create("a"));
    Destroy(go, 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, short of the 0.5 s delay. The two frames after the
    // check bring it to about 0.517 s; frame 30 lands on the limit itself, where rounding could
    // decide either way, so the test does not look there.
    for (int i = 0; i < 29; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(go);
    engine.Frame(1.0f / 60.0f);
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(go);
}

TEST_F(Lifecycle, PrefabBuildsBeforeAwake) {
    // Awake sees the whole tree, and the copy is named "<prefab>(Clone)".
    struct Checker : Component {
        // Starts at -1 so that an Awake that never ran differs from one that saw no children.
        int childrenSeen = -1;
        void Awake() override { childrenSeen = transform()->childCount(); }
    };
    Prefab prefab{"box", [](Transform* parent) {
                      GameObject* root = GameObject::Create("box", parent);
                      // The checker is added before the lid exists. If Awake ran right here it
                      // would count 0 children; the expected 1 shows that it waits until the whole
                      // tree is built.
                      root->AddComponent<Checker>();
                      GameObject::Create("lid", root->transform());
                      return root;
                  }};
    GameObject* copy = Instantiate(prefab);
    EXPECT_EQ(copy->name, "box(Clone)");
    EXPECT_EQ(copy->GetComponent<Checker>()->childrenSeen, 1);
    EXPECT_EQ(StripClone(copy->name), "box");
}

TEST_F(Lifecycle, PooledObjectReactivatesManyTimes) {
    GameObject* go = GameObject::Create("bullet");
    go->AddComponent<Probe>();
    engine.Frame(0.02f);
    Calls();
    // Repeated switching must not register the probe for its updates again or leave extra
    // components behind.
    for (int i = 0; i < 1000; ++i) {
        go->SetActive(false);
        go->SetActive(true);
    }
    engine.Frame(0.02f);
    EXPECT_EQ(engine.liveComponentCount(), 2u);  // the transform and the probe
    std::string calls = Calls();
    // The log begins with a long run of OnDisable and OnEnable entries, so only its tail is
    // compared. A probe registered twice would end in two LateUpdate entries and fail here.
    EXPECT_EQ(calls.substr(calls.size() - std::string("p.FixedUpdate p.Update p.LateUpdate").size()),
              "p.FixedUpdate p.Update p.LateUpdate");
    EXPECT_EQ(go->deactivationCount(), 1000u);
}

TEST_F(Lifecycle, FindByNameAndPathSkipsInactive) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("panel", root->transform());
    GameObject::Create("button", panel->transform());
    EXPECT_EQ(GameObject::Find("button")->name, "button");
    EXPECT_EQ(GameObject::Find("Canvas/panel/button")->name, "button");
    // The path given to a transform starts below it, so "Canvas" is left out.
    EXPECT_EQ(root->transform()->Find("panel/button")->gameObject()->name, "button");
    panel->SetActive(false);
    // The button itself is still switched on; its inactive parent is enough to hide it from this
    // search.
    EXPECT_EQ(GameObject::Find("button"), nullptr);
    EXPECT_NE(root->transform()->Find("panel/button"), nullptr);  // Transform::Find sees inactive ones
}

}  // namespace
}  // namespace rh
