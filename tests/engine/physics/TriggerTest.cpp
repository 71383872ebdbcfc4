#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/Recorder.h"

namespace rh {
namespace {

using test::Recorder;

constexpr float kStep = 0.02f;   // one fixed step per frame

SphereCollider* AddSphere(GameObject* go, float radius, bool trigger) {
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
}

// What happens to the other collider before a frame of one fixed step.
enum Step { Apart, Touch, DisableOther, EnableOther, ToggleOther, DeactivateOther, DeactivateGroup, DestroyOther,
            IgnoreLayers, SelfSolid, Paused, ScaleAway, ShrinkOther, NudgeAndScaleAway };

// A trigger sphere "self" at the origin (layer 8) and a solid sphere "other" (layer 9) inside a
// group object, both of radius 0.5. Answers the events self received, frame by frame, joined
// by '|'.
std::string RunTriggerSteps(const std::vector<Step>& steps) {
    Engine engine;
    GameObject* self = GameObject::Create("self");
    self->layer = 8;
    AddSphere(self, 0.5f, true);
    auto* rec = self->AddComponent<Recorder>();
    GameObject* group = GameObject::Create("group");
    GameObject* made = GameObject::Create("other", group->transform());
    made->layer = 9;
    made->transform()->SetPosition({5, 0, 0});
    AddSphere(made, 0.5f, false);
    Ref<GameObject> other(made);   // reads as null once destroyed

    std::string out;
    for (Step s : steps) {
        Time::timeScale = 1.0f;
        GameObject* o = other.get();
        SphereCollider* oc = o ? o->GetComponent<SphereCollider>() : nullptr;
        switch (s) {
            case Apart: if (o) o->transform()->SetPosition({5, 0, 0}); break;
            case Touch: if (o) o->transform()->SetPosition({0.9f, 0, 0}); break;
            case DisableOther: oc->SetEnabled(false); break;
            case EnableOther: oc->SetEnabled(true); break;
            case ToggleOther: o->SetActive(false); o->SetActive(true); break;
            case DeactivateOther: o->SetActive(false); break;
            case DeactivateGroup: group->SetActive(false); break;
            case DestroyOther: Destroy(o); break;
            case IgnoreLayers: Physics::IgnoreLayerCollision(8, 9); break;
            case SelfSolid: self->GetComponent<SphereCollider>()->SetIsTrigger(false); break;
            case Paused: Time::timeScale = 0.0f; break;
            case ScaleAway: self->transform()->SetLocalScale({0.2f, 0.2f, 0.2f}); break;   // radius 0.1
            case NudgeAndScaleAway:   // a move and another change of one transform in one step
                self->transform()->SetPosition({0.05f, 0, 0});
                self->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
                break;
            case ShrinkOther: oc->SetRadius(0.1f); break;
        }
        engine.Frame(kStep);
        out += (out.empty() ? "" : "|") + rec->Take();
    }
    return out;
}

TEST(TriggerPairs, EventsPerFixedStep) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* expected;
    };
    const Case cases[] = {
        {"touch then part", {Apart, Touch, Apart}, "-|Enter,Stay|Exit"},
        {"keeps touching", {Touch, Touch, Touch}, "Enter,Stay|Stay|Stay"},
        {"disabled inside: silent", {Touch, DisableOther, Apart}, "Enter,Stay|-|-"},
        {"deactivated inside: silent", {Touch, DeactivateOther, Apart}, "Enter,Stay|-|-"},
        {"its parent deactivated inside: silent", {Touch, DeactivateGroup, Apart}, "Enter,Stay|-|-"},
        // Destruction waits for the end of the frame, so that frame still sees the pair.
        {"destroyed inside: silent", {Touch, DestroyOther, Touch, Touch}, "Enter,Stay|Stay|-|-"},
        {"enabled again inside enters again", {Touch, DisableOther, EnableOther}, "Enter,Stay|-|Enter,Stay"},
        {"off and on between steps enters again", {Touch, ToggleOther}, "Enter,Stay|Enter,Stay"},
        {"layers ignored while touching", {Touch, IgnoreLayers, Touch}, "Enter,Stay|Exit|-"},
        {"trigger turned off while touching", {Touch, SelfSolid, Touch}, "Enter,Stay|Exit|-"},
        {"time scale 0 runs no step", {Touch, Paused, Paused, Apart}, "Enter,Stay|-|-|Exit"},
        {"scaled down out of reach", {Touch, ScaleAway}, "Enter,Stay|Exit"},
        {"moved and scaled down out of reach", {Touch, NudgeAndScaleAway}, "Enter,Stay|Exit"},
        {"radius shrunk out of reach", {Touch, ShrinkOther}, "Enter,Stay|Exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunTriggerSteps(c.steps), c.expected);
    }
}

class Triggers : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(Triggers, BothSidesHearEachPairOnceWithTheOtherCollider) {
    GameObject* a = GameObject::Create("a");
    AddSphere(a, 0.5f, true);
    auto* ra = a->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({0, 0.5f, 0});
    AddSphere(b, 0.5f, true);
    auto* rb = b->AddComponent<Recorder>();
    engine.Frame(kStep);
    EXPECT_EQ(ra->others, (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(rb->others, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(ra->Take(), "Enter,Stay");
    EXPECT_EQ(rb->Take(), "Enter,Stay");
}

// A bullet group named by its damage holds the bullet's collider as a child; the enemy reads the
// group's name through the collider it was given.
TEST_F(Triggers, OtherIsTheChildColliderInsideItsGroup) {
    GameObject* enemy = GameObject::Create("enemy");
    AddSphere(enemy, 0.5f, true);
    auto* rec = enemy->AddComponent<Recorder>();

    struct ParentName : Component {
        std::string seen;
        void OnTriggerEnter(Collider& other) override {
            Transform* p = other.transform()->parent();
            seen = p ? p->gameObject()->name : "(none)";
        }
    };
    auto* reader = enemy->AddComponent<ParentName>();

    GameObject* group = GameObject::Create("16");
    group->transform()->SetPosition({3, 0, 0});
    GameObject* bullet = GameObject::Create("bullet", group->transform());
    bullet->tag = "bulletSon";
    bullet->transform()->SetLocalPosition({-2.6f, 0, 0});   // at x = 0.4 in the world
    AddSphere(bullet, 0.1f, true);

    engine.Frame(kStep);
    EXPECT_EQ(rec->others, (std::vector<std::string>{"bullet", "bullet"}));
    EXPECT_EQ(reader->seen, "16");

    // Moving the group moves the child collider out.
    group->transform()->SetPosition({10, 0, 0});
    rec->Take();
    engine.Frame(kStep);
    EXPECT_EQ(rec->Take(), "Exit");
}

// Two colliders on one object: the transform reports its moves under the first; when that one
// leaves, the second takes over, a move made just before included.
TEST_F(Triggers, SecondColliderOfAnObjectKeepsItsMovesWhenTheFirstLeaves) {
    GameObject* self = GameObject::Create("self");
    self->transform()->SetPosition({10, 0, 0});
    AddSphere(self, 0.5f, true);
    auto* rec = self->AddComponent<Recorder>();
    GameObject* two = GameObject::Create("two");
    SphereCollider* first = AddSphere(two, 0.5f, true);
    AddSphere(two, 0.5f, true);
    engine.Frame(kStep);
    EXPECT_EQ(rec->Take(), "-");

    two->transform()->SetPosition({10.9f, 0, 0});
    first->SetEnabled(false);
    engine.Frame(kStep);
    EXPECT_EQ(rec->Take(), "Enter,Stay");
    two->transform()->SetPosition({5, 0, 0});
    engine.Frame(kStep);
    EXPECT_EQ(rec->Take(), "Exit");
}

// The same object, moved while its first collider gets an offset: the second sphere stands where
// the object does.
TEST_F(Triggers, SecondColliderOfAnObjectFollowsAMoveWhileTheFirstChanges) {
    GameObject* self = GameObject::Create("self");
    self->transform()->SetPosition({10, 0, 0});
    AddSphere(self, 0.5f, true);
    auto* rec = self->AddComponent<Recorder>();
    GameObject* two = GameObject::Create("two");
    SphereCollider* first = AddSphere(two, 0.5f, true);
    AddSphere(two, 0.5f, true);
    engine.Frame(kStep);

    two->transform()->SetPosition({10.9f, 0, 0});
    first->SetCenter({0, 0, 20});   // the first one goes far away, the second touches
    engine.Frame(kStep);
    EXPECT_EQ(rec->Take(), "Enter,Stay");
}

TEST(TriggerBodies, AttachedBodyObjectHearsItsChildColliders) {
    struct Case {
        const char* name;
        bool bodyOnChild;      // the body sits on the collider's own object instead of its parent
        bool bodyEnabled;
        const char* parentHears;
        const char* childHears;
    };
    const Case cases[] = {
        {"body on the parent", false, true, "Enter,Stay", "Enter,Stay"},
        {"body on the collider's object: told once", true, true, "-", "Enter,Stay"},
        {"disabled body does not count", false, false, "-", "Enter,Stay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject* enemy = GameObject::Create("enemy");
        auto* parentRec = enemy->AddComponent<Recorder>();
        GameObject* volume = GameObject::Create("volume", enemy->transform());
        auto* col = AddSphere(volume, 0.5f, true);
        auto* childRec = volume->AddComponent<Recorder>();
        Rigidbody* body = (c.bodyOnChild ? volume : enemy)->AddComponent<Rigidbody>();
        body->SetEnabled(c.bodyEnabled);
        EXPECT_EQ(col->attachedRigidbody(), c.bodyEnabled ? body : nullptr);
        GameObject* bullet = GameObject::Create("bullet");
        AddSphere(bullet, 0.1f, true);
        e.Frame(kStep);
        EXPECT_EQ(parentRec->Take(), c.parentHears);
        EXPECT_EQ(childRec->Take(), c.childHears);
    }
}

TEST_F(Triggers, ColliderMovedUnderAnotherBodyReportsToIt) {
    GameObject* first = GameObject::Create("first");
    auto* firstBody = first->AddComponent<Rigidbody>();
    auto* firstRec = first->AddComponent<Recorder>();
    GameObject* second = GameObject::Create("second");
    auto* secondBody = second->AddComponent<Rigidbody>();
    auto* secondRec = second->AddComponent<Recorder>();
    GameObject* volume = GameObject::Create("volume", first->transform());
    auto* col = AddSphere(volume, 0.5f, true);
    GameObject::Create("probe")->AddComponent<SphereCollider>();
    EXPECT_EQ(col->attachedRigidbody(), firstBody);
    engine.Frame(kStep);
    EXPECT_EQ(firstRec->Take(), "Enter,Stay");

    volume->transform()->SetParent(second->transform());
    engine.Frame(kStep);
    EXPECT_EQ(col->attachedRigidbody(), secondBody);
    EXPECT_EQ(firstRec->Take(), "-");
    EXPECT_EQ(secondRec->Take(), "Stay");
}

// A component that does something to another object when it hears an event.
class Reaction : public Component {
public:
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        if (onEnter) onEnter(other);
    }
};

// A zombie killed by a bullet goes back to its pool inside its own handler; the bullet, the other
// side, must still hear that it hit (a bullet stops at the first zombie it touches).
TEST_F(Triggers, TheOtherSideHearsATouchWhoseFirstSideLeftInItsHandler) {
    for (bool bulletFirst : {false, true}) {
        SCOPED_TRACE(bulletFirst ? "bullet made first" : "zombie made first");
        GameObject* bullet = nullptr;
        if (bulletFirst) bullet = GameObject::Create("bullet");
        GameObject* zombie = GameObject::Create("zombie");
        if (!bulletFirst) bullet = GameObject::Create("bullet");
        AddSphere(zombie, 0.5f, true);
        AddSphere(bullet, 0.1f, true);
        auto* dies = zombie->AddComponent<Reaction>();
        dies->onEnter = [zombie](Collider&) { zombie->SetActive(false); };
        auto* bulletRec = bullet->AddComponent<Recorder>();
        engine.Frame(kStep);
        EXPECT_EQ(bulletRec->others, (std::vector<std::string>{"zombie"}));
        EXPECT_EQ(bulletRec->Take(), "Enter");   // no Stay: the pair ended with the zombie
        Destroy(bullet);
        Destroy(zombie);
        engine.Frame(0.0f);
    }
}

TEST_F(Triggers, HandlerThatDeactivatesTheOtherEndsThatSideOfThePair) {
    // self: [Reaction (deactivates the bullet), Recorder]; the bullet also records. The touch
    // happened, so self hears all of it; the bullet, gone from the world, hears nothing more.
    GameObject* self = GameObject::Create("self");
    AddSphere(self, 0.5f, true);
    auto* reaction = self->AddComponent<Reaction>();
    auto* selfRec = self->AddComponent<Recorder>();
    GameObject* bullet = GameObject::Create("bullet");
    AddSphere(bullet, 0.1f, true);
    auto* bulletRec = bullet->AddComponent<Recorder>();
    // A second enemy at the same spot still hears its own pair with self.
    GameObject* third = GameObject::Create("third");
    third->transform()->SetPosition({0.3f, 0, 0});
    AddSphere(third, 0.1f, true);
    auto* thirdRec = third->AddComponent<Recorder>();

    reaction->onEnter = [bullet](Collider& other) {
        if (other.gameObject() == bullet) bullet->SetActive(false);
    };
    engine.Frame(kStep);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(bulletRec->Take(), "-");                       // its pair ended before its turn
    EXPECT_EQ(selfRec->others, (std::vector<std::string>{"bullet", "third", "third"}));
    EXPECT_EQ(thirdRec->Take(), "Enter,Stay");
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 2u);

    // Reactivated in the same place: a new pair.
    selfRec->Take();
    reaction->onEnter = nullptr;
    bullet->SetActive(true);
    engine.Frame(kStep);
    EXPECT_EQ(bulletRec->Take(), "Enter,Stay");
}

TEST_F(Triggers, HandlerThatDestroysOrDeactivatesItselfOrEnablesNewColliders) {
    GameObject* self = GameObject::Create("self");
    AddSphere(self, 0.5f, true);
    auto* reaction = self->AddComponent<Reaction>();
    auto* selfRec = self->AddComponent<Recorder>();
    std::vector<GameObject*> spawned;
    // Each Enter makes several new colliders on top of self (growing the world's arrays while it
    // walks them) and then deactivates self.
    reaction->onEnter = [&](Collider&) {
        for (int i = 0; i < 40; ++i) {
            GameObject* go = GameObject::Create("spawn");
            AddSphere(go, 0.5f, true);
            spawned.push_back(go);
        }
        self->SetActive(false);
    };
    for (int i = 0; i < 3; ++i) {
        GameObject* b = GameObject::Create("bullet");
        AddSphere(b, 0.1f, true);
        b->AddComponent<Recorder>();
    }
    engine.Frame(kStep);
    EXPECT_EQ(spawned.size(), 40u);                  // the first Enter deactivated self
    EXPECT_EQ(selfRec->Take(), "-");                 // later components of self hear nothing
    reaction->onEnter = nullptr;
    engine.Frame(kStep);                             // the spawned colliders pair up normally
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 43u * 42u / 2u);   // 3 bullets and 40 spawns, all at the origin
}

// The bullet push: the enemy pushes itself on Enter, the bullet returns to its pool at once, and
// since deactivation is silent the enemy's Exit handler (which would stop the body) never runs.
TEST_F(Triggers, BulletPushSurvivesTheBulletsDeactivation) {
    struct Enemy : Component {
        Rigidbody* body = nullptr;
        int exits = 0;
        void OnTriggerEnter(Collider& other) override {
            body->AddForce(other.transform()->forward() * 35.0f);
            other.gameObject()->SetActive(false);
        }
        void OnTriggerExit(Collider&) override {
            ++exits;
            body->velocity = Vector3::zero();
        }
    };
    GameObject* enemy = GameObject::Create("enemy");
    AddSphere(enemy, 0.5f, true);
    auto* logic = enemy->AddComponent<Enemy>();
    logic->body = enemy->AddComponent<Rigidbody>();
    GameObject* bullet = GameObject::Create("bullet");
    bullet->transform()->SetPosition({0, 0, -0.4f});
    AddSphere(bullet, 0.1f, true);

    engine.Frame(kStep);   // Enter: the force waits for the next step
    EXPECT_FALSE(bullet->activeSelf());
    engine.Frame(kStep);   // the force acts: 35 N on 1 kg for 0.02 s
    EXPECT_EQ(logic->exits, 0);
    EXPECT_NEAR(logic->body->velocity.z, 0.7f, 1e-6f);
    EXPECT_NEAR(enemy->transform()->position().z, 0.7f * kStep, 1e-6f);
}

TEST(TriggerShapes, BoxAndSphereShapes) {
    struct Case {
        const char* name;
        Vector3 boxSize;
        float yawDeg;
        Vector3 spherePos;
        bool touching;
    };
    const Case cases[] = {
        {"inside the box", {2, 2, 2}, 0, {0.5f, 0, 0}, true},
        {"beside a face", {2, 2, 2}, 0, {1.4f, 0, 0}, true},
        {"past the face", {2, 2, 2}, 0, {1.6f, 0, 0}, false},
        {"near a corner, outside the rounded reach", {2, 2, 2}, 0, {1.4f, 0, 1.4f}, false},
        // Turned 45 degrees, the corner points along +x: its tip is at x = sqrt(2).
        {"turned box reaches further along its diagonal", {2, 2, 2}, 45, {1.8f, 0, 0}, true},
        {"turned box is narrower along its faces' old normal", {2, 2, 2}, 45, {1.1f, 0, 1.1f}, false},
        {"flat ground below", {100, 0.2f, 100}, 0, {7, 0.5f, -3}, true},
        {"above the flat ground", {100, 0.2f, 100}, 0, {7, 0.7f, -3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject* box = GameObject::Create("box");
        box->transform()->SetRotation(Quaternion::Euler(0, c.yawDeg, 0));
        auto* bc = box->AddComponent<BoxCollider>();
        bc->SetSize(c.boxSize);
        bc->SetIsTrigger(true);
        auto* rec = box->AddComponent<Recorder>();
        GameObject* ball = GameObject::Create("ball");
        ball->transform()->SetPosition(c.spherePos);
        AddSphere(ball, 0.5f, false);
        e.Frame(kStep);
        EXPECT_EQ(rec->Take(), c.touching ? "Enter,Stay" : "-");
    }
}

TEST_F(Triggers, SphereRadiusFollowsTheLargestScaleAxisAndTheCentreTurnsWithTheObject) {
    GameObject* s = GameObject::Create("s");
    s->transform()->SetLocalScale({1, 3, 2});
    s->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* c = AddSphere(s, 0.5f, true);
    c->SetCenter({0, 0, 1});   // forward of an object turned 90 degrees: +x, scaled by 2
    Bounds b = c->bounds();
    EXPECT_NEAR(b.center.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.center.z, 0.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace rh
