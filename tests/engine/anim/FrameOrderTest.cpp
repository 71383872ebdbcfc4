// The whole frame in order, with every kind of per-frame work the engine runs: input, fixed
// steps, Update, timed sequences, tweens, LateUpdate, deferred destruction.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rh {
namespace {

std::string g_log;
void Note(const char* what) { g_log += (g_log.empty() ? "" : " ") + std::string(what); }

struct InputProbe : System {
    void InputPhase() override { Note("input"); }
    void PhysicsStep() override { Note("physics"); }
    void EndOfFrame() override { Note("end"); }
};

class Everything : public Component {
public:
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroyed"); }
    Co Sequence() {
        co_await NextFrame();
        Note("coroutine");
    }
};

TEST(FrameOrder, InputFixedStepsUpdateCoroutinesTweensLateUpdateDestruction) {
    Engine engine;
    InputProbe probe;
    engine.AddSystem(&probe);
    GameObject* go = GameObject::Create("thing");
    auto* thing = go->AddComponent<Everything>();
    engine.Frame(0.02f);   // Start runs here; the sequence and the tween begin below
    thing->StartCoroutine(thing->Sequence());
    // The tween's owner stays; a tween whose object is being destroyed would end silently.
    Tween::Float(GameObject::Create("owner"), 0.0f, 1.0f, 0.001f, [](float) {}).OnComplete([] { Note("tween"); });
    Destroy(go);
    g_log.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(g_log, "input fixed physics update coroutine tween late destroyed end");
    engine.RemoveSystem(&probe);
}

}  // namespace
}  // namespace rh
