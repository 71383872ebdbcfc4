/*
 * Checks how bodies turn forces, drag, gravity and requested moves into motion, and how their
 * child colliders follow. Tests set up a body, run frames of one or more fixed steps and compare
 * velocity and position with hand-computed values. Forces and MovePosition are only noted when
 * called and act in the next fixed step, so tests read the state both before and after
 * engine.Frame. Trigger events are read through a Recorder.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/Recorder.h"

namespace rh {
namespace {

// Length of one fixed step; a frame of this length runs exactly one, which the expected values
// count on.
constexpr float kStep = 0.02f;

TEST(Rigidbodies, ForceModesAfterOneStep) {
    // A body of mass 2 given (10, 0, 0) once, then one fixed step.
    struct Case {
        const char* name;
        ForceMode mode;
        float velocity;   // x after the step
    };
    // With the numbers in, x becomes 0.1, 0.2, 5 and 10 in this order.
    const Case cases[] = {
        {"force: divided by mass, times the step", ForceMode::Force, 10.0f / 2.0f * kStep},
        {"acceleration: times the step", ForceMode::Acceleration, 10.0f * kStep},
        {"impulse: divided by mass", ForceMode::Impulse, 10.0f / 2.0f},
        {"velocity change: as given", ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case keeps the body of one case out of the next.
        Engine engine;
        GameObject* go = GameObject::Create("body");
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = 2.0f;
        body->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(body->velocity.x, 0.0f);   // forces wait for the step
        engine.Frame(kStep);
        EXPECT_NEAR(body->velocity.x, c.velocity, 1e-6f);
        // The position already moves with the new velocity in the step that applies the force: for
        // Force, 0.1 × 0.02 = 0.002.
        EXPECT_NEAR(go->transform()->position().x, c.velocity * kStep, 1e-6f);
        engine.Frame(kStep);                 // applied once: the velocity stays
        EXPECT_NEAR(body->velocity.x, c.velocity, 1e-6f);
        EXPECT_NEAR(go->transform()->position().x, 2.0f * c.velocity * kStep, 1e-5f);
    }
}

class Bodies : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(Bodies, IntegrationDragGravityAndTimeScale) {
    GameObject* go = GameObject::Create("body");
    go->transform()->SetPosition({1, 2, 3});
    auto* body = go->AddComponent<Rigidbody>();
    body->velocity = {0, 0, 5};
    engine.Frame(0.1f);   // five fixed steps
    // Five steps of 5 × 0.02 = 0.1 each take z from 3 to 3.5.
    EXPECT_NEAR(go->transform()->position().z, 3.5f, 1e-5f);

    body->drag = 10.0f;   // each step keeps 1 - 10 × 0.02 = 80 %
    engine.Frame(kStep);
    EXPECT_NEAR(body->velocity.z, 4.0f, 1e-5f);

    Time::timeScale = 0.0f;
    // A whole second passes but no fixed step runs, so the drag of 10 that is still set takes
    // nothing off the velocity.
    engine.Frame(1.0f);
    EXPECT_NEAR(body->velocity.z, 4.0f, 1e-5f);
    Time::timeScale = 1.0f;

    body->drag = 0.0f;
    body->velocity = Vector3::zero();
    body->useGravity = true;
    engine.Frame(kStep);
    EXPECT_NEAR(body->velocity.y, -9.81f * kStep, 1e-5f);
    // Gravity adds to the velocity step by step; setting it to zero stops the gain but keeps the
    // speed already reached.
    Physics::SetGravity({0, 0, 0});
    engine.Frame(kStep);
    EXPECT_NEAR(body->velocity.y, -9.81f * kStep, 1e-5f);
}

TEST_F(Bodies, KinematicBodiesIgnoreForcesAndVelocityButFollowMovePosition) {
    GameObject* go = GameObject::Create("body");
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->velocity = {3, 0, 0};
    body->AddForce({100, 0, 0}, ForceMode::Impulse);
    engine.Frame(kStep);
    EXPECT_EQ(go->transform()->position(), Vector3::zero());
    // The field keeps the value it was given, neither cleared nor changed by the impulse; it just
    // does not move the body.
    EXPECT_EQ(body->velocity, Vector3(3, 0, 0));

    body->MovePosition({4, 0, 4});
    EXPECT_EQ(go->transform()->position(), Vector3::zero());   // in the next step
    engine.Frame(kStep);
    EXPECT_EQ(go->transform()->position(), Vector3(4, 0, 4));
}

TEST_F(Bodies, ChildCollidersMoveWithTheBodyAndMeetTriggers) {
    GameObject* enemy = GameObject::Create("enemy");
    auto* body = enemy->AddComponent<Rigidbody>();
    // The recorder sits on the body's object while the collider is on its child, so these events
    // arrive only because the body is told about its child's collider.
    auto* rec = enemy->AddComponent<test::Recorder>();
    GameObject* volume = GameObject::Create("volume", enemy->transform());
    volume->transform()->SetLocalPosition({0, 1, 0});
    volume->AddComponent<SphereCollider>()->SetIsTrigger(true);
    GameObject* post = GameObject::Create("post");
    post->transform()->SetPosition({1.7f, 1, 0});
    post->AddComponent<SphereCollider>();

    body->velocity = {25, 0, 0};   // 0.5 units per step
    engine.Frame(kStep);
    EXPECT_EQ(rec->Take(), "-");   // the volume's centre is at x 0.5, 1.2 from the post's
    engine.Frame(kStep);
    // The centres are now 1.7 - 1.0 = 0.7 apart and the spheres touch. The event comes in the same
    // frame as the move, so the step moves bodies before it looks for pairs.
    EXPECT_EQ(rec->Take(), "Enter,Stay");
    EXPECT_NEAR(volume->transform()->position().x, 1.0f, 1e-5f);
}

TEST_F(Bodies, DisabledBodyStopsMovingAndForgetsPendingForces) {
    GameObject* go = GameObject::Create("body");
    auto* body = go->AddComponent<Rigidbody>();
    body->velocity = {1, 0, 0};
    body->AddForce({0, 0, 50}, ForceMode::VelocityChange);
    // Disabling takes the body out of the world and drops the waiting force, but leaves the
    // velocity field alone.
    body->SetEnabled(false);
    engine.Frame(kStep);
    EXPECT_EQ(go->transform()->position(), Vector3::zero());
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0u);
    body->SetEnabled(true);
    engine.Frame(kStep);
    // Had the force survived, z would be 50 here; x moves on at the old speed of 1, covering 0.02
    // in this step.
    EXPECT_NEAR(body->velocity.z, 0.0f, 1e-6f);
    EXPECT_NEAR(go->transform()->position().x, kStep, 1e-6f);
}

}  // namespace
}  // namespace rh
