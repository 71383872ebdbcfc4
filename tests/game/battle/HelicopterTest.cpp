// The drop-in helicopter on a bare engine: sides, the approach, the drop's timeline and the exit.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "game/battle/Helicopter.h"
#include "tests/game/battle/HeroFixture.h"

namespace rh::test {
namespace {

// Builds a helicopter by hand and follows it frame by frame. The times are measured from one event
// to the next, so an error in the approach does not shift the checks on the drop.
class HelicopterTest : public HeroTestBase {
protected:
    // The template's pieces: a body, a rotor, and a rig with its hanging point.
    Helicopter* MakeHelicopter() {
        auto rigAnim = std::make_shared<AnimatorController>("rig");
        rigAnim->AddTrigger("move").AddTrigger("back");
        rigAnim->AddState("idle", 1.0f, true).AddState("move", 3.0f, false).AddState("back", 1.0f, false);
        // Both triggers work from any state, so the rig follows the helicopter's orders wherever
        // its animation stands.
        rigAnim->AddTransition(AnimatorController::kAnyState, "move").If("move");
        rigAnim->AddTransition(AnimatorController::kAnyState, "back").If("back");

        GameObject* root = GameObject::Create("helicopter");
        GameObject* body = GameObject::Create("body", root->transform());
        GameObject* rotor = GameObject::Create("propeller", body->transform());
        GameObject* rig = GameObject::Create("rig", body->transform());
        GameObject* bone = GameObject::Create("heroMoveBone", rig->transform());
        // The offset keeps the hanging point apart from the rig's own position, so publishing the
        // wrong transform would show.
        bone->transform()->SetLocalPosition(Vector3(0, -2, 0));
        Helicopter* h = root->AddComponent<Helicopter>();
        h->helicopyterFather = body->transform();
        h->propeller = rotor->transform();
        h->landAnim = rig->AddComponent<Animator>(rigAnim);
        h->heroMoveBone = bone->transform();
        return h;
    }
    // Seconds until `done` holds, stepping 60 fps frames (at most `limit`).
    float RunUntil(const std::function<bool()>& done, float limit = 20.0f) {
        // Time is counted in whole frames. If the condition does not come true, the result is the
        // limit or slightly more, which the callers' bounds then reject.
        float t = 0;
        while (!done() && t < limit) {
            Step(1);
            t += kFrame;
        }
        return t;
    }
};

TEST_F(HelicopterTest, LeavesOnTheSideOppositeToItsStart) {
    int sides[2] = {0, 0};
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // The seed fixes which side is drawn, so the run repeats exactly; eight seeds together
        // must give both sides.
        Random::InitState(seed);
        Helicopter* h = MakeHelicopter();
        Ref<Transform> body = h->helicopyterFather;
        Step(1);
        const float startX = body->localPosition().x;
        // The first frame covers 1.5 / 60, or 2.5 %, of the way, about 1 unit of 40.
        ASSERT_NEAR(std::fabs(startX), 40.0f, 1.5f);   // the first frame's step is made
        ++sides[startX > 0 ? 0 : 1];
        // A start at +40 ends at -40 and the other way round, at a height of 15.
        EXPECT_EQ(h->endPos, Vector3(-std::copysign(40.0f, startX), 15, 0));
        EXPECT_EQ(body->localRotation(), Quaternion::Euler(0, startX > 0 ? 0.0f : 180.0f, 0));
        // The helicopter destroys itself, so the loop must watch a Ref, which turns false then; a
        // plain pointer would be left dangling.
        Ref<Helicopter> alive(h);
        RunUntil([&] { return !alive; });
        EXPECT_FALSE(alive) << "it destroys itself at its exit";
    }
    EXPECT_GT(sides[0], 0);
    EXPECT_GT(sides[1], 0);
}

// Each frame removes frame time x 1.5 of the remaining way: from 40 units out the body is
// within 1 unit of the drop point after about 2.4 s at 60 fps.
TEST_F(HelicopterTest, ApproachTakesAbout2Point4Seconds) {
    Helicopter* h = MakeHelicopter();
    Ref<Transform> body = h->helicopyterFather;
    // Each frame leaves 0.975 of the distance, and 40 x 0.975^n drops below 1 at n = 146, which is
    // 2.43 s.
    const float t = RunUntil([&] { return Vector3::Distance(body->localPosition(), h->midPos) <= 1.0f; });
    EXPECT_NEAR(t, 2.43f, 0.05f);
}

TEST_F(HelicopterTest, DropTimeline) {
    Helicopter* h = MakeHelicopter();
    Ref<Animator> rig = h->landAnim;
    Ref<Transform> body = h->helicopyterFather;
    const float arrive = RunUntil([&] { return Vector3::Distance(body->localPosition(), h->midPos) <= 1.0f; });
    (void)arrive;
    const float toMove = RunUntil([&] { return rig->GetCurrentAnimatorStateInfo(0).IsName("move"); }, 1.0f);
    EXPECT_LE(toMove, 2 * kFrame) << "\"move\" as soon as it has arrived";
    EXPECT_EQ(rig->transform()->rotation(), Quaternion::identity());

    // Each RunUntil goes on where the last one ended: the skill bar comes 0.7 s after "move", the
    // drop 1.0 s later and "back" another 2.0 s later, 3.7 s in all.
    const float toSkillBar = RunUntil([&] { return Heard(msg::kSkillAnimation) > 0; });
    EXPECT_NEAR(toSkillBar, 0.7f, 3 * kFrame);
    EXPECT_EQ(rig->transform()->rotation(), Quaternion::Euler(0, 90, 0)) << "the rig turns with it";
    const float toDrop = RunUntil([&] { return Heard(msg::kHeroDrop) > 0; });
    EXPECT_NEAR(toDrop, 1.0f, 2 * kFrame);
    const float toBack = RunUntil([&] { return rig->GetCurrentAnimatorStateInfo(0).IsName("back"); });
    EXPECT_NEAR(toBack, 2.0f, 2 * kFrame);
    // Counted again at the end, to show that neither message was repeated during the later stages.
    EXPECT_EQ(Heard(msg::kSkillAnimation), 1);
    EXPECT_EQ(Heard(msg::kHeroDrop), 1);
}

TEST_F(HelicopterTest, PublishesTheHangingPointAndTurnsItsRotor) {
    Helicopter* h = MakeHelicopter();
    Step(1);
    Run(0.5f);
    // heroPositon and heroRotation are static, so the hero can follow the hanging point without a
    // reference to the helicopter. They must match the bone in the same frame, hence the exact
    // comparison.
    EXPECT_EQ(Helicopter::heroPositon, h->heroMoveBone->position());
    EXPECT_EQ(Helicopter::heroRotation, h->heroMoveBone->rotation());
    const Quaternion before = h->propeller->localRotation();
    Step(1);
    // 800 degrees per second make 13.3 degrees in one frame.
    EXPECT_NEAR(Quaternion::Angle(before, h->propeller->localRotation()), 800.0f * kFrame, 0.05f);
    // The turn is multiplied on the right, which makes it a turn about the rotor's own z axis,
    // however the rotor is tilted.
    EXPECT_EQ(h->propeller->localRotation(), before * Quaternion::Euler(0, 0, 800.0f * kFrame)) << "about its facing axis";
}

}  // namespace
}  // namespace rh::test
