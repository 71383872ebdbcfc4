// The small behaviours dialogs, reward buttons, declines and lesson buttons carry: how they
// appear over real frames, also while the game is paused (time scale 0).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ADGetButton.h"
#include "game/menus/ADNoGetButton.h"
#include "game/menus/TeacherButtonShow.h"
#include "game/menus/UIShowSmallToBig.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

class UiBehaviours : public CoreTest {
protected:
    ~UiBehaviours() override { Time::timeScale = 1.0f; }

    // Frames until `done` holds (checked after each), at most `limit`; -1 when it never does.
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }
    static GameObject* Ui(const std::string& name, Transform* parent = nullptr, Vector2 size = {300, 120}) {
        GameObject* go = GameObject::CreateUI(name, parent);
        static_cast<RectTransform*>(go->transform())->SetSizeDelta(size);
        return go;
    }
};

TEST_F(UiBehaviours, APopInGrowsToItsLayoutScaleOncePerFrame) {
    struct Case {
        const char* name;
        float timeScale;
        Vector3 layout;         // the scale the layout gave the dialog
        int frames;             // until it stands at its layout scale
    };
    // From 0, 10 % of the remaining way per frame (the first step as it is shown): within 0.1 of
    // (1, 1, 1) after 28 frames, then it snaps; paused or not.
    const Case cases[] = {
        {"running", 1.0f, {1, 1, 1}, 28},
        {"paused", 0.0f, {1, 1, 1}, 28},
        {"a smaller layout", 1.0f, {0.5f, 0.5f, 1}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::timeScale = c.timeScale;
        GameObject* dialog = Ui("dialog");
        dialog->transform()->SetLocalScale(c.layout);
        dialog->SetActive(false);
        auto* pop = dialog->AddComponent<UIShowSmallToBig>();
        dialog->SetActive(true);
        EXPECT_EQ(dialog->transform()->localScale(), c.layout * 0.1f);
        EXPECT_EQ(FramesUntil([&] { return dialog->transform()->localScale() == c.layout; }), c.frames);
        EXPECT_EQ(pop->nowSize, c.layout);
        Destroy(dialog);
        Step();
    }
}

TEST_F(UiBehaviours, APopInShownAgainOrHiddenMidwayKeepsItsLayoutScale) {
    GameObject* dialog = Ui("dialog");
    dialog->AddComponent<UIShowSmallToBig>();
    Step(5);   // partly grown
    ASSERT_LT(dialog->transform()->localScale().x, 0.9f);

    // Shown again while growing: it starts over towards the layout's scale, not the half-grown one.
    dialog->SetActive(false);
    EXPECT_EQ(dialog->transform()->localScale(), Vector3::one());   // hidden midway: at its target
    dialog->SetActive(true);
    EXPECT_EQ(FramesUntil([&] { return dialog->transform()->localScale() == Vector3::one(); }), 28);

    // Shown while its scale is 0 (hidden at the first frame of a grow): still grows to the layout's.
    dialog->SetActive(false);
    dialog->SetActive(true);
    dialog->SetActive(false);
    dialog->SetActive(true);
    EXPECT_EQ(FramesUntil([&] { return dialog->transform()->localScale() == Vector3::one(); }), 28);
}

class Decline : public UiBehaviours {
protected:
    GameObject* MakeDecline(const char* caption, bool withText = true) {
        GameObject* button = Ui("decline", nullptr, {240, 90});
        if (withText) {
            GameObject* label = Ui("Text", button->transform(), {400, 70});
            Text* t = label->AddComponent<Text>();
            t->text = caption;
            t->fontSize = 40;
            t->horizontalOverflow = HorizontalWrapMode::Overflow;
        }
        group = button->AddComponent<CanvasGroup>();
        button->SetActive(false);
        button->AddComponent<ADNoGetButton>();
        return button;
    }
    static float Width(GameObject* go) { return static_cast<RectTransform*>(go->transform())->sizeDelta().x; }
    CanvasGroup* group = nullptr;
};

TEST_F(Decline, FadesInAndBecomesPressableAfterTwoRealSeconds) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        GameObject* decline = MakeDecline("Close");
        decline->SetActive(true);
        EXPECT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(group->interactable);
        Step(119);   // just under 2 s
        EXPECT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(group->interactable);
        // Then twice the frame time per frame: 0.9 after 27 frames, and 1 at once.
        const int fade = FramesUntil([&] { return group->interactable; });
        EXPECT_GE(fade, 27);
        EXPECT_LE(fade, 29);
        EXPECT_EQ(group->alpha, 1.0f);
        Destroy(decline);
        Step();
    }
}

TEST_F(Decline, BecomesTwiceAsWideAsItsDrawnText) {
    struct Case {
        const char* name;
        const char* caption;
        bool withText;
        float width;   // after 0.1 s
    };
    // Estimated measures: ASCII 0.55 x the font size, other characters 1.0.
    const Case cases[] = {
        {"a Chinese caption", "关闭", true, 2 * 2 * 40.0f},
        {"an English caption", "Close", true, 2 * 5 * 0.55f * 40.0f},
        {"no text child", "", false, 240.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* decline = MakeDecline(c.caption, c.withText);
        decline->SetActive(true);
        Step(5);
        EXPECT_EQ(Width(decline), 240.0f);   // not before 0.1 s
        Step(2);
        EXPECT_NEAR(Width(decline), c.width, 0.01f);
        // Shown again: the same width, however often.
        for (int again = 0; again < 3; ++again) {
            decline->SetActive(false);
            decline->SetActive(true);
            Step(8);
        }
        EXPECT_NEAR(Width(decline), c.width, 0.01f);
        Destroy(decline);
        Step();
    }
}

TEST_F(UiBehaviours, ALessonButtonAppearsHalfARealSecondAfterItsLesson) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        GameObject* button = Ui("lesson");
        button->SetActive(false);
        button->AddComponent<TeacherButtonShow>();
        button->SetActive(true);
        EXPECT_EQ(button->transform()->localScale(), Vector3::zero());
        EXPECT_EQ(FramesUntil([&] { return button->transform()->localScale() == Vector3::one(); }), 30);
        Destroy(button);
        Step();
    }
}

TEST_F(UiBehaviours, ARewardButtonShowsItsBadgeSweepAndTurningRing) {
    auto vip = std::make_shared<Sprite>();
    vip->name = "vip";
    Resources::RegisterSprite(vip);
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        GameObject* button = Ui("reward");
        Image* badge = Ui("adImage", button->transform())->AddComponent<Image>();
        GameObject* sweep = Ui("liuguang", button->transform());
        sweep->SetActive(false);
        GameObject* icon = Ui("icon", button->transform());
        CanvasGroup* group = icon->AddComponent<CanvasGroup>();
        Transform* round = Ui("round", icon->transform())->transform();
        icon->SetActive(false);
        icon->AddComponent<ADGetButton>();
        icon->SetActive(true);
        EXPECT_EQ(group->alpha, 0.0f);
        EXPECT_EQ(badge->sprite, vip);
        EXPECT_TRUE(sweep->activeSelf());
        Step(30);   // half a real second: 50 degrees about the forward axis
        EXPECT_NEAR(round->localEulerAngles().z, 50.0f, 0.1f);
        Destroy(button);
        Step();
    }
}

}  // namespace
}  // namespace rh::test
