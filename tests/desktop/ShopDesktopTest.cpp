// The shop, the sign-in and the grenade top-up as a player sees them on the desktop, in both
// languages: the whole game in a real window (Xvfb in CI), the panels opened through their
// buttons, and the pixels compared with where the panels put their parts. With
// RINGHOLD_SHOT_DIR set, each moment is kept as PNG.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "content/battle/BattleUi.h"
#include "content/battle/Presentation.h"
#include "content/shop/ShopContent.h"
#include "content/style/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Visual.h"
#include "engine/ui/UiQuery.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"
#include "tests/desktop/Shots.h"
#include "tests/harness/ErrorLineCheck.h"

namespace rh::test {
namespace {

class ShopDesktop : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        desktop::DesktopOptions o;
        o.window.width = 540;
        o.window.height = 960;
        o.sound = false;
        std::string error;
        desktop = desktop::Desktop::Create(o, error);
        ASSERT_TRUE(desktop) << error << " (desktop tests need a display: run them under xvfb-run)";
        SessionOptions so;
        so.seed = 3;
        so.language = GetParam();
        so.clockStart = DateTime{2026, 3, 14, 10, 0, 0};
        session = std::make_unique<GameSession>(so);   // memory store: nothing of a player's is touched
        desktop->Attach(session->engine());
        // A player past the tutorial, two sign-in days taken.
        Date d;
        d.UUID = "player";
        d.language = std::string(GetParam()) == "zh" ? 1 : 2;
        d.newHandTeacherNum = 0;
        d.goldNum = 2500;
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
        PlayerPrefs::SetInt(KeepString::signNumStr, 2);
        PlayerPrefs::SetString(KeepString::signTimeStr, "2026-03-13 00:00:00");
    }
    void TearDown() override {
        if (desktop) desktop->Detach();
        session.reset();
        desktop.reset();
        Screen::width = 1080;
        Screen::height = 1920;
    }
    void Run(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60.0); i < n; ++i) session->Frame(1.0f / 60.0f);
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (long i = 0, n = std::lround(maxSeconds * 60.0); i < n; ++i) {
            session->Frame(1.0f / 60.0f);
            if (done()) return true;
        }
        return false;
    }
    void Press(const std::string& path) { ASSERT_TRUE(PressWidget(path, [this] { Run(1.0 / 60.0); }).ok) << path; }
    void ToTheMenu() {
        session->Boot();
        ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name() == "beingUI"; }, 10.0));
        Run(0.5);
    }
    Shot Take(const std::string& name) { return TakeShot(*desktop, session->engine(), name + "-" + GetParam()); }
    // A widget's point at shares (u, v) of its rectangle, in window pixels.
    static Vector2 WidgetPoint(const std::string& path, float u, float v) {
        GameObject* go = FindWidget(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {};
        const Rect r = static_cast<const RectTransform*>(go->transform())->worldRect();
        return {r.x + r.width * u, static_cast<float>(Screen::height) - (r.y + r.height * v)};
    }
    static std::string InMenu(const char* panel, const char* part) { return std::string("Canvas/BeginUI/") + panel + "/" + part; }

    ErrorLineCheck errors;   // the game writes no error line on the way
    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<GameSession> session;
};

// A claimed gold offer counts down while the grenade offer waits to be taken; the top bar above
// the shop shows the gold it paid.
TEST_P(ShopDesktop, TheShopCountsDownAClaimedOffer) {
    ToTheMenu();
    Press(std::string("Canvas/") + content::kTopBarShopButton);
    Run(0.5);
    Press(InMenu(content::kShopPanel, content::kShopGoldButton));
    Run(0.6);   // coins on their way to the top bar
    Take("shop-claimed");
    Run(2.5);
    const Shot s = Take("shop");
    EXPECT_TRUE(NearColour(s, WidgetPoint(InMenu(content::kShopPanel, content::kShopGrenadeButton), 0.5f, 0.3f), 2,
                           style::Palette::Purple, 90))
        << "the grenade offer's claim button";
    EXPECT_FALSE(FindWidget(InMenu(content::kShopPanel, content::kShopGoldButton))) << "the claimed offer waits";
    EXPECT_TRUE(NearColour(s, WidgetPoint(InMenu(content::kShopPanel, content::kShopGoldStatus), 0.5f, 0.5f), 12,
                           style::Palette::TextGood, 60))
        << "its countdown in the status line";
    EXPECT_TRUE(NearColour(s, WidgetPoint(std::string("Canvas/") + content::kTopBarShopButton, 0.5f, 0.3f), 4,
                           style::Palette::Gold, 90))
        << "the top bar stays in sight above the shop";
}

// Two days taken are marked; the third waits for its claim.
TEST_P(ShopDesktop, TheSignInMarksTheDaysTaken) {
    ToTheMenu();
    Sys::Instance().CreatePanel("signPanel", FindWidget("Canvas/BeginUI")->transform());
    Run(0.5);
    const Shot s = Take("sign-in");
    const Vector2 taken = WidgetPoint(InMenu(content::kSignPanel, "card/day1/coin"), 0.5f, 0.5f);
    const Vector2 open = WidgetPoint(InMenu(content::kSignPanel, "card/day3/coin"), 0.5f, 0.5f);
    // The mask darkens a taken day's coin; an open day's coin shows its gold.
    EXPECT_FALSE(NearColour(s, taken, 6, style::Palette::Gold, 40));
    EXPECT_TRUE(NearColour(s, open, 6, style::Palette::Gold, 40));
    EXPECT_TRUE(NearColour(s, WidgetPoint(InMenu(content::kSignPanel, content::kSignCommonButton), 0.5f, 0.3f), 2,
                           style::Palette::Green, 90));
}

// Out of grenades, the bomb brings the top-up over the battle, which stands still behind it.
TEST_P(ShopDesktop, TheGrenadeTopUpHoldsTheBattleStill) {
    session->StartStage(0);
    ASSERT_TRUE(RunUntil([] { return Sys::Instance().fightIsRun; }, 15.0));
    Run(2.0);
    GameDate& g = GameDate::Instance();
    g.DateNumChange(3, -g.date.handboomNum, 0.0);
    ASSERT_TRUE(PressWidget(content::kBombButton).ok);
    Run(1.5);
    ASSERT_EQ(Time::timeScale, 0.0f);
    const Shot before = Take("battle-top-up");
    Run(1.0);
    const Shot after = Take("battle-top-up-later");
    // Around the card and its cancel button nothing moves: the dimmed field is still. (Edges of
    // shapes may shift their smoothing by a few levels when the picture atlas is repacked.)
    const std::string panel = std::string("Canvas/uiParent/") + content::kTopUpPanel + "/";
    const Vector2 cardLow = WidgetPoint(panel + "card", 0, 0), cardHigh = WidgetPoint(panel + "card", 1, 1);
    const Vector2 cancelLow = WidgetPoint(panel + content::kTopUpCancelButton, 0, 0);
    const Vector2 cancelHigh = WidgetPoint(panel + content::kTopUpCancelButton, 1, 1);
    auto inside = [](int x, int y, Vector2 low, Vector2 high) {   // window y grows downwards
        return x >= low.x - 4 && x <= high.x + 4 && y >= high.y - 4 && y <= low.y + 4;
    };
    int changed = 0;
    for (int y = 0; y < before.height; y += 2)
        for (int x = 0; x < before.width; x += 2)
            if (!inside(x, y, cardLow, cardHigh) && !inside(x, y, cancelLow, cancelHigh))
                changed += Distance(before.At(x, y), after.At(x, y)) > 24;
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(NearColour(before, WidgetPoint(panel + content::kTopUpGetButton, 0.5f, 0.3f), 2, style::Palette::Purple, 90));
    Press(panel + content::kTopUpCancelButton);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ShopDesktop, ::testing::Values("zh", "en"));

}  // namespace
}  // namespace rh::test
