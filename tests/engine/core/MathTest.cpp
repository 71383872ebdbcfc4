/*
 * Fixes the conventions of the math types: vector helpers, rotation order, interpolation,
 * rounding, projection depth and the bounds of random ranges. Each test computes from constants or
 * a fixed seed and needs no engine. Rotations are mostly judged by what they do to a vector or by
 * their Euler angles, because two quaternions of opposite sign describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Mathf.h"

namespace rh {
namespace {

// Compares each axis on its own, so eps limits the error per component and not the distance.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, VectorConventions) {
    // A vector this short counts as having no direction and normalizes to zero, not to a unit
    // vector.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f);
    // Nearly parallel vectors: the cosine rounds above 1 without the clamp.
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 1e-4f, 0}, {1, 1e-4f, 0}), 0.0f);
    // A zero vector has no angle to anything; the result is defined as 0 so that no division by
    // zero leaks out.
    EXPECT_FLOAT_EQ(Vector3::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // The step of 3 is longer than the distance of 1, so the move ends on the target without
    // overshooting.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), Vector3(1, 0, 0));
    // The factor is clamped to 1, so 2.0 gives the end point and not 20.
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(Math, EulerOrderAndRoundTrip) {
    // Left-handed, y up: yaw 90 turns forward (z) to right (x).
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // Pitch 90 turns forward down.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // Roll is applied first, then pitch, then yaw.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The innermost product acts on the vector first, so the nested form spells out the order
    // roll, pitch, yaw.
    ExpectNear(q * Vector3(1, 2, 3),
               Quaternion::Euler(0, 40, 0) * (Quaternion::Euler(30, 0, 0) * (Quaternion::Euler(0, 0, 50) * Vector3(1, 2, 3))));
    // The pitches stay clear of straight up and down, where yaw and roll turn about the same axis
    // and cannot be told apart. Values are given in 0 to 360, the range in which they are read
    // back.
    const Vector3 angles[] = {{30, 40, 50}, {0, 180, 0}, {10, 350, 5}, {300, 20, 0}, {0, 0, 270}};
    for (const Vector3& e : angles) {
        // The sums 120, 180, 365, 320 and 270 all differ, so the trace identifies the failing row.
        SCOPED_TRACE(e.x + e.y + e.z);
        ExpectNear(Quaternion::Euler(e).eulerAngles(), e, 2e-3f);
    }
    // A pitch of -90 reads back as 270. Near the pole a tiny rounding error changes the angle
    // strongly, so the tolerance is wider.
    ExpectNear(Quaternion::Euler(-90, 0, 0).eulerAngles(), {270, 0, 0}, 2e-2f);
}

TEST(Math, LookRotationAndInterpolation) {
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::forward(), Vector3::right());
    ExpectNear(look.eulerAngles(), {0, 90, 0});
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    ExpectNear(Quaternion::Slerp(a, b, 0.5f).eulerAngles(), {0, 45, 0});
    // At the halfway point both methods agree by symmetry, so the same angle is expected.
    ExpectNear(Quaternion::Lerp(a, b, 0.5f).eulerAngles(), {0, 45, 0});
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    ExpectNear(Quaternion::RotateTowards(a, b, 30).eulerAngles(), {0, 30, 0}, 1e-3f);
    // A plain mix of a and b at 0.3 would have a length of about 0.94; a length of 1 shows that
    // Lerp normalizes its result.
    float len = std::sqrt(Quaternion::Dot(Quaternion::Lerp(a, b, 0.3f), Quaternion::Lerp(a, b, 0.3f)));
    EXPECT_NEAR(len, 1.0f, 1e-6f);
}

TEST(Math, ScalarHelpers) {
    // Halves go to the even neighbour: 2.5 becomes 2, but 3.5 becomes 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    // The short way round is taken: from 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Color::Parse("#FF8000"), Color::Hex(0xFF8000));
    // Four digits are not accepted as a color, and the failure shows as an empty result.
    EXPECT_FALSE(Color::Parse("#FF80"));
}

TEST(Math, ProjectionRoundTrip) {
    Matrix4x4 proj = Matrix4x4::Perspective(60, 9.0f / 16.0f, 0.3f, 1000);
    // Depth runs from -1 at the near plane (0.3) to 1 at the far plane (1000), with the view along
    // positive z.
    Vector3 clip = proj.MultiplyPoint({0, 0, 0.3f});
    EXPECT_NEAR(clip.z, -1.0f, 1e-4f);
    clip = proj.MultiplyPoint({0, 0, 1000});
    EXPECT_NEAR(clip.z, 1.0f, 1e-4f);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint({4, 5, 6})), {4, 5, 6}, 1e-3f);
}

TEST(Random, SeedReplaysAndRangesHoldTheirBounds) {
    Random::InitState(42);
    int first[5];
    for (int& v : first) v = Random::Range(0, 1000);
    Random::InitState(42);
    for (int v : first) EXPECT_EQ(Random::Range(0, 1000), v);
    for (int i = 0; i < 10000; ++i) {
        int r = Random::Range(3, 7);
        // The upper bound is excluded for integers but allowed for floats.
        ASSERT_TRUE(r >= 3 && r < 7);
        float f = Random::Range(-2.0f, 2.0f);
        ASSERT_TRUE(f >= -2.0f && f <= 2.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    }
    // An empty integer range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace rh
