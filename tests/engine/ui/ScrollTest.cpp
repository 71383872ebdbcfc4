#include <gtest/gtest.h>

#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace rh::test {
namespace {

// A 1080-wide view over three 1080-wide pages side by side.
class Scrolling : public UiTest {
protected:
    ScrollRect* Make(ScrollRect::MovementType type) {
        GameObject* view = Box("view", {0, 0}, {1080, 800});
        view->AddComponent<RectMask2D>();
        GameObject* pages = Box("pages", view->transform(), {0, 0}, {3240, 800}, false);
        content = static_cast<RectTransform*>(pages->transform());
        auto* s = view->AddComponent<ScrollRect>();
        s->content = content;
        s->vertical = false;
        s->movementType = type;
        return s;
    }
    // A quick swipe: 60 pixels per frame for five frames, then the finger leaves.
    void Swipe(float dx) {
        Vector2 at{800, 400};
        Input::FeedPointer(0, PointerPhase::Down, at);
        Step();
        for (int i = 0; i < 5; ++i) {
            at.x += dx;
            Input::FeedPointer(0, PointerPhase::Move, at);
            Step();
        }
        Input::FeedPointer(0, PointerPhase::Up, at);
        Step();
    }
    float x() const { return content->anchoredPosition().x; }
    RectTransform* content = nullptr;
};

TEST_F(Scrolling, TheContentGlidesOnAndStopsInsideTheBounds) {
    ScrollRect* s = Make(ScrollRect::MovementType::Clamped);
    Swipe(-60.0f);
    const float released = x();
    EXPECT_LT(released, -250.0f);
    Step(10);
    EXPECT_LT(x(), released);            // still moving after the finger left
    Step(600);
    EXPECT_EQ(s->velocity(), Vector2(0, 0));
    EXPECT_GE(x(), -2160.0f);            // never past the last page
    s->SetNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(x(), -2160.0f);
    EXPECT_FLOAT_EQ(s->normalizedPosition().x, 1.0f);
}

TEST_F(Scrolling, AnElasticViewSpringsBackFromAnOverscroll) {
    ScrollRect* s = Make(ScrollRect::MovementType::Elastic);
    s->inertia = false;
    Swipe(60.0f);                        // pull the first page to the right: past the start
    EXPECT_GT(x(), 0.0f);
    EXPECT_LT(x(), 300.0f);              // it follows the finger less than one to one
    Step(60);
    EXPECT_NEAR(x(), 0.0f, 0.5f);
}

}  // namespace
}  // namespace rh::test
