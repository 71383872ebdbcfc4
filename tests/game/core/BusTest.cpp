/*
 * Drives the message bus frame by frame and checks what its handlers hear. Posting only queues a
 * message; a Step makes the bus hand it out, so the expectations depend on where the Step calls
 * stand. Recorders append "tag:type" to one log, which shows both who received a message and in
 * what order. The cases cover delays, changes to the handler list during delivery, a throwing
 * handler, destroyed handlers, a scene change and shutdown. The last test covers a separate table
 * of named callbacks, which run inside the trigger call without any Step.
 */
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Manager.h"
#include "game/core/MessageCenter.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

// A handler that follows the game's registration discipline.
struct Disciplined : Recorder {
    // Start runs in a Step after creation, so the handler is not on the bus right after
    // AddComponent.
    void Start() override { RegisterHandler(this); }
    void OnDestroy() override { UnregisterHandler(this); }
};

class Bus : public CoreTest {
protected:
    // Registers directly instead of through Start, so the handler can receive in the very next
    // Step. Pass false when the test itself decides when the handler joins.
    Recorder* Handler(const std::string& tag, bool registered = true) {
        auto* r = GameObject::Create(tag)->AddComponent<Recorder>();
        r->log = &log;
        r->tag = tag;
        if (registered) bus().add_handle(r);
        return r;
    }
    // Dereferences without a check, so it must not be used after Quit, when instance() returns
    // null.
    static cmessage_center& bus() { return *cmessage_center::instance(); }
    static void Post(std::string_view type, float delay = 0.0f) {
        auto m = std::make_shared<s_message>(type);
        m->time = delay;
        bus().add_message(m);
    }
    // Shared by the recorders, which hold a pointer to it; one common list makes the interleaving
    // of handlers visible.
    std::vector<std::string> log;
};

TEST_F(Bus, LivesUnderThePersistentRoot) {
    cmessage_center* b = cmessage_center::instance();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject()->name, "cmessage_center");
    ASSERT_NE(Manager::parent(), nullptr);
    EXPECT_EQ(Manager::parent()->name, "ManagerGame");
    EXPECT_EQ(b->transform()->parent(), Manager::parent()->transform());
    EXPECT_EQ(b->gameObject()->scene(), &engine.persistentScene());

    SceneManager::Register("next", -1, [](Scene&) {});
    SceneManager::LoadScene("next");
    Step();
    EXPECT_EQ(cmessage_center::instance(), b);
}

TEST_F(Bus, TakesALiveCopyFromTheScenesBeforeMakingOne) {
    auto* placed = GameObject::Create("placed")->AddComponent<cmessage_center>();
    EXPECT_EQ(cmessage_center::instance(), placed);
    // Still null because the lookup found the placed component and had no need to build the
    // persistent root.
    EXPECT_EQ(Manager::parent(), nullptr);
}

TEST_F(Bus, DeliversInPostingOrderOneFrameLater) {
    Handler("a");
    Handler("b");
    Post(msg::kSkillDown);
    Post(msg::kSkillButtonUp);
    Post(msg::kFightEffect);   // nobody knows it: delivered to all, ignored by all
    EXPECT_TRUE(log.empty());
    Step();
    // Messages form the outer order and handlers the inner one: both handlers get the first
    // message before either gets the second.
    EXPECT_EQ(log, (std::vector<std::string>{"a:技能按下", "b:技能按下", "a:技能按钮抬起", "b:技能按钮抬起", "a:FightEffect", "b:FightEffect"}));
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(Bus, APostDuringDeliveryWaitsForTheNextStep) {
    Handler("a")->onMessage = [](const s_message& m) {
        if (m.m_type == "first") Post("second");
    };
    Handler("b");
    Post("first");
    Step();
    // Draining the queue until empty would already show "second" here; a step stops at what was
    // queued when it began.
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "b:first"}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "b:first", "a:second", "b:second"}));
}

TEST_F(Bus, AHandlerRegisteredDuringDeliveryJoinsAtOnce) {
    Recorder* late = Handler("late", /*registered=*/false);
    Handler("a")->onMessage = [late](const s_message& m) {
        if (m.m_type == "one") bus().add_handle(late);
    };
    Post("one");
    Post("two");
    Step();
    // "late" joins while "one" is being handed out and still receives "one", so the walk over the
    // handlers has to cope with the list growing under it.
    EXPECT_EQ(log, (std::vector<std::string>{"a:one", "late:one", "a:two", "late:two"}));
}

TEST_F(Bus, RegistrationKeepsOneEntryPerHandler) {
    Recorder* a = Handler("a");
    bus().add_handle(a);                    // twice: still one entry
    Recorder* stranger = Handler("stranger", false);
    bus().remove_handle(stranger);          // not registered: no error, no change
    bus().add_handle(nullptr);
    bus().add_message(nullptr);
    EXPECT_EQ(bus().handlerCount(), 1u);
    Post("x");
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:x"}));
    bus().remove_handle(a);
    EXPECT_EQ(bus().handlerCount(), 0u);
    Post("y");
    Step();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Bus, DelayedMessageWaitsUntilItsTimeIsUsedUp) {
    Handler("a");
    Post("late", 0.5f);
    Post("now");
    // 0.125 s frames: 0.5 -> 0.375 -> 0.25 -> 0.125 -> 0 in steps 1..4, delivered in step 5.
    std::vector<int> deliveredAt;
    for (int step = 1; step <= 6; ++step) {
        size_t before = log.size();
        // 0.125 is exact in binary, so four subtractions from 0.5 land exactly on zero; a step
        // such as 0.1 could shift the delivery by rounding.
        Step(1, 0.125f);
        for (size_t i = before; i < log.size(); ++i) deliveredAt.push_back(step);
    }
    // "now" was posted second but arrives first: a waiting message does not hold up those behind
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"a:now", "a:late"}));
    EXPECT_EQ(deliveredAt, (std::vector<int>{1, 5}));
}

TEST_F(Bus, AFailingHandlerEndsTheStepAndTheRestStaysQueued) {
    Handler("a")->onMessage = [](const s_message& m) {
        if (m.m_type == "bad") throw std::runtime_error("broken");
    };
    Handler("b");
    Post("bad");
    Post("after");
    Log::ClearHistory();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:bad"}));   // b never sees "bad"
    EXPECT_TRUE(Log::HistoryContains("broken"));
    // Only "after" is left: "bad" has already gone from the queue when its handler throws, so it
    // is not tried again.
    EXPECT_EQ(bus().queuedCount(), 1u);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:bad", "a:after", "b:after"}));
}

TEST_F(Bus, ADestroyedHandlerReadsAsMissingAndIsDropped) {
    Recorder* gone = Handler("gone");
    Handler("b");
    // The test never calls remove_handle for this one; the bus has to notice the dead entry by
    // itself.
    Destroy(gone->gameObject());
    Step();   // destroyed at the end of this frame
    Post("x");
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b:x"}));
    EXPECT_EQ(bus().handlerCount(), 1u);
}

// A scene object that posts after the bus has stepped in its frame, so the message is still queued
// when the scene ends.
struct LatePoster : Component {
    void LateUpdate() override { cmessage_center::Post("carried over"); }
};

TEST_F(Bus, QueuedMessagesSurviveASceneChange) {
    // A static is usable in the scene builders without a capture. It points into the fixture, so
    // it is valid only while this test runs.
    static std::vector<std::string>* sink;
    sink = &log;
    SceneManager::Register("old", -1, [](Scene&) {
        auto* h = GameObject::Create("oldHandler")->AddComponent<Disciplined>();
        h->log = sink;
        h->tag = "old";
        GameObject::Create("poster")->AddComponent<LatePoster>();
    });
    SceneManager::Register("new", -1, [](Scene&) {
        auto* h = GameObject::Create("newHandler")->AddComponent<Disciplined>();
        h->log = sink;
        h->tag = "new";
    });
    cmessage_center::instance();
    SceneManager::LoadScene("old");
    Step();   // "old" becomes active
    SceneManager::LoadScene("new");
    Step();   // the handler registers, the poster posts, then "new" replaces "old"
    Step();
    // The old handler left the bus with its scene, and the new one registers in Start early enough
    // in the third Step to get the waiting message.
    EXPECT_EQ(log, (std::vector<std::string>{"new:carried over"}));
    EXPECT_EQ(bus().handlerCount(), 1u);
}

TEST_F(Bus, DuringQuitNothingReachesOrRecreatesTheBus) {
    auto* h = GameObject::Create("handler")->AddComponent<Disciplined>();
    h->log = &log;
    Step();   // registers
    ASSERT_EQ(bus().handlerCount(), 1u);
    // Fetched before Quit, since instance() gives null afterwards and the count could not be read.
    cmessage_center* b = cmessage_center::instance();
    engine.Quit();
    EXPECT_TRUE(Manager::applicationQuit());
    EXPECT_EQ(cmessage_center::instance(), nullptr);
    Destroy(h->gameObject());
    Step();
    EXPECT_EQ(b->handlerCount(), 0u);   // its entry is dead, not removed through the bus
    size_t roots = 0;
    // Each comparison adds 0 or 1. A second "ManagerGame" would mean that the handler's
    // unregistering in OnDestroy had built the bus anew.
    for (GameObject* root : engine.persistentScene().GetRootGameObjects()) roots += root->name == "ManagerGame";
    EXPECT_EQ(roots, 1u);
}

TEST(MessageCenterTest, TriggerReachesTheNamedListenersOnly) {
    Engine engine;
    MessageCenter& mc = MessageCenter::Instance();
    std::vector<std::string> calls;
    // The returned handle is what RemoveEvent needs to pick out this one listener under the name.
    auto first = mc.AddEvent("open", [&] { calls.push_back("open 1"); });
    mc.AddEvent("open", [&] { calls.push_back("open 2"); });
    mc.AddEvent("close", [&] { calls.push_back("close"); });
    mc.TriggerEvent("open");
    EXPECT_EQ(mc.type, "open");
    EXPECT_EQ(calls, (std::vector<std::string>{"open 1", "open 2"}));
    mc.RemoveEvent("open", first);
    mc.RemoveEvent("nothing", first);   // no list under that name: nothing happens
    calls.clear();
    mc.TriggerEvent("open");
    mc.TriggerEvent("unknown");
    EXPECT_EQ(calls, (std::vector<std::string>{"open 2"}));
    // The last triggered name is stored even when nobody listens to it.
    EXPECT_EQ(mc.type, "unknown");
    EXPECT_TRUE(mc.eventList.empty());
}

}  // namespace
}  // namespace rh::test
