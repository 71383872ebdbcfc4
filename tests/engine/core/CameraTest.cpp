/*
 * Checks the camera's conversions between world and screen and the mapping from locale names to
 * language names. The camera tests share one tilted view whose axis runs through the world origin,
 * which therefore has to land in the middle of the screen. Points are projected to the screen and
 * brought back as a ray and as a world point, so both directions must agree.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace rh {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A battle-like view: the camera above and behind the origin, looking down at it.
class CameraTest : public ::testing::Test {
protected:
    // The tag has to be set for Camera::main() to find this camera. The position is set before
    // LookAt, since the direction to the origin depends on it.
    CameraTest() {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
        go->transform()->SetPosition({0, 51, -49});
        go->transform()->LookAt({0, 0, 0});
    }
    Engine engine;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, TheOriginIsAtTheScreenCentreAndRaysComeBack) {
    EXPECT_EQ(Camera::main(), cam);
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, Screen::width / 2.0f, 1e-2f);
    EXPECT_NEAR(centre.y, Screen::height / 2.0f, 1e-2f);
    // The z of a screen point is its distance in front of the camera. The origin lies on the view
    // axis, so this equals the full distance, the root of 51² + 49², about 70.7.
    EXPECT_NEAR(centre.z, Vector3(0, 51, -49).magnitude(), 1e-2f);
    // Right of the origin is right on screen, farther away (larger z) is higher up.
    EXPECT_GT(cam->WorldToScreenPoint({5, 0, 0}).x, centre.x);
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 5}).y, centre.y);
    // A ray through a point's screen position passes through the point.
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(7, 0, -3), Vector3(-12, 2, 9)}) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Ray ray = cam->ScreenPointToRay(s);
        // Measuring from the ray's own origin makes the check hold wherever along the line the ray
        // starts, provided its direction has unit length.
        ExpectNear(ray.GetPoint(Vector3::Distance(ray.origin, p)), p, 2e-2f);
        // The way back needs the depth in s.z, as x and y alone only fix a line.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-2f);
    }
}

TEST_F(CameraTest, ViewportJitterShiftsTheScreenPoints) {
    Vector3 before = cam->WorldToScreenPoint({3, 0, 3});
    // The jitter is in screen units and is added after projection: x grows by 10 and y drops by 4,
    // whatever the depth of the point.
    cam->viewportJitter = {10, -4};
    Vector3 after = cam->WorldToScreenPoint({3, 0, 3});
    EXPECT_NEAR(after.x - before.x, 10, 1e-3f);
    EXPECT_NEAR(after.y - before.y, -4, 1e-3f);
    cam->gameObject()->SetActive(false);
    // An inactive camera does not count as the main one, even with its tag.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(SystemLanguage, FromTheLocale) {
    struct Case { const char* locale; const char* language; };
    // The region decides the script: CN and SG give simplified, TW and HK traditional, and a bare
    // "zh" stays plain Chinese. Other languages fall back to English, so "de_DE" does too.
    const Case cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_SG", "ChineseSimplified"}, {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},      {"zh", "Chinese"},             {"en_US.UTF-8", "English"},
        {"de_DE", "English"},                 {"C", "English"},              {"", "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language);
    }
}

}  // namespace
}  // namespace rh
