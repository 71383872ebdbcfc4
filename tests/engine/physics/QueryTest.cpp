/*
 * Checks ray casts and sphere overlaps against a small fixed scene of two spheres and a ground
 * box. SetUp builds the scene for each test; the tests then query it directly, mostly through Hit,
 * which reduces a cast to the name of the object it met. Layer masks, trigger settings and
 * distance limits decide which colliders count. No frame is run anywhere here, so the queries have
 * to work on colliders that no physics step has seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace rh {
namespace {

class Queries : public ::testing::Test {
protected:
    Engine engine;

    // Two spheres of radius 1 at height 2 on the +z axis, a trigger at z 5 (layer 2) and a solid
    // one at z 10 (layer 1), above the flat ground (a thin box tagged "skillManager", layer 3,
    // its top at height 0).
    void SetUp() override {
        trigger = Sphere("trigger", {0, 2, 5}, 1.0f, true, 2);
        solid = Sphere("solid", {0, 2, 10}, 1.0f, false, 1);
        GameObject* ground = GameObject::Create("ground");
        ground->tag = "skillManager";
        ground->layer = 3;
        // The box is 0.1 high, so its centre lies 0.05 below the ground level to put the top face
        // at 0. Its 60 units of width end at x and z ±30.
        ground->transform()->SetPosition({0, -0.05f, 0});
        groundBox = ground->AddComponent<BoxCollider>();
        groundBox->SetSize({60, 0.1f, 60});
    }

    // The layer is set before the collider is added, so no Physics::SyncLayers call is needed;
    // keep that order.
    static GameObject* Sphere(const char* name, Vector3 at, float radius, bool trigger, int layer) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return go;
    }

    // Answers "none" on a miss, so hits and misses fit into one column of expected names. No
    // object in the scene may bear that name.
    static std::string Hit(const Ray& ray, float maxDistance = Mathf::Infinity, int mask = Physics::kAllLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, maxDistance, mask, q)) return "none";
        return hit.collider->gameObject()->name;
    }

    GameObject* trigger = nullptr;
    GameObject* solid = nullptr;
    BoxCollider* groundBox = nullptr;
};

TEST_F(Queries, RaycastTakesTheNearestAllowedCollider) {
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        int mask;
        QueryTriggerInteraction q;
        const char* expected;
    };
    // From z -2 the trigger's surface at z 4 is 6 away and the solid one's at z 9 is 11 away. A
    // limit of 5.9 therefore misses while 6.0 still hits: the limit itself is included. Mask bits
    // are layer numbers, so 1 << 1 admits only the solid sphere and 1 << 3 only the ground, which
    // a level ray at height 2 never meets. The ground ends at x 30, so the ray at 31 falls past
    // it.
    const Case cases[] = {
        {"nearest first", {{0, 2, -2}, {0, 0, 1}}, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, "trigger"},
        {"triggers left out", {{0, 2, -2}, {0, 0, 1}}, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore, "solid"},
        {"mask leaves the nearer out", {{0, 2, -2}, {0, 0, 1}}, Mathf::Infinity, 1 << 1, QueryTriggerInteraction::UseGlobal, "solid"},
        {"mask leaves both out", {{0, 2, -2}, {0, 0, 1}}, Mathf::Infinity, 1 << 3, QueryTriggerInteraction::UseGlobal, "none"},
        {"too short", {{0, 2, -2}, {0, 0, 1}}, 5.9f, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, "none"},
        {"just long enough", {{0, 2, -2}, {0, 0, 1}}, 6.0f, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, "trigger"},
        {"starting inside skips that one", {{0, 2, 5}, {0, 0, 1}}, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, "solid"},
        {"pointing away", {{0, 2, -2}, {0, 0, -1}}, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, "none"},
        {"down onto the ground", {{3, 10, 3}, {0, -1, 0}}, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, "ground"},
        {"past the edge of the ground", {{31, 10, 0}, {0, -1, 0}}, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hit(c.ray, c.maxDistance, c.mask, c.q), c.expected);
    }
}

TEST_F(Queries, RaycastReportsPointNormalAndDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 2, -2}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-5f);
    // The normal faces back towards the ray's origin, against its +z direction.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_EQ(hit.transform(), trigger->transform());

    // A slanted ray onto the ground from above: it meets the top face at height 0.
    ASSERT_TRUE(Physics::Raycast(Ray({10, 10, 0}, {-1, -1, 0}), hit, Mathf::Infinity, 1 << 3));
    // The mask admits only the ground. Falling 10 units along a 45 degree slope also carries the
    // ray 10 units sideways, from x 10 to 0.
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // The direction was given with length sqrt(2), yet the distance is in world units, about
    // 14.14, and not the 10 multiples of that vector.
    EXPECT_NEAR(hit.distance, 10.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_TRUE(hit.collider->CompareTag("skillManager"));
}

TEST_F(Queries, RaycastAgainstATurnedBox) {
    GameObject* box = GameObject::Create("box");
    box->transform()->SetPosition({0, 2, 20});
    box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    // Along -z from beyond the box: it meets the corner that the turn points at +z.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 2, 30}, {0, 0, -1}), hit));
    EXPECT_EQ(hit.collider->gameObject(), box);
    // Half the diagonal of a 2 by 2 square is sqrt(2), so the corner stands at about z 21.414.
    // Both spheres lie further along the ray, so they do not get in the way.
    EXPECT_NEAR(hit.point.z, 20.0f + std::sqrt(2.0f), 1e-4f);
    // 1.3 beside the axis only the turned box reaches (an upright one ends at 1), and only near
    // its corner.
    ASSERT_TRUE(Physics::Raycast(Ray({1.3f, 2, 30}, {0, 0, -1}), hit));
    EXPECT_EQ(hit.collider->gameObject(), box);
    // The turned face slopes at 45 degrees, so each unit to the side costs one unit of z: 21.414 -
    // 1.3 = 20.114. Its normal has equal x and z parts.
    EXPECT_NEAR(hit.point.z, 20.0f + std::sqrt(2.0f) - 1.3f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.z, std::sqrt(0.5f), 1e-4f);
}

TEST_F(Queries, QueriesSeeTheCollidersWhereTheyStandNow) {
    EXPECT_EQ(Hit(Ray({0, 2, -2}, {0, 0, 1})), "trigger");
    trigger->transform()->SetPosition({5, 2, 5});   // no physics step since
    // The moved trigger has left the ray's line, which opens the way to the solid sphere behind
    // it.
    EXPECT_EQ(Hit(Ray({0, 2, -2}, {0, 0, 1})), "solid");
    solid->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Hit(Ray({0, 2, -2}, {0, 0, 1})), "none");
    // This changes what UseGlobal means, the default of Hit. The trigger now at x 5 is missed by
    // the first cast below and found by the second, whose explicit Collide overrides the setting.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Hit(Ray({5, 2, -2}, {0, 0, 1})), "none");
    EXPECT_EQ(Hit(Ray({5, 2, -2}, {0, 0, 1}), Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::Collide),
              "trigger");
}

TEST_F(Queries, CameraRayThroughTheScreenFindsTheGround) {
    GameObject* cam = GameObject::Create("camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 20, -20});
    cam->transform()->LookAt({0, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    // Half the pixel size is the middle of the view at any resolution, so the ray runs along the
    // camera's forward direction to the point given to LookAt.
    Ray ray = camera->ScreenPointToRay({camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(hit.collider->CompareTag("skillManager"));
    // The point looked at lies on the ground's top face, so the hit is the origin itself.
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-3f);
}

TEST_F(Queries, OverlapSphereListsEveryTouchingCollider) {
    // Sorts the names first, so the expected strings do not depend on the order in which
    // OverlapSphere lists its colliders.
    auto names = [](std::vector<Collider*> cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        std::sort(out.begin(), out.end());
        std::string joined;
        for (const auto& n : out) joined += (joined.empty() ? "" : ",") + n;
        return joined;
    };
    const Vector3 between{0, 2, 7.5f};   // 2.5 from both spheres' centres, 2 above the ground
    // A sphere of radius 1 whose centre is 2.5 away is touched from a query radius of 1.5 on: 1.6
    // reaches both and 1.4 neither. The ground, 2 below, needs more than 2, hence 2.1.
    EXPECT_EQ(names(Physics::OverlapSphere(between, 1.6f)), "solid,trigger");
    EXPECT_EQ(names(Physics::OverlapSphere(between, 1.4f)), "");
    EXPECT_EQ(names(Physics::OverlapSphere(between, 2.1f)), "ground,solid,trigger");
    // The trigger is on layer 2, which this mask lacks; the next check leaves it out by its
    // trigger flag instead.
    EXPECT_EQ(names(Physics::OverlapSphere(between, 2.1f, (1 << 1) | (1 << 3))), "ground,solid");
    EXPECT_EQ(names(Physics::OverlapSphere(between, 2.1f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)),
              "ground,solid");
}

}  // namespace
}  // namespace rh
