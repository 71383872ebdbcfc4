#pragma once
// The merge board as the board benchmarks find it: a player past the tutorial with plenty of
// gold and a best hero of level 21, today's sign-in taken, the board opened from the main
// menu's heroes tab with twelve heroes, six pairs of levels 0..5.
#include <memory>
#include <string>

#include "app/common/Session.h"
#include "content/menu/MenuContent.h"
#include "content/roster/RosterContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiQuery.h"
#include "game/core/Date.h"
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/menus/BeginUI.h"
#include "game/roster/UpLvPanel.h"

namespace rh::bench {

constexpr float kBoardFrame = 1.0f / 60.0f;

// Boots `session` to the menu and opens the board; null when the menu never came.
inline UpLvPanel* OpenFullBoard(GameSession& session) {
    Date d;
    d.UUID = "bench";
    d.newHandTeacherNum = 0;
    d.goldNum = 1e12;
    d.maxHeroLv = 20;
    d.chooseHeroLvNum = 20;
    PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
    GridInfors tiles;
    for (int i = 0; i < 12; ++i) tiles.gridList.push_back({i, std::to_string(i / 2), i / 2});
    PlayerPrefs::SetString(KeepString::gridInforStr, GridInforsToJson(tiles));
    PlayerPrefs::SetInt(KeepString::signNumStr, 1);   // today's sign-in taken: its panel stays shut
    PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
    session.Boot();
    for (int i = 0; i < 60 * 20 && SceneManager::GetActiveScene().name() != "beingUI"; ++i) session.Frame(kBoardFrame);
    if (SceneManager::GetActiveScene().name() != "beingUI") return nullptr;
    PressWidget(content::kMenuTabs[BeginUI::kHeroesTab], [&session] { session.Frame(kBoardFrame); });
    for (int i = 0; i < 20; ++i) session.Frame(kBoardFrame);   // the tab widens
    GameObject* panel = FindWidget(std::string(content::kMenuContainer) + "/" + content::kBoardPanelName);
    return panel ? panel->GetComponent<UpLvPanel>() : nullptr;
}

}  // namespace rh::bench
