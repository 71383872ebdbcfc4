// The skills tab (a card chosen, a partner's detail, the new-partner dialog) and the weapons tab
// (a locked and an unlocked weapon) as a player sees them on the desktop, in both languages:
// the whole game in a real window (Xvfb in CI), the tabs opened through their buttons, and the
// pixels compared with where the panels put their parts. With RINGHOLD_SHOT_DIR set, each
// moment is kept as PNG.
#include <gtest/gtest.h>

#include <string>

#include "content/cards/CardsContent.h"
#include "content/menu/MenuContent.h"
#include "content/style/Palette.h"
#include "content/weapons/WeaponsContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiQuery.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/harness/ErrorLineCheck.h"

namespace rh::test {
namespace {

class PanelsDesktop : public GameOnDesktop, public ::testing::WithParamInterface<const char*> {
protected:
    PanelsDesktop() { language = GetParam(); }
    // A player at stage 13 with a level-6 hero and the gold for the grenadier, and a rifleman.
    void ToThePanels() {
        PlayerPrefs::SetInt("Rifleman", 7);
        ToTheMenu([](Date& d) {
            d.maxLv = 12;
            d.maxHeroLv = 5;
            d.goldNum = 30000;
            d.skillLevels = {{0, 3}, {1, 4}, {2, 1}, {3, 0}, {4, 0}};
        });
    }
    void Press(const std::string& path) { ASSERT_TRUE(PressWidget(path, [this] { Run(1.0 / 60.0); }).ok) << path; }
    Shot Take(const std::string& name) { return GameOnDesktop::Take(name + "-" + GetParam()); }
    // A widget's point at shares (u, v) of its rectangle, in window pixels.
    static Vector2 WidgetPoint(const std::string& path, float u, float v) {
        GameObject* go = FindWidget(path, true);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {};
        const Rect r = static_cast<const RectTransform*>(go->transform())->worldRect();
        return {r.x + r.width * u, static_cast<float>(Screen::height) - (r.y + r.height * v)};
    }
    // The mean lightness of the pixels in a box of `radius` around `at`.
    static float Lightness(const Shot& s, Vector2 at, int radius) {
        long sum = 0, n = 0;
        for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
            for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x)
                if (x >= 0 && y >= 0 && x < s.width && y < s.height) {
                    const Color32 c = s.At(x, y);
                    sum += c.r + c.g + c.b;
                    ++n;
                }
        return n ? static_cast<float>(sum) / static_cast<float>(3 * n) : 0.0f;
    }

    ErrorLineCheck errors;   // the game writes no error line on the way
};

// The chosen card lights up and its numbers show beside the next level's; the partners below.
TEST_P(PanelsDesktop, TheSkillsTabShowsTheChosenCardAndThePartners) {
    ToThePanels();
    Press(content::kMenuTabs[0]);
    Run(0.5);
    Press(content::SkillCardButton(0));
    Run(0.3);
    const Shot chosen = Take("skills-card");
    EXPECT_TRUE(NearColour(chosen, WidgetPoint(content::SkillCardButton(0) + "/light", 0.5f, 0.99f), 4, style::Palette::Gold, 90))
        << "the chosen card's highlight";
    Press(content::kSkillUpButton);
    Run(0.2);
    Take("skills-choice");
    Press(content::kSkillUpOneButton);
    Run(0.25);
    Take("skills-upgraded");
    Run(1.0);
    Press(content::FriendTile(1));
    Run(0.3);
    const Shot partner = Take("partners-detail");
    EXPECT_TRUE(NearColour(partner, WidgetPoint(content::FriendTile(1) + "/roundBg", 0.5f, 0.99f), 4, style::Palette::Gold, 90))
        << "the chosen tile's ring";
}

// A bought partner's dialog pops in over the tab.
TEST_P(PanelsDesktop, ANewPartnerPopsIn) {
    ToThePanels();
    Press(content::kMenuTabs[0]);
    Run(0.5);
    Press(content::FriendUpButton(1));
    Run(0.6);
    Take("partners-new");
    EXPECT_TRUE(FindWidget(content::kNewFriendPanel));
}

// A locked weapon's model is dark until it is bought.
TEST_P(PanelsDesktop, ALockedWeaponIsDarkUntilBought) {
    ToThePanels();
    GameDate::Instance().DateNumChange(0, 0, 200000);
    Press(content::kMenuTabs[3]);
    Run(0.5);
    Take("weapons-rifle");
    Press(content::WeaponSlot(2));
    Run(0.4);
    const Shot locked = Take("weapons-locked");
    Press(content::kWeaponUpButton);
    Run(0.4);
    const Shot bought = Take("weapons-unlocked");
    const Vector2 model = WidgetPoint(content::kWeaponModel, 0.5f, 0.5f);
    EXPECT_LT(Lightness(locked, model, 40) + 10, Lightness(bought, model, 40)) << "the bought model is brighter";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PanelsDesktop, ::testing::Values("zh", "en"));

}  // namespace
}  // namespace rh::test
