// The merge board as a player sees it on the desktop: the whole game in a real window (Xvfb in
// CI), the board opened with twelve heroes, a merge dragged by the mouse, and the new-hero panel.
// The drawn pixels are compared with what the board shows: every tile's portrait is a picture of
// its model (not the empty ground), and a lifted tile is drawn where the finger is. With
// RINGHOLD_SHOT_DIR set, the moments are kept as PNG, in Chinese and in English.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/menu/MenuContent.h"
#include "content/roster/RosterContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiQuery.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"
#include "game/menus/BeginUI.h"
#include "game/roster/AllModelRenderControl.h"
#include "game/roster/UpLvPanel.h"
#include "tests/desktop/DesktopFixture.h"

namespace rh::test {
namespace {

class BoardDesktop : public GameOnDesktop, public ::testing::WithParamInterface<const char*> {
protected:
    BoardDesktop() { language = GetParam(); }
    bool English() const { return language == "en"; }
    Shot Take(const std::string& name) { return GameOnDesktop::Take(name + "-" + language); }

    void OpenBoard(int maxHeroLv, const GridInfors& tiles) {
        Date d;
        d.UUID = "player";
        d.language = English() ? 2 : 1;
        d.newHandTeacherNum = 0;
        d.goldNum = 25000;
        d.maxHeroLv = maxHeroLv;
        d.chooseHeroLvNum = maxHeroLv;
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
        PlayerPrefs::SetString(KeepString::gridInforStr, GridInforsToJson(tiles));
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);   // today's sign-in taken: its panel stays shut
        PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
        session->Boot();
        ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name() == "beingUI"; }, 10.0));
        Run(1.0);   // the menu's entrance
        ASSERT_TRUE(PressWidget(content::kMenuTabs[BeginUI::kHeroesTab], [this] { Run(1.0 / 60.0); }).ok);
        Run(0.4);   // the tab widens
        panel = FindWidget(std::string(content::kMenuContainer) + "/" + content::kBoardPanelName);
        ASSERT_NE(panel, nullptr);
        Run(3.2);   // new tiles settle
    }
    std::string Path(const std::string& part) const { return WidgetPath(panel) + "/" + part; }
    GameObject* TileIn(int cell) const {
        GameObject* c = FindWidget(Path(content::BoardCell(cell)), true);
        return c && c->transform()->childCount() >= 3 ? c->transform()->GetChild(2)->gameObject() : nullptr;
    }
    // Window pixels (top-left origin) of a widget's centre.
    static Vector2 WindowCentre(const GameObject* go) {
        const Vector2 c = WidgetScreenCenter(go);
        return {c.x, static_cast<float>(Screen::height) - c.y};
    }
    // The mouse drags `tile` to `to` (screen) and lets go.
    void Drag(GameObject* tile, Vector2 to) {
        const Vector2 start = WidgetScreenCenter(tile);
        Input::FeedPointer(0, PointerPhase::Down, start);
        Run(0.1);
        for (int i = 1; i <= 8; ++i) {
            Input::FeedPointer(0, PointerPhase::Move, start + (to - start) * (static_cast<float>(i) / 8.0f));
            Run(1.0 / 60.0);
        }
        Input::FeedPointer(0, PointerPhase::Up, to);
    }
    // Pixels around a widget's centre that differ from the slot behind the portrait: the
    // portrait's figure was drawn.
    static int FigurePixels(const Shot& s, const GameObject* tile) {
        const Vector2 at = WindowCentre(tile);
        const Color32 ground = s.At(static_cast<int>(at.x) - 45, static_cast<int>(at.y) - 40);
        int differ = 0;
        for (int y = -20; y <= 20; y += 4)
            for (int x = -12; x <= 12; x += 4) {
                const Color32 p = s.At(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
                if (std::abs(p.r - ground.r) + std::abs(p.g - ground.g) + std::abs(p.b - ground.b) > 60) ++differ;
            }
        return differ;
    }

    GameObject* panel = nullptr;
};

GridInfors FullBoard() {
    GridInfors g;
    const int levels[12] = {0, 0, 1, 2, 3, 3, 5, 8, 12, 18, 30, 30};
    for (int i = 0; i < 12; ++i) g.gridList.push_back({i, std::to_string(levels[i]), levels[i]});
    return g;
}

TEST_P(BoardDesktop, AFullBoardShowsEveryTilesPortraitAndAMergeAndTheNewHero) {
    OpenBoard(30, FullBoard());
    Shot full = Take("board-full");
    for (int cell = 0; cell < 12; ++cell) {
        SCOPED_TRACE(cell);
        GameObject* tile = TileIn(cell);
        ASSERT_NE(tile, nullptr);
        EXPECT_GT(FigurePixels(full, tile), 8) << "no figure in the portrait";
    }

    // The mouse lifts the first tile, which follows it most of the way to the second.
    GameObject* from = TileIn(0);
    const Vector2 start = WidgetScreenCenter(from), over = WidgetScreenCenter(TileIn(1));
    Input::FeedPointer(0, PointerPhase::Down, start);
    Run(0.1);
    for (int i = 1; i <= 10; ++i) {
        Input::FeedPointer(0, PointerPhase::Move, start + (over - start) * (static_cast<float>(i) / 12.0f));
        Run(1.0 / 60.0);
    }
    Shot lifted = Take("board-drag");
    EXPECT_GT(FigurePixels(lifted, from), 8) << "the lifted tile is not drawn at the finger";
    // Let go over the second: the two merge.
    Input::FeedPointer(0, PointerPhase::Move, over);
    Run(1.0 / 60.0);
    Input::FeedPointer(0, PointerPhase::Up, over);
    Run(0.25);
    Take("board-merge");
    Run(1.0);
    EXPECT_EQ(TileIn(0), nullptr);

    // Two heroes of the best level make a new best hero, who pops in on his panel.
    Drag(TileIn(10), WidgetScreenCenter(TileIn(11)));
    Run(0.5);
    GameObject* newHero = FindWidget(Path(content::kNewHeroPanel));
    ASSERT_NE(newHero, nullptr);
    Take("board-new-hero");

    // A sale: the coins fly to the top bar.
    ASSERT_TRUE(PressWidget(Path(content::kNewHeroClose), [this] { Run(1.0 / 60.0); }).ok);
    Run(0.3);
    const double gold = GameDate::Instance().date.goldNum;
    Drag(TileIn(2), WidgetScreenCenter(FindWidget(Path(content::kBoardDeleteButton))));
    Run(0.35);
    Take("board-sale");
    EXPECT_GT(GameDate::Instance().date.goldNum, gold);
    EXPECT_EQ(TileIn(2), nullptr);
}

TEST_P(BoardDesktop, TheExtrasOnScreen) {
    GridInfors tiles;
    for (auto [cell, level] : {std::pair{0, 1}, {11, 1}, {5, 3}}) tiles.gridList.push_back({cell, std::to_string(level), level});
    OpenBoard(9, tiles);
    UpLvPanel* board = panel->GetComponent<UpLvPanel>();

    // The automatic merge drags the tile of cell 11 towards cell 0.
    ASSERT_TRUE(PressWidget(Path(content::kBoardAutoButton), [this] { Run(1.0 / 60.0); }).ok);
    Run(0.5);
    Take("board-auto-offer");
    ASSERT_TRUE(PressWidget(Path(content::kAutoAccept), [this] { Run(1.0 / 60.0); }).ok);
    for (int i = 0; i < 600 && !(board->isDrag && board->chooseHeroGrid); ++i) Run(1.0 / 60.0);
    ASSERT_TRUE(board->chooseHeroGrid);
    Run(0.15);
    Shot moving = Take("board-auto-drag");
    EXPECT_GT(FigurePixels(moving, board->chooseHeroGrid->gameObject()), 8) << "the dragged tile is drawn on its way";

    // The gift comes in over the hero card; caught, it opens its panel.
    for (int i = 0; i < 60 * 60 && WidgetScreenCenter(FindWidget(Path(content::kBoardGiftButton))).x < 200; ++i) Run(1.0 / 60.0);
    Take("board-gift-flying");
    ASSERT_TRUE(PressWidget(Path(content::kBoardGiftButton), [this] { Run(1.0 / 60.0); }).ok);
    Run(0.6);
    Take("board-gift");
}

INSTANTIATE_TEST_SUITE_P(Languages, BoardDesktop, ::testing::Values("zh", "en"));

}  // namespace
}  // namespace rh::test
