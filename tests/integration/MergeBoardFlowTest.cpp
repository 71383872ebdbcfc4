// The merge board played as a player plays it: buying, dragging, merging and selling through the
// event system, with the stored records read back.
#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/render/CameraRender.h"
#include "game/core/Messages.h"
#include "game/core/SceneFlow.h"
#include "game/roster/AllModelRenderControl.h"
#include "tests/integration/BoardFixture.h"

namespace rh::test {
namespace {

// Plays each case from a stored player record and tile list: the panel is opened, presses or drags
// go in as widget events, and the result is read back from the saved tiles, the gold and the
// notice. Tiles compare as "cell:level" text in list order, not cell order, and levels count from
// 0, so a hero labelled LV.1 is stored as level 0. Drops and sales finish over several frames, so
// a test steps the harness before reading their final state. Some checks sit between those steps
// on purpose, because they pin down the state halfway through.
class BoardFlow : public BoardTest {};

TEST_F(BoardFlow, BuyTwelveHeroesAndAThirteenth) {
    // The gold far exceeds the 1596 that twelve heroes cost, so the thirteenth press can only be
    // refused for lack of room.
    Open(PlayerRecord(100000));
    EXPECT_EQ(TextOf(content::kBoardBuyLevel), "LV.1");
    EXPECT_EQ(TextOf(content::kBoardBuyPrice), "100");
    const double start = Gold();
    ASSERT_TRUE(Press(content::kBoardBuyButton).ok);
    EXPECT_DOUBLE_EQ(start - Gold(), 100.0) << "the first costs the table's price";
    EXPECT_EQ(TextOf(content::kBoardBuyPrice), "106");
    // Starts at 1 because one hero is already bought; the loop brings the total to twelve and
    // fills the board.
    for (int i = 1; i < 12; ++i) ASSERT_TRUE(Press(content::kBoardBuyButton).ok) << i;
    EXPECT_EQ(TilesText(StoredTiles()), "0:0 1:0 2:0 3:0 4:0 5:0 6:0 7:0 8:0 9:0 10:0 11:0");
    // Prices 100 + 6 n for n = 0..11.
    EXPECT_DOUBLE_EQ(start - Gold(), 12 * 100 + 6 * 66);
    EXPECT_GE(Heard(msg::kHeadInforRead), 12);
    // The press itself still succeeds, because the button stays usable on a full board. The
    // refusal shows only in the notice, the unchanged gold and the counter that stays at 12.
    ASSERT_TRUE(Press(content::kBoardBuyButton).ok);
    EXPECT_EQ(Notice(), "空间不足!");
    EXPECT_DOUBLE_EQ(start - Gold(), 12 * 100 + 6 * 66) << "nothing spent";
    EXPECT_EQ(PlayerPrefs::GetInt("heroUpString0"), 12);
}

TEST_F(BoardFlow, TooLittleGoldOpensTheTopUp) {
    Open(PlayerRecord(50));
    ASSERT_TRUE(Press(content::kBoardBuyButton).ok);
    EXPECT_DOUBLE_EQ(Gold(), 50);
    EXPECT_EQ(TilesText(StoredTiles()), "");
    EXPECT_EQ(Sys::Instance().needMoreType, 1);
    EXPECT_NE(h->Find(WidgetPath(panelObject->transform()->parent()->gameObject()) + "/needMoreAdPanel(Clone)"), nullptr);
}

TEST_F(BoardFlow, WhereADroppedTileGoes) {
    struct Case {
        const char* name;
        int from;
        std::function<Vector2(BoardFlow&)> to;
        const char* tiles;     // stored after the drop
        const char* notice;
    };
    // The order matters in the comparisons. A moved tile keeps its place in the list, so dragging
    // cell 0 to cell 4 gives "4:2" in front of "1:2". A merge drops the dragged record and raises
    // the target's, which turns "0:2 1:2" into "1:3".
    const char* start = "0:2 1:2 2:3 5:39 6:39";
    // Targets are functions, not points, because cell positions can only be read once the board is
    // open, and every case opens its own.
    const Case cases[] = {
        {"its own cell", 0, [](BoardFlow& t) { return t.CellCentre(0); }, start, ""},
        {"an empty cell", 0, [](BoardFlow& t) { return t.CellCentre(4); }, "4:2 1:2 2:3 5:39 6:39", ""},
        {"a tile of the same level: merge", 0, [](BoardFlow& t) { return t.CellCentre(1); }, "1:3 2:3 5:39 6:39", ""},
        {"a tile of another level: back, no swap", 0, [](BoardFlow& t) { return t.CellCentre(2); }, start, ""},
        {"two top-level heroes", 5, [](BoardFlow& t) { return t.CellCentre(6); }, start, "敬请期待!"},
        {"halfway between two empty cells: the lower", 2,
         [](BoardFlow& t) { return (t.CellCentre(3) + t.CellCentre(7)) * 0.5f; }, "0:2 1:2 3:3 5:39 6:39", ""},
        {"near the delete button, not on it: back home", 2,
         [](BoardFlow& t) { return t.Centre(content::kBoardDeleteButton) + Vector2(150, 0); }, start, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(PlayerRecord(1000, 39), Tiles({{0, 2}, {1, 2}, {2, 3}, {5, 39}, {6, 39}}));
        const std::string tile = TilePath(c.from);
        WidgetPointer p = Drag(c.from, c.to(*this));
        ASSERT_TRUE(p.ok) << p.error;
        // Lets the flight home or the merge finish; read earlier, the tile could still be in the
        // drag layer.
        h->Step(40);
        EXPECT_EQ(TilesText(StoredTiles()), c.tiles);
        EXPECT_EQ(Notice(), c.notice);
        // Every tile sits in the cell its record names, nothing is left in the drag layer.
        for (const GridInfor& r : StoredTiles().gridList) EXPECT_NE(TilePath(r.gridNum), "") << "cell " << r.gridNum;
        // A lifted tile is parented to the drag layer, so a child left here would be a tile that
        // belongs to no cell although its record names one.
        EXPECT_EQ(h->Find(Path(content::kBoardDragLayer))->transform()->childCount(), 0);
        EXPECT_EQ(panel->chooseHeroGrid.get(), nullptr);
    }
}

TEST_F(BoardFlow, TheDragPointStaysBetweenTheHeightsOfTheBoard) {
    Open(PlayerRecord(1000), Tiles({{0, 1}}));
    // Fetched before the hold, since lifting reparents the tile and its cell path no longer finds
    // it.
    GameObject* tile = h->Find(TilePath(0));
    Canvas* root = tile->GetComponentInParent<Canvas>()->rootCanvas();
    const WidgetPointer p = HoldWidget(TilePath(0));
    ASSERT_TRUE(p.ok);
    h->Step(3);
    // One pointer height lies above the permitted band and one below it. The tile must stop at
    // canvas heights 1400 and 100 instead of following the finger.
    for (float y : {1900.0f, 20.0f}) {
        SCOPED_TRACE(y);
        MovePointer({p.point.x, y});
        h->Step(3);
        // The limits are in canvas units while the tile's position is in screen space, so it is
        // converted before comparing.
        const float canvasY = root->ScreenToCanvasPoint({tile->transform()->position().x, tile->transform()->position().y}).y;
        EXPECT_FLOAT_EQ(canvasY, y > 1000 ? 1400.0f : 100.0f);
    }
    // Goes back to the point where the tile was picked up, and steps once so that the tile
    // follows, so the release drops it on its own cell and the stored board stays as it was.
    MovePointer(p.point);
    h->Step();
    ReleasePointer();
    h->Step(3);
    EXPECT_EQ(TilesText(StoredTiles()), "0:1");
}

// ---- selling ----

TEST_F(BoardFlow, SellingAHeroBelowTheBest) {
    Open(PlayerRecord(1000, 5), Tiles({{0, 2}, {1, 5}}));
    const double price = GameDate::Instance().heroManager.heroArray[2].price;
    GameObject* tile = h->Find(TilePath(0));
    const WidgetPointer p = Drag(0, Centre(content::kBoardDeleteButton));
    ASSERT_TRUE(p.ok);
    // Payment is checked before any further stepping: gold and hiding come at once, while the
    // record leaves the list only after the delay.
    EXPECT_DOUBLE_EQ(Gold(), 1000 + price) << "the table's price of its level";
    EXPECT_FALSE(tile->activeSelf()) << "hidden at once";
    EXPECT_EQ(panel->insGridList.size(), 2u) << "still listed during the 0.2 s";
    EXPECT_EQ(Heard(msg::kCoinFlyEffect), 1);
    h->Step(12);
    EXPECT_EQ(panel->insGridList.size(), 1u);
    EXPECT_EQ(TilesText(StoredTiles()), "1:5");
}

TEST_F(BoardFlow, TheBestHeroCannotBeSold) {
    Open(PlayerRecord(1000, 5), Tiles({{0, 2}, {1, 5}}));
    const WidgetPointer p = Drag(1, Centre(content::kBoardDeleteButton));
    ASSERT_TRUE(p.ok);
    h->Step(12);
    EXPECT_DOUBLE_EQ(Gold(), 1000);
    EXPECT_EQ(TilesText(StoredTiles()), "0:2 1:5");
    EXPECT_NE(TilePath(1), "") << "back in its cell";
    EXPECT_GE(Heard(msg::kReleaseAllTiles), 1);
    EXPECT_EQ(Heard(msg::kCoinFlyEffect), 0);

    // Refused a second time: a tile armed for sale that is the best when the finger lifts.
    const WidgetPointer finger = HoldWidget(TilePath(0));
    ASSERT_TRUE(finger.ok);
    h->Step(2);
    MovePointer(Centre(content::kBoardDeleteButton));
    h->Step(3);
    // Without this the release could pass as an ordinary return home, and the second check would
    // never be reached.
    ASSERT_EQ(panel->deleteGrid.get(), panel->chooseHeroGrid.get());
    GameDate::Instance().date.maxHeroLv = 2;
    ReleasePointer();
    h->Step(12);
    EXPECT_EQ(Notice(), "不可删除!");
    EXPECT_DOUBLE_EQ(Gold(), 1000);
    EXPECT_EQ(TilesText(StoredTiles()), "0:2 1:5");
    EXPECT_NE(TilePath(0), "") << "back in its cell";
}

TEST_F(BoardFlow, ATileArmedForSaleAndDroppedElsewhereIsKept) {
    Open(PlayerRecord(1000, 5), Tiles({{0, 2}, {1, 3}}));
    // Over the delete button (armed), on to an empty cell, let go there.
    const WidgetPointer p = HoldWidget(TilePath(0));
    ASSERT_TRUE(p.ok);
    h->Step(2);
    MovePointer(Centre(content::kBoardDeleteButton));
    h->Step(3);
    EXPECT_EQ(panel->deleteGrid.get(), panel->chooseHeroGrid.get());
    MovePointer(CellCentre(7));
    h->Step(3);
    ReleasePointer();
    h->Step(3);
    // Dropping the tile elsewhere must clear the armed mark. If it stayed set, the sale of the
    // other tile below could take this one as well.
    EXPECT_EQ(panel->deleteGrid.get(), nullptr);
    // Another tile is sold; the first stays.
    ASSERT_TRUE(Drag(1, Centre(content::kBoardDeleteButton)).ok);
    h->Step(15);
    EXPECT_EQ(TilesText(StoredTiles()), "7:2");
    EXPECT_DOUBLE_EQ(Gold(), 1000 + GameDate::Instance().heroManager.heroArray[3].price);
}

TEST_F(BoardFlow, ASaleFinishesWithItsOwnTileWhenTheListChangesMeanwhile) {
    Open(PlayerRecord(1000, 9), Tiles({{0, 1}, {1, 1}, {2, 4}, {3, 6}}));
    // The drag is kept short so that the merge below starts before the sale's delay has run out.
    ASSERT_TRUE(DragWidget(TilePath(2), Centre(content::kBoardDeleteButton), 2, [this] { h->Step(); }).ok);
    // Within its 0.2 s the first two merge, which moves the sold tile up the list.
    ASSERT_TRUE(DragWidget(TilePath(0), CellCentre(1), 2, [this] { h->Step(); }).ok);
    // The sold tile was third in the list; the merge removes the first record, so it becomes
    // second and the level 6 hero takes the third place. A sale finishing by its old position
    // would remove that hero, and "3:6" would be missing.
    h->Step(20);
    EXPECT_EQ(TilesText(StoredTiles()), "1:2 3:6");
}

// ---- loading ----

TEST_F(BoardFlow, AnOverlongStoredBoardIsCutToTwelveWithRefunds) {
    GridInfors fourteen;
    // The first twelve entries fill cells 0 to 11 at level 0. Entries 12 and 13 wrap round to
    // cells 0 and 1 at level 3, so they are both surplus and in taken cells, and the refund can be
    // told apart by its price.
    for (int i = 0; i < 14; ++i) fourteen.gridList.push_back({i % 12, std::to_string(i < 12 ? 0 : 3), i < 12 ? 0 : 3});
    Open(PlayerRecord(1000), fourteen);
    EXPECT_DOUBLE_EQ(Gold(), 1000 + 2 * GameDate::Instance().heroManager.heroArray[3].price);
    EXPECT_EQ(panel->insGridList.size(), 12u);
    for (int cell = 0; cell < 12; ++cell) EXPECT_NE(TilePath(cell), "") << cell;
    EXPECT_EQ(StoredTiles().gridList.size(), 12u);
}

TEST_F(BoardFlow, AnUnreadableStoredBoardIsKeptAsideAndTheBoardStartsEmpty) {
    const std::string text = "{\"gridList\": [oops";
    OpenWithText(PlayerRecord(1000), text, {"gridInforString: the stored text is kept under"});
    EXPECT_EQ(panel->insGridList.size(), 0u);
    int kept = 0;
    // The test knows only the key's prefix, so it looks through all stored keys and also compares
    // the text; exactly one copy must exist.
    for (const std::string& k : PlayerPrefs::Store().Keys())
        if (k.rfind("gridInforString.unreadable.", 0) == 0 && PlayerPrefs::GetString(k) == text) ++kept;
    EXPECT_EQ(kept, 1);
    ASSERT_TRUE(Press(content::kBoardBuyButton).ok);
    EXPECT_EQ(TilesText(StoredTiles()), "0:0") << "the board plays on";
}

// ---- portraits across scenes ----

TEST_F(BoardFlow, ALaterMenuScenesRendererFeedsThePortraits) {
    Open(PlayerRecord(1000), Tiles({{0, 1}, {3, 2}}));
    AllModelRenderControl* first = AllModelRenderControl::Instance;
    ASSERT_NE(first, nullptr);
    // Off to a battle and back, as a played stage goes.
    CloseBoard();
    ASSERT_TRUE(h->Press(content::kMenuStartButton).ok);
    // Waits until neither the menu nor its loading scene is active, so the menu's renderer has
    // really gone before its instance pointer is read.
    ASSERT_TRUE(h->RunUntil([&] { return h->ActiveScene() != "beingUI" && h->ActiveScene() != "beginLoading"; }, 10));
    EXPECT_EQ(AllModelRenderControl::Instance.get(), nullptr) << "it went with its scene";
    flow::ClearSceneObjects();
    flow::LoadThroughLoading(flow::kMenuScene);
    ASSERT_TRUE(h->RunUntilScene("beingUI", 10));
    h->Step(2);
    OpenBoard();
    // Read afresh, because the renderer found earlier was destroyed with the first menu scene.
    AllModelRenderControl* later = AllModelRenderControl::Instance;
    ASSERT_NE(later, nullptr);
    const int before = CameraRenderCount();
    h->Step(30);
    EXPECT_GT(CameraRenderCount(), before) << "the portraits are drawn again";
    EXPECT_NE(later->ModelFor(HeroGrid::ModelPath(1)), nullptr);
    EXPECT_NE(later->ModelFor(HeroGrid::ModelPath(2)), nullptr);
}

// ---- a new best hero ----

TEST_F(BoardFlow, MergingTheBestLevelMakesANewBestHero) {
    Date d = PlayerRecord(1e7, 11);
    for (int k = 0; k < 5; ++k) d.skillLevels[k] = 0;   // known skills, not yet unlocked
    d.skillLevels[2] = 3;                               // one already raised
    Open(d, Tiles({{0, 11}, {1, 11}, {2, 4}}));
    // The level on sale trails the best by five: best 11 sells level 6, shown as LV.7, and best 12
    // sells level 7, shown as LV.8.
    EXPECT_EQ(TextOf(content::kBoardBuyLevel), "LV.7");
    ASSERT_TRUE(DragToCell(0, 1).ok);
    h->Step(40);
    const Date saved = StoredRecord();
    EXPECT_EQ(saved.maxHeroLv, 12);
    EXPECT_EQ(saved.chooseHeroLvNum, 12) << "the new best hero fights";
    EXPECT_EQ(TextOf(content::kBoardBuyLevel), "LV.8") << "the buy level follows the best";
    EXPECT_TRUE(Shown(content::kNewHeroPanel));
    const Hero& hero = GameDate::Instance().heroManager.heroArray[12];
    EXPECT_EQ(TextOf("newHeroPanel/card/line0"), "等级:" + std::to_string(hero.level));
    EXPECT_EQ(TextOf("newHeroPanel/card/line1"), "子弹数:" + std::to_string(hero.bulletNum));
    EXPECT_EQ(TextOf("newHeroPanel/card/line2"), "攻击间隔:" + std::to_string(hero.coolDown));
    // Every skill whose level the new best hero reaches unlocks; the last is named; saved at once.
    EXPECT_EQ(TextOf(content::kNewHeroUnlockLine), "解锁了 冰封领域");
    // Skill 2 keeps its level 3: unlocking lifts only the skills still at 0 and must not reset one
    // already raised.
    EXPECT_EQ(saved.skillLevels, (std::map<int32_t, int32_t>{{0, 1}, {1, 1}, {2, 3}, {3, 1}, {4, 1}}));
    EXPECT_EQ(Heard(msg::kModelHeroChange), 1);
    EXPECT_EQ(TextOf(content::kBoardShowNow), "Lv." + std::to_string(hero.level));
    EXPECT_EQ(TextOf("content/heroCard/stats/now0"), "等级: " + std::to_string(hero.level));
    ASSERT_TRUE(Press(content::kNewHeroClose).ok);
    EXPECT_FALSE(Shown(content::kNewHeroPanel));

    // A merge below the best changes none of it.
    Press(content::kBoardBuyButton);
    Press(content::kBoardBuyButton);
    // Each bought hero takes the lowest empty cell, here 0 and then 3, but its record goes to the
    // end of the list. Merging the two gives level 8, well below the best 12.
    ASSERT_EQ(TilesText(StoredTiles()), "1:12 2:4 0:7 3:7");
    ASSERT_TRUE(DragToCell(0, 3).ok);
    h->Step(40);
    EXPECT_EQ(StoredRecord().maxHeroLv, 12);
    EXPECT_FALSE(Shown(content::kNewHeroPanel));
}

TEST_F(BoardFlow, TheStatisticsShowThisLevelAndTheNextClampedAtTheTop) {
    Open(PlayerRecord(1000, 39), Tiles({}));
    const Hero& top = GameDate::Instance().heroManager.heroArray[39];
    EXPECT_EQ(TextOf("content/heroCard/stats/now3"), "攻击力: " + std::to_string(top.attack));
    EXPECT_EQ(TextOf("content/heroCard/stats/next3"), "攻击力: " + std::to_string(top.attack));
    GameObject* line = h->Find(Path("content/heroCard/stats/now0"));
    // TextOf gives the line without its colour tags, so the component's raw text is read to check
    // the markup. Level 39 is shown as 40.
    EXPECT_EQ(line->GetComponent<Text>()->text, "<color=#8BE9F5>等级:</color> <color=#FFFFFF>40</color>");
}

}  // namespace
}  // namespace rh::test
