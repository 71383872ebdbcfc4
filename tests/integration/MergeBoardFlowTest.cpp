// The merge board played as a player plays it: buying, dragging, merging and selling through the
// event system, with the stored records read back.
#include <gtest/gtest.h>

#include "tests/integration/BoardFixture.h"

namespace rh::test {
namespace {

class BoardFlow : public BoardTest {};

TEST_F(BoardFlow, BuyTwelveHeroesAndAThirteenth) {
    Open(PlayerRecord(100000));
    const double start = Gold();
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(Press(content::kBoardBuyButton).ok) << i;
    EXPECT_EQ(TilesText(StoredTiles()), "0:0 1:0 2:0 3:0 4:0 5:0 6:0 7:0 8:0 9:0 10:0 11:0");
    // Prices 100 + 6 n for n = 0..11.
    EXPECT_DOUBLE_EQ(start - Gold(), 12 * 100 + 6 * 66);
    ASSERT_TRUE(Press(content::kBoardBuyButton).ok);
    EXPECT_EQ(Notice(), "空间不足!");
    EXPECT_DOUBLE_EQ(start - Gold(), 12 * 100 + 6 * 66);
    EXPECT_EQ(PlayerPrefs::GetInt("heroUpString0"), 12);
}

TEST_F(BoardFlow, MergeToANewBestHero) {
    Open(PlayerRecord(100000, 0), Tiles({{0, 0}, {1, 0}}));
    WidgetPointer p = DragToCell(0, 1);
    ASSERT_TRUE(p.ok) << p.error;
    h->Step(60);
    EXPECT_EQ(TilesText(StoredTiles()), "1:1");
    EXPECT_EQ(StoredRecord().maxHeroLv, 1);
    EXPECT_EQ(StoredRecord().chooseHeroLvNum, 1);
    EXPECT_TRUE(Shown(content::kNewHeroPanel));
}

}  // namespace
}  // namespace rh::test
