// The merge board as a player sees it on the desktop: the whole game in a real window (Xvfb in
// CI), the board opened with twelve heroes, a merge dragged by the mouse, and the new-hero panel.
// The drawn pixels are compared with what the board shows: every tile's portrait is a picture of
// its model (not the empty ground), and a lifted tile is drawn where the finger is. With
// RINGHOLD_SHOT_DIR set, the moments are kept as PNG, in Chinese and in English.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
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
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"
#include "game/roster/AllModelRenderControl.h"
#include "game/menus/BeginUI.h"
#include "game/roster/UpLvPanel.h"

namespace rh::test {
namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color32 At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

class BoardDesktop : public ::testing::TestWithParam<const char*> {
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
        so.seed = 5;
        so.language = GetParam();
        so.clockStart = DateTime{2026, 3, 14, 10, 0, 0};
        session = std::make_unique<GameSession>(so);   // memory store: nothing of a player's is touched
        desktop->Attach(session->engine());
    }
    void TearDown() override {
        if (desktop) desktop->Detach();
        session.reset();
        desktop.reset();
        Screen::width = 1080;
        Screen::height = 1920;
    }
    bool English() const { return std::string(GetParam()) == "en"; }

    void Run(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60.0); i < n; ++i) session->Frame(1.0f / 60.0f);
    }
    Shot Take(const std::string& name) {
        EXPECT_TRUE(desktop->Frame(session->engine(), 1.0f / 60.0f, false));
        Shot s;
        SDL_Renderer* r = desktop->window().renderer();
        SDL_GetRendererOutputSize(r, &s.width, &s.height);
        s.rgba.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s.rgba.data(), s.width * 4);
        if (const char* dir = std::getenv("RINGHOLD_SHOT_DIR"); dir && *dir) {
            std::string err;
            EXPECT_TRUE(desktop->window().SavePng((std::filesystem::path(dir) / (name + "-" + GetParam() + ".png")).string(), err)) << err;
        }
        desktop->Present();
        return s;
    }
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
        for (int i = 0; i < 600 && SceneManager::GetActiveScene().name() != "beingUI"; ++i) session->Frame(1.0f / 60.0f);
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "beingUI");
        Run(0.2);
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

    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<GameSession> session;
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
