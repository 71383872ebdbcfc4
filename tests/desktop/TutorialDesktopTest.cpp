// The tutorial's battle as a new player sees it on the desktop, in both languages: the whole game
// from a first launch in a real window, played by the fighter bot, with each lesson's panels,
// the hint hand, the boiling gun, the crowds, the soldiers and the reward panels drawn where the
// interface puts them. With RINGHOLD_SHOT_DIR set, every moment is kept as PNG.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/sim/Bot.h"
#include "app/sim/bots/BattleBots.h"
#include "content/style/Palette.h"
#include "content/tutorial/TutorialContent.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "game/tutorial/FightTeacher.h"
#include "tests/desktop/DesktopFixture.h"

namespace rh::test {
namespace {

using style::Palette;

class TutorialDesktop : public GameOnDesktop, public ::testing::WithParamInterface<const char*> {
protected:
    TutorialDesktop() { language = GetParam(); }

    // Game time with the bot's hands on the game, until `done` or `maxSeconds`.
    bool Play(const std::function<bool()>& done, double maxSeconds) {
        for (long i = 0, n = std::lround(maxSeconds * 60.0); i < n; ++i) {
            bot->Frame();
            session->Frame(1.0f / 60.0f);
            if (done()) return true;
        }
        return false;
    }
    void PlayFor(double seconds) { Play([] { return false; }, seconds); }
    static bool Shown(const char* path) { return FindWidget(path) != nullptr; }
    static FightTeacher& Teacher() { return *FightTeacher::Instance(); }
    // A widget's point at shares (u, v) of its rectangle, in window pixels.
    static Vector2 WidgetPoint(const char* path, float u, float v) {
        const GameObject* go = FindWidget(path);
        if (!go) return {-1, -1};
        const Rect r = static_cast<const RectTransform*>(go->transform())->worldRect();
        return {r.x + r.width * u, static_cast<float>(Screen::height) - (r.y + r.height * v)};
    }
    // A lesson's panel once its button has appeared: the button's green face is drawn.
    void PanelShot(const char* panel, const char* button, const std::string& name) {
        ASSERT_TRUE(Play([panel] { return Shown(panel); }, 120.0)) << panel << " never opened";
        Run(0.7);   // the button appears half a second after its panel
        const Shot s = Take(name + "-" + language);
        EXPECT_TRUE(NearColour(s, WidgetPoint(button, 0.1f, 0.5f), 4, Palette::Green, 90)) << name << ": " << button;
    }

    std::unique_ptr<sim::Bot> bot = sim::MakeFighterBot();
};

TEST_P(TutorialDesktop, EveryLessonAsANewPlayerSeesIt) {
    session->Boot();

    // Lesson 1: the panel, then the hint hand over the joystick a second after it closed.
    PanelShot(content::kTeacherPanels[0], content::kTeacherPanelClose[0], "tutorial-1-shooting");
    ASSERT_TRUE(Play([] { return !Shown(content::kTeacherPanels[0]); }, 5.0));
    Run(1.3);
    ASSERT_TRUE(Shown(content::kTeacherHand));
    const Shot hint = Take("tutorial-1-hint-" + language);
    EXPECT_TRUE(NearColour(hint, WidgetPoint("Canvas/redHand/caption", 0.5f, 0.5f), 30, Palette::TextGold, 60)) << "the hint's caption";
    ASSERT_TRUE(Play([] { return Teacher().stepNum >= 7; }, 60.0));
    Take("tutorial-1-targets-" + language);
    PanelShot(content::kTeacherGameOver, content::kGameOverPanelButton, "tutorial-1-won");
    EXPECT_EQ(FindWidget(content::kTeacherRewardText)->GetComponent<Text>()->text, "200");

    // Lesson 2: the boss, the gauge's panel, the boiling gun with the hero's red outline and the
    // warning, the cooled gun, the reward.
    PanelShot(content::kTeacherPanels[1], content::kTeacherPanelClose[1], "tutorial-2-boss");
    ASSERT_TRUE(Play([] { return Shown(content::kTeacherBossWarning); }, 5.0));
    PlayFor(0.5);
    Take("tutorial-2-boss-warning-" + language);
    PanelShot(content::kRedTeacherPanels[0], content::kRedTeacherButton, "tutorial-2-heat");
    ASSERT_TRUE(Play([] { return Teacher().redTeacherNum == 2; }, 30.0)) << "the gun never boiled over";
    Run(0.3);
    EXPECT_TRUE(Shown(content::kRedTeacherPanels[1]));
    EXPECT_TRUE(Shown(content::kRedTeacherMask));
    EXPECT_TRUE(Shown(content::kTeacherGaugeWarn));
    EXPECT_EQ(Teacher().heroMaterials[0]->GetColor("_OutlineColor"), Color(1, 0, 0, 1));
    const Shot hot = Take("tutorial-2-overheat-" + language);
    EXPECT_TRUE(NearColour(hot, WidgetPoint(content::kTeacherGaugeWarn, 0.5f, 0.5f), 120, Palette::Red, 90)) << "the gauge's glow";
    PanelShot(content::kRedTeacherPanels[2], content::kRedGunTeacherThreeButton, "tutorial-2-cooled");
    PanelShot(content::kTeacherGameOver, content::kGameOverPanelButton, "tutorial-2-won");

    // Lesson 3: the zombies, the crowds, the skill lesson and the soldiers, the last reward.
    ASSERT_TRUE(Play([] { return Teacher().lesson() == 3 && Teacher().stepNum >= 3; }, 30.0));
    Take("tutorial-3-zombies-" + language);
    PanelShot(content::kTeacherPanels[2], content::kTeacherPanelClose[2], "tutorial-3-crowd");
    ASSERT_TRUE(Play([] { return !Shown(content::kTeacherPanels[2]); }, 5.0));
    PlayFor(0.5);
    EXPECT_TRUE(Shown(content::kTeacherCrowdWarning));
    const Shot warned = Take("tutorial-3-crowd-warning-" + language);
    EXPECT_TRUE(NearColour(warned, WidgetPoint(content::kTeacherCrowdWarning, 0.03f, 0.5f), 4, Palette::Red, 90)) << "the crowd's warning";
    PlayFor(1.5);
    Take("tutorial-3-crowds-" + language);
    PanelShot(content::kTeacherPanels[3], content::kTeacherPanelClose[3], "tutorial-3-skills");
    ASSERT_TRUE(Play([] { return Shown(content::kSkillTeacher); }, 5.0));
    Run(0.7);
    Take("tutorial-3-skill-lesson-" + language);
    ASSERT_TRUE(Play([] { return !Shown(content::kSkillTeacher); }, 5.0));
    PlayFor(1.0);
    Take("tutorial-3-soldiers-" + language);
    EXPECT_NE(FindWidget("EffectParent/skillFriend(Clone)"), nullptr) << "the soldiers came in";
    PanelShot(content::kTeacherGameOver, content::kGameOverPanelButton, "tutorial-3-won");
    ASSERT_TRUE(Play([] { return SceneManager::GetActiveScene().name() == "beingUI"; }, 10.0));
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialDesktop, ::testing::Values("zh", "en"));

}  // namespace
}  // namespace rh::test
