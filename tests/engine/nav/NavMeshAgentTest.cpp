/*
 * Checks how an agent walks towards a destination on the ground: its speed, stopping, turning,
 * acceleration and warping. Tests create an agent with Make, give it a destination, advance the
 * engine in frames of 0.1 s with Run, and read the transform and the agent's reported state. An
 * agent moves only while frames run, so expected positions are speed times simulated time. Tests
 * that change Time::timeScale must set it back before they expect movement again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace rh {
namespace {

class Agents : public ::testing::Test {
protected:
    Engine engine;

    // An agent at `from` facing +z, at 2 units per second, starting at full speed.
    NavMeshAgent* Make(Vector3 from = Vector3::zero()) {
        GameObject* go = GameObject::Create("walker");
        go->transform()->SetPosition(from);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->speed = 2.0f;
        // Zero means no ramp at all, not an agent that cannot move; the expected distances in most
        // tests rest on full speed from the first frame.
        agent->acceleration = 0.0f;
        return agent;
    }
    // Adding 0.5 before the cast rounds to the nearest frame count, so a product just under a
    // whole number does not lose a frame. Run(2.5f) makes 25 frames.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) engine.Frame(0.1f);
    }
    static Vector3 Pos(NavMeshAgent* a) { return a->transform()->position(); }
};

TEST_F(Agents, WalksStraightOnTheGroundAtItsSpeed) {
    NavMeshAgent* a = Make({0, 1, 0});
    EXPECT_FALSE(a->hasPath());
    a->SetDestination({10, 5, 0});   // the height of the destination is ignored
    Run(1.0f);
    EXPECT_NEAR(Pos(a).x, 2.0f, 1e-4f);
    EXPECT_EQ(Pos(a).y, 1.0f);
    EXPECT_NEAR(a->velocity().x, 2.0f, 1e-4f);
    // Measured along the ground: 10 - 2 = 8, without the 4 units of height between agent and
    // destination.
    EXPECT_NEAR(a->remainingDistance(), 8.0f, 1e-4f);
    EXPECT_TRUE(a->hasPath());
}

TEST_F(Agents, StopsAtTheStoppingDistanceWithoutOvershooting) {
    struct Case {
        const char* name;
        float stoppingDistance;
        float endX;
    };
    const Case cases[] = {{"exactly on the destination", 0.0f, 3.0f}, {"one unit short", 1.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = Make();
        a->stoppingDistance = c.stoppingDistance;
        a->SetDestination({3, 0, 0});
        Run(2.5f);   // 5 units of walking time for 3 units of way
        // A frame covers 0.2 units, so the last one has to be cut short to end on 3 or 2 exactly.
        EXPECT_NEAR(Pos(a).x, c.endX, 1e-4f);
        EXPECT_EQ(a->velocity(), Vector3::zero());
        // Pushed away, it walks back.
        a->transform()->SetPosition({-1, 0, 0});
        // Arriving does not drop the path: with no new SetDestination, 0.5 s at speed 2 brings it
        // from -1 to 0.
        Run(0.5f);
        EXPECT_NEAR(Pos(a).x, 0.0f, 1e-4f);
        Destroy(a->gameObject());
        // Destruction takes effect at the end of a frame; a frame of zero length clears the agent
        // away without simulated time before the next case.
        engine.Frame(0.0f);
    }
}

TEST_F(Agents, HoldsStillWhileStoppedPausedDisabledOrWithoutPath) {
    NavMeshAgent* a = Make();
    a->SetDestination({0, 0, 10});
    a->isStopped = true;
    Run(1.0f);
    EXPECT_EQ(Pos(a), Vector3::zero());
    EXPECT_EQ(a->velocity(), Vector3::zero());
    a->isStopped = false;
    Time::timeScale = 0.0f;
    Run(1.0f);
    EXPECT_EQ(Pos(a), Vector3::zero());
    Time::timeScale = 1.0f;
    a->SetEnabled(false);
    Run(1.0f);
    EXPECT_EQ(Pos(a), Vector3::zero());
    a->SetEnabled(true);
    Run(1.0f);
    // Exactly one second of walking: none of the held seconds is made up for, and the destination
    // outlived each hold.
    EXPECT_NEAR(Pos(a).z, 2.0f, 1e-4f);
    a->ResetPath();
    Run(1.0f);
    EXPECT_NEAR(Pos(a).z, 2.0f, 1e-4f);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(Agents, TurnsToFaceItsWayAtItsAngularSpeed) {
    NavMeshAgent* a = Make();
    a->angularSpeed = 90.0f;
    a->SetDestination({100, 0, 0});   // a right angle to its right
    Run(0.5f);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 45.0f, 0.01f);
    Run(1.0f);
    // 1.5 s at 90 degrees per second would reach 135, so the turn has to end at the wanted
    // heading.
    EXPECT_NEAR(a->transform()->eulerAngles().y, 90.0f, 0.01f);

    NavMeshAgent* b = Make();
    b->updateRotation = false;
    b->SetDestination({100, 0, 0});
    Run(0.5f);
    EXPECT_NEAR(b->transform()->eulerAngles().y, 0.0f, 0.01f);
}

TEST_F(Agents, SpeedRisesByTheAccelerationAndFallsAtOnce) {
    NavMeshAgent* a = Make();
    a->acceleration = 4.0f;   // full speed of 2 after 0.5 s
    a->SetDestination({100, 0, 0});
    Run(0.5f);                // 0.1 s at each of 0.4, 0.8, 1.2, 1.6 and 2.0 units per second
    // The speed is raised before the move within a frame: (0.4 + 0.8 + 1.2 + 1.6 + 2.0) × 0.1 =
    // 0.6.
    EXPECT_NEAR(Pos(a).x, 0.6f, 1e-4f);
    a->speed = 0.5f;
    Run(0.1f);
    // Acceleration does not limit slowing down; at 4 per second one frame would only have come
    // down to 1.6.
    EXPECT_NEAR(a->velocity().x, 0.5f, 1e-4f);
}

TEST_F(Agents, WarpMovesAtOnceAndDropsThePath) {
    NavMeshAgent* a = Make();
    a->SetDestination({10, 0, 0});
    Run(0.5f);
    EXPECT_TRUE(a->Warp({-5, 0, 3}));
    EXPECT_FALSE(a->hasPath());
    // A second of frames shows that the old destination no longer pulls the agent.
    Run(1.0f);
    EXPECT_EQ(Pos(a), Vector3(-5, 0, 3));
    EXPECT_EQ(a->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace rh
