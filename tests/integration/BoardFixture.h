#pragma once
// The merge board as a player meets it: the game booted to the main menu with a prepared record
// (and, when given, prepared board records), the board opened, and helpers that press, drag and
// read its widgets through the event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "content/menu/MenuContent.h"
#include "content/roster/RosterContent.h"
#include "engine/core/GameObject.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/menus/BeginUI.h"
#include "game/roster/UpLvPanel.h"
#include "tests/game/services/MessageLog.h"
#include "tests/harness/Harness.h"

namespace rh::test {

// A player's record past the battle tutorial, in Chinese.
inline Date PlayerRecord(double gold = 100000, int maxHeroLv = 0) {
    Date d;
    d.UUID = "player";
    d.language = 1;
    d.newHandTeacherNum = 0;
    d.goldNum = gold;
    d.maxHeroLv = maxHeroLv;
    d.chooseHeroLvNum = maxHeroLv;
    return d;
}

inline Date StoredRecord() { return DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date; }

inline GridInfors StoredTiles() {
    std::vector<std::string> problems;
    return GridInforsFromJson(PlayerPrefs::GetString(KeepString::gridInforStr), problems).value_or(GridInfors{});
}

// Tiles as "cell:level" in list order, e.g. "0:3 4:3".
inline std::string TilesText(const GridInfors& tiles) {
    std::string out;
    for (const GridInfor& t : tiles.gridList) out += (out.empty() ? "" : " ") + std::to_string(t.gridNum) + ":" + std::to_string(t.heroLv);
    return out;
}

inline GridInfors Tiles(std::initializer_list<std::pair<int, int>> cellLevels) {
    GridInfors g;
    for (auto [cell, level] : cellLevels) g.gridList.push_back({cell, std::to_string(level), level});
    return g;
}

class BoardTest : public ::testing::Test {
public:
    // Boots to the menu with `record` (and `tiles` under "gridInforString" when given) and opens
    // the board. Error lines containing one of `expectedErrors` are expected.
    void Open(const Date& record, std::optional<GridInfors> tiles = std::nullopt, std::vector<std::string> expectedErrors = {}) {
        OpenWithText(record, tiles ? std::optional<std::string>(GridInforsToJson(*tiles)) : std::nullopt, std::move(expectedErrors));
    }
    void OpenWithText(const Date& record, std::optional<std::string> tilesText, std::vector<std::string> expectedErrors = {}) {
        h.reset();   // one engine at a time
        h = std::make_unique<Harness>(options);
        for (std::string& e : expectedErrors) h->ExpectErrorLine(std::move(e));
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(record));
        // Today's sign-in is taken, so that its panel does not open over the menu.
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);
        PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
        if (tilesText) PlayerPrefs::SetString(KeepString::gridInforStr, *tilesText);
        if (beforeBoot) beforeBoot();
        h->Boot();
        ASSERT_TRUE(h->RunUntilScene("beingUI", 10));
        heard = MessageLog::Make();
        h->Step();
        // At lesson 8 the menu points at the heroes tab with a button of its own, which shows
        // half a second after the lesson.
        if (record.newHandTeacherNum == UpLvPanel::kLessonStep) h->RunSeconds(0.6);
        OpenBoard(record.newHandTeacherNum == UpLvPanel::kLessonStep ? content::kTeacherSixButton : content::kMenuTabs[BeginUI::kHeroesTab]);
    }
    // The heroes tab opens (or shows again) the board; the home tab hides it.
    void OpenBoard(const char* button = content::kMenuTabs[BeginUI::kHeroesTab]) {
        const WidgetPointer p = h->Press(button);
        ASSERT_TRUE(p.ok) << p.error;
        h->Step(20);   // the tab widens
        panelObject = h->Find(std::string(content::kMenuContainer) + "/" + content::kBoardPanelName);
        ASSERT_NE(panelObject, nullptr);
        panel = panelObject->GetComponent<UpLvPanel>();
    }
    void CloseBoard() {
        ASSERT_TRUE(h->Press(content::kMenuTabs[BeginUI::kHomeTab]).ok);
        h->Step(20);
        ASSERT_FALSE(panelObject->activeInHierarchy());
    }

    std::string Path(const std::string& part) const { return WidgetPath(panelObject) + "/" + part; }
    // The tile in `cell` (its third child, named after its level), or "" when the cell is empty.
    std::string TilePath(int cell) const {
        GameObject* c = h->Find(Path(content::BoardCell(cell)), true);
        return c && c->transform()->childCount() >= 3 ? WidgetPath(c->transform()->GetChild(2)->gameObject()) : "";
    }
    Vector2 CellCentre(int cell) const { return WidgetScreenCenter(h->Find(Path(content::BoardCell(cell)), true)); }
    Vector2 Centre(const std::string& part) const { return WidgetScreenCenter(h->Find(Path(part), true)); }
    bool Shown(const std::string& part) const { return h->Find(Path(part)) != nullptr; }
    std::string TextOf(const std::string& part) const {
        GameObject* go = h->Find(Path(part), true);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->shownText() : "<no text at " + part + ">";
    }
    WidgetPointer Press(const std::string& part) {
        WidgetPointer p = h->Press(Path(part));
        h->Step(2);   // the bus delivers what the press posted
        return p;
    }
    // A finger drags the tile in `cell` to `to` (screen) and lifts it; the drop follows.
    WidgetPointer Drag(int cell, Vector2 to) {
        WidgetPointer p = DragWidget(TilePath(cell), to, 8, [this] { h->Step(); });
        h->Step(3);
        return p;
    }
    WidgetPointer DragToCell(int from, int to) { return Drag(from, CellCentre(to)); }
    // The text of the last notice (Sys::Tips), and forgets it.
    std::string Notice() { return std::exchange(Sys::Instance().showInforStr, ""); }
    double Gold() const { return GameDate::Instance().date.goldNum; }

    HarnessOptions options;
    std::function<void()> beforeBoot;   // more of the store to prepare, run by Open
    std::unique_ptr<Harness> h;
    MessageLog* heard = nullptr;   // every message delivered in the menu scene
    int Heard(std::string_view type) const { return static_cast<int>(std::count(heard->types.begin(), heard->types.end(), type)); }
    GameObject* panelObject = nullptr;
    UpLvPanel* panel = nullptr;
};

}  // namespace rh::test
