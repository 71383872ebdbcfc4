// The merge board's extras played through the board: the automatic merge across panel changes
// and restarts, the upgrade offer and its answers, the flying gift, the free hero and lesson 8.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Random.h"
#include "engine/platform/GameClock.h"
#include "game/core/Messages.h"
#include "game/roster/BoardRules.h"
#include "game/services/AdVideoCall.h"
#include "tests/integration/BoardFixture.h"

namespace rh::test {
namespace {

// Exercises the board's timed and random extras on the harness's clock, so minutes pass without
// real waiting. Random outcomes are forced by searching for a seed that gives the wanted draw and
// setting it again just before the action, since every draw moves the shared generator on. Rewards
// arrive as messages, and posting one by hand plays a late or repeated answer. Grant times and
// tiles live in the player's store, which is how a running period survives a closed panel or a
// restart.
class Extras : public BoardTest {
public:
    // Asks for the automatic merge and gets it.
    void GrantAutoMerge() {
        // An ASSERT in this helper returns only from the helper, so after a failure here the
        // calling test still runs on and may report further errors.
        ASSERT_TRUE(Press(content::kBoardAutoButton).ok);
        ASSERT_TRUE(Shown(content::kAutoPanel));
        h->RunSeconds(0.5);   // it pops in
        ASSERT_TRUE(Press(content::kAutoAccept).ok);
        ASSERT_TRUE(panel->autoIsMove);
    }
    // A seed whose next offer draw for a merge at `nowLv` opens the offer (r >= 8).
    static uint32_t LuckySeed(int nowLv, int maxHeroLv, int addLv = 0) {
        // The draw used for testing has already advanced the generator, so the caller must set the
        // returned seed again. The loop has no limit: it ends only if the given levels can produce
        // a lucky draw at all.
        for (uint32_t seed = 1;; ++seed) {
            Random::InitState(seed);
            const roster::OfferDraw d = roster::DrawOffer(nowLv, maxHeroLv);
            // With addLv at 0 any raise is accepted; otherwise the seed must also give exactly
            // that many levels.
            if (d.lucky() && (addLv == 0 || d.addLv == addLv)) return seed;
        }
    }
    // The offer needs a rewarded ad that is ready. Waiting for it first means that an offer which
    // stays shut is shut for the reason under test.
    void WaitForTheRewardedAd() { ASSERT_TRUE(h->RunUntil([] { return AdVideoCall::RewardedAdReady(); }, 10)); }
    void Post(std::string_view type) {
        cmessage_center::Post(type);
        // Messages are handled on a later step, so their effects cannot be checked straight after
        // posting.
        h->Step(2);
    }
};

// ---- the automatic merge ----

TEST_F(Extras, TheAutomaticMergeRunsTenMinutesAcrossPanelChangesAndRestarts) {
    // The random seed and the process id keep runs side by side out of each other's stores. A
    // directory of its own lets the stored data outlive the harness, which the restart below
    // depends on.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("ringhold-board-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                       std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    options.dataDir = dir;
    Open(PlayerRecord(1e6, 9), Tiles({{0, 1}, {1, 1}, {2, 1}, {4, 5}}));
    EXPECT_TRUE(Shown(content::kBoardAutoBadge));
    EXPECT_EQ(TextOf(content::kBoardAutoText), "自动合成");
    GrantAutoMerge();
    EXPECT_FALSE(Shown(content::kAutoPanel));
    EXPECT_FALSE(Shown(content::kBoardAutoBadge));
    EXPECT_TRUE(PlayerPrefs::HasKey(KeepString::autoTimeStr));
    EXPECT_EQ(TextOf(content::kBoardAutoText), "00:10:00");
    h->RunSeconds(1);
    EXPECT_EQ(TextOf(content::kBoardAutoText), "00:09:59");

    // Of three equal heroes the last two merge first, once the new tiles are 3 s old.
    h->RunSeconds(8);
    EXPECT_EQ(TilesText(StoredTiles()), "0:1 1:2 4:5");

    // Five minutes on another tab: about five minutes are left, and merging goes on.
    CloseBoard();
    h->clock().Advance(300);
    OpenBoard();
    // About nine seconds ran before the panel closed, so 600 - 9 - 300 leaves roughly 00:04:51.
    // Only hours and minutes are compared, as the stepped frames shift the seconds slightly.
    EXPECT_EQ(TextOf(content::kBoardAutoText).substr(0, 5), "00:04") << TextOf(content::kBoardAutoText);
    EXPECT_TRUE(panel->isAuto);
    ASSERT_TRUE(Press(content::kBoardAutoButton).ok);
    EXPECT_EQ(Notice(), "自动合成正在进行中.....");
    EXPECT_FALSE(Shown(content::kAutoPanel));
    ASSERT_TRUE(Press(content::kBoardBuyButton).ok);
    ASSERT_TRUE(Press(content::kBoardBuyButton).ok);
    h->RunSeconds(8);
    // With best level 9 the shop sells level 4, and the two heroes land in cells 2 and 3. Cell 3
    // merges into cell 2 as level 5, which then merges with the level 5 in cell 4 and leaves
    // "4:6".
    EXPECT_EQ(TilesText(StoredTiles()), "0:1 1:2 4:6") << "the two bought (level 4) merged, then with the one of level 5";

    // A restart two minutes later: the period goes on from the stored grant time.
    const std::string later = FormatDateTime(GameClock::Now().AddSeconds(120));
    h.reset();
    options.clock = later;
    // Passing no board text leaves the tiles to what the store already holds, as after a real
    // restart.
    OpenWithText(PlayerRecord(1e6, 9), std::nullopt);
    const std::string left = TextOf(content::kBoardAutoText);
    EXPECT_EQ(left.substr(0, 5), "00:02") << left;
    EXPECT_TRUE(panel->isAuto);
    // The harness goes before its directory is deleted, so nothing is still using the files.
    h.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(Extras, ATouchMidMoveWinsAndTheRoutineCarriesOnAfterwards) {
    Open(PlayerRecord(1000, 9), Tiles({{5, 3}, {6, 3}, {0, 1}, {11, 1}}));
    GrantAutoMerge();
    // The last tile (cell 11) is drawn towards its partner in cell 0.
    ASSERT_TRUE(h->RunUntil([&] { return panel->isDrag && panel->chooseHeroGrid && Vector2::Distance({panel->movePos.x, panel->movePos.y}, CellCentre(11)) > 150; }, 6));
    GameObject* moving = panel->chooseHeroGrid->gameObject();
    EXPECT_EQ(moving->transform()->parent(), h->Find(Path(content::kBoardDragLayer))->transform());
    // A finger on another tile: the move stops; the lifted tile follows the finger.
    const WidgetPointer finger = HoldWidget(TilePath(5));
    ASSERT_TRUE(finger.ok);
    h->Step(3);
    const Vector3 stopped = panel->movePos;
    h->RunSeconds(0.5);
    // An unchanged position over half a second shows that the automatic move has really stopped,
    // not just been overlaid by the finger.
    EXPECT_EQ(panel->movePos, stopped);
    // The press lands on cell 5, yet the tile already lifted stays the chosen one; lifting a
    // second would leave two tiles out of their cells.
    EXPECT_EQ(panel->chooseHeroGrid.get()->gameObject(), moving);
    EXPECT_LT(Vector2::Distance({moving->transform()->position().x, moving->transform()->position().y}, finger.point), 1.0f);
    EXPECT_EQ(TilesText(StoredTiles()), "5:3 6:3 0:1 11:1");
    // Let go over another level: it goes home, and the routine merges both pairs.
    ReleasePointer();
    h->RunSeconds(6);
    // The finger is over cell 5, whose level 3 does not match the carried level 1, so that tile
    // goes home. Then cell 6 merges into 5 and cell 11 into 0.
    EXPECT_EQ(TilesText(StoredTiles()), "5:4 0:2");
}

TEST_F(Extras, TopLevelPairsDoNotHoldUpTheOtherMerges) {
    Open(PlayerRecord(1000, 39), Tiles({{0, 39}, {1, 39}, {2, 3}, {3, 3}}));
    GrantAutoMerge();
    h->RunSeconds(8);
    EXPECT_EQ(TilesText(StoredTiles()), "0:39 1:39 2:4");
    // An attempt to merge two top-level heroes raises a notice when done by hand, so an empty
    // notice shows that the routine passes over the pair at 39 without trying it.
    EXPECT_EQ(Notice(), "");
}

TEST_F(Extras, LeavingMidMoveSendsTheTileHomeAndTheOfferComesBackWhenThePeriodEnds) {
    Open(PlayerRecord(1000, 9), Tiles({{0, 1}, {11, 1}}));
    GrantAutoMerge();
    ASSERT_TRUE(h->RunUntil([&] { return panel->isDrag && panel->chooseHeroGrid; }, 6));
    CloseBoard();
    EXPECT_FALSE(panel->isAuto);
    EXPECT_FALSE(panel->isDrag);
    // The panel is closed by now, so the lookup has to include inactive objects.
    EXPECT_EQ(h->Find(Path(content::kBoardDragLayer), true)->transform()->childCount(), 0);
    EXPECT_NE(TilePath(11), "") << "back in its cell";
    // One second more than the ten-minute period, so it runs out while the panel is closed.
    h->clock().Advance(601);
    OpenBoard();
    EXPECT_FALSE(panel->autoIsMove);
    EXPECT_FALSE(panel->isAuto);
    EXPECT_TRUE(Shown(content::kBoardAutoBadge));
    EXPECT_EQ(TextOf(content::kBoardAutoText), "自动合成");
}

TEST_F(Extras, OneGrantPerRequestAndAClockSetBackDoesNotLengthenIt) {
    Open(PlayerRecord(1000, 9), Tiles({}));
    panel->AutoRequest();
    panel->AutoRequest();   // two presses before the answer
    h->Step(2);
    h->RunSeconds(10);
    // Two countdowns running together would take off two seconds for each one that passes and show
    // 00:09:40 here.
    EXPECT_EQ(TextOf(content::kBoardAutoText), "00:09:50") << "one countdown";
    CloseBoard();
    h->clock().Set(*ParseDateTime("2025-12-31 09:00:00"));   // a day back
    OpenBoard();
    // The stored grant now lies a day in the future. Plain subtraction would leave more than 24
    // hours, so the time left is capped at the full period.
    EXPECT_EQ(TextOf(content::kBoardAutoText), "00:10:00");
}

// ---- the upgrade offer ----

TEST_F(Extras, TheUpgradeOfferAndItsAnswers) {
    struct Case {
        const char* name;
        std::function<void(Extras&)> answer;
        int level;          // of the merged hero afterwards
        bool coolDown;      // the next offer waits
    };
    const Case cases[] = {
        {"accepted: two levels more", [](Extras& t) { ASSERT_TRUE(t.Press(content::kOfferAccept).ok); }, 4, true},
        {"accepted, and the gate answers twice", [](Extras& t) {
             // The button's own answer has already raised the hero, so the posted message is a
             // second one and must not add another two levels.
             ASSERT_TRUE(t.Press(content::kOfferAccept).ok);
             t.Post(msg::kUpThreeLvAD);
         }, 4, true},
        {"declined: the plain merge", [](Extras& t) {
             t.h->RunSeconds(2.6);   // the decline fades in from 2 s
             ASSERT_TRUE(t.Press(content::kOfferDecline).ok);
         }, 3, false},
        {"left open: a decline", [](Extras& t) {
             t.CloseBoard();
             t.OpenBoard();
             EXPECT_FALSE(t.Shown(content::kOfferPanel));
             t.Post(msg::kUpThreeLvAD);   // a late answer does nothing
         }, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(PlayerRecord(1000, 5), Tiles({{0, 2}, {1, 2}}));
        WaitForTheRewardedAd();
        // Set directly before the drag, so that the merge's draw is the first one taken from this
        // seed.
        Random::InitState(LuckySeed(2, 5));
        ASSERT_TRUE(DragToCell(0, 1).ok);
        ASSERT_TRUE(Shown(content::kOfferPanel));
        // Shown levels count from 1: the pair's level 2 reads as 3, and the level 4 an accepted
        // offer gives reads as 5.
        EXPECT_EQ(TextOf("adThreePanel/card/level0/text"), "3");
        EXPECT_EQ(TextOf("adThreePanel/card/level1/text"), "5");
        EXPECT_EQ(panel->gridInfors.gridList[0].heroLv, 2) << "the target keeps its level while the offer is open";
        // Memory and store differ on purpose while the offer is open. The list in memory still
        // holds 2, but the saved board already has the plain merge's 3, so quitting now costs the
        // player nothing.
        EXPECT_EQ(TilesText(StoredTiles()), "1:3") << "stored as a decline would leave it";
        c.answer(*this);
        h->Step(40);
        EXPECT_EQ(TilesText(StoredTiles()), "1:" + std::to_string(c.level));
        EXPECT_FALSE(Shown(content::kOfferPanel));
        // Only an accepted offer stores its time and starts the wait; after a decline the next
        // merge may draw again.
        EXPECT_EQ(PlayerPrefs::HasKey(KeepString::heroUpThreeStr), c.coolDown);
        EXPECT_EQ(panel->adThreeCanShow, !c.coolDown);
    }
}

TEST_F(Extras, WhenTheOfferNeverOpens) {
    struct Case {
        const char* name;
        int maxHeroLv;
        int level;            // of the two merged
        bool grantAuto;
        bool recentOffer;     // one was accepted 30 s ago
    };
    const Case cases[] = {
        {"two below the best", 4, 2, false, false},
        {"the best level itself", 2, 2, false, false},
        {"while the automatic merge runs", 6, 2, true, false},
        {"within a minute of the last one", 6, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the game starts, so the time of the last offer is already stored when the
        // board first reads it. It is set again for each case because it refers to the loop's
        // current entry.
        beforeBoot = [&c] {
            if (c.recentOffer) PlayerPrefs::SetString(KeepString::heroUpThreeStr, "2026-01-01 08:59:30");
        };
        Open(PlayerRecord(1000, c.maxHeroLv), Tiles({{0, c.level}, {1, c.level}}));
        if (c.grantAuto) GrantAutoMerge();
        WaitForTheRewardedAd();
        // The search uses a best level at least four above the pair, here max(4, 2 + 4) = 6 in the
        // first case, since the real one may have no lucky seed and the search would not end.
        Random::InitState(LuckySeed(c.level, std::max(c.maxHeroLv, c.level + 4)));
        ASSERT_TRUE(DragToCell(0, 1).ok);
        EXPECT_FALSE(Shown(content::kOfferPanel));
        h->Step(40);
        EXPECT_EQ(TilesText(StoredTiles()), "1:" + std::to_string(c.level + 1));
    }
}

TEST_F(Extras, AFreeHeroDuringAnOpenOfferIsStoredBesideTheRaisedTarget) {
    Open(PlayerRecord(1000, 6), Tiles({{0, 2}, {1, 2}}));
    WaitForTheRewardedAd();
    Random::InitState(LuckySeed(2, 6));
    ASSERT_TRUE(DragToCell(0, 1).ok);
    ASSERT_TRUE(Shown(content::kOfferPanel));
    h->RunSeconds(61);
    // The player quits here: the store holds both heroes.
    EXPECT_EQ(TilesText(StoredTiles()), "1:3 0:1");
}

// ---- the flying gift ----

TEST_F(Extras, TheGiftFliesEveryFortySecondsAndIsCaughtAndTaken) {
    struct Case {
        const char* name;
        int kind;   // 0 heroes, 1 gold
    };
    for (const Case& c : {Case{"heroes", 0}, Case{"gold", 1}}) {
        SCOPED_TRACE(c.name);
        Open(PlayerRecord(1000, 10), Tiles({}));
        // Measured before the flight starts, to check later that the button returns to exactly
        // this place.
        const Vector2 rest = Centre(content::kBoardGiftButton);
        h->RunSeconds(39.5);
        EXPECT_FALSE(panel->canFly);
        h->RunSeconds(1);
        ASSERT_TRUE(panel->canFly);
        // It comes in at 100 units a second (the harness's canvas unit is one pixel); measured
        // on the route's second stretch.
        ASSERT_TRUE(h->RunUntil([&] { return Centre(content::kBoardGiftButton).x > 300; }, 10));
        const Vector2 before = Centre(content::kBoardGiftButton);
        h->RunSeconds(0.5);
        EXPECT_NEAR(Vector2::Distance(before, Centre(content::kBoardGiftButton)), 50.0f, 1.0f);

        // A seed that gives this kind.
        uint32_t seed = 1;
        for (;; ++seed) {
            Random::InitState(seed);
            if (Random::Range(0, 2) == c.kind) break;
        }
        // The search's last draw used up the wanted value, so the seed is set again for the press
        // to draw it.
        Random::InitState(seed);
        const double gold = Gold();
        ASSERT_TRUE(h->Press(Path(content::kBoardGiftButton)).ok);
        ASSERT_TRUE(Shown(content::kGiftPanel));
        EXPECT_TRUE(panel->canFly) << "the flight goes on";
        ASSERT_TRUE(Press(content::kGiftTake).ok);
        Post(msg::kFlyGiftGive);   // a second answer pays nothing
        EXPECT_FALSE(Shown(content::kGiftPanel));
        EXPECT_FALSE(panel->canFly);
        EXPECT_EQ(Centre(content::kBoardGiftButton), rest);
        if (c.kind == 0) {
            const GridInfors tiles = StoredTiles();
            ASSERT_EQ(static_cast<int>(tiles.gridList.size()), panel->flyGiveNum);
            EXPECT_GE(panel->flyGiveNum, 1);
            EXPECT_LE(panel->flyGiveNum, 3);
            // Gift heroes come five or four levels below the best, which for best 10 means level 5
            // or 6.
            for (const GridInfor& t : tiles.gridList) EXPECT_TRUE(t.heroLv == 5 || t.heroLv == 6) << t.heroLv;
            EXPECT_DOUBLE_EQ(Gold(), gold);
        } else {
            EXPECT_DOUBLE_EQ(Gold(), gold + Sys::Instance().ShopCount(1));
            // The fixed figure pins the amount itself; the line above only ties it to the shop's
            // count and would follow any change there.
            EXPECT_DOUBLE_EQ(Gold(), gold + 121000);
            EXPECT_EQ(TextOf(content::kGiftAmount), "X121.0K");
            EXPECT_EQ(Heard(msg::kCoinFlyEffect), 1);
            EXPECT_EQ(TilesText(StoredTiles()), "");
        }
    }
}

TEST_F(Extras, AClosedGiftPaysNothing) {
    Open(PlayerRecord(1000, 10), Tiles({}));
    h->RunSeconds(44);
    // By 44 seconds the flight has begun, but the press waits until the button has moved far
    // enough in to be hit.
    ASSERT_TRUE(h->RunUntil([&] { return Centre(content::kBoardGiftButton).x > 100; }, 10));
    const double gold = Gold();
    ASSERT_TRUE(h->Press(Path(content::kBoardGiftButton)).ok);
    h->RunSeconds(2.6);   // the close fades in from 2 s
    ASSERT_TRUE(Press(content::kGiftClose).ok);
    // The gift was given up with its panel, so an answer that arrives afterwards must find nothing
    // to pay.
    Post(msg::kFlyGiftGive);
    EXPECT_DOUBLE_EQ(Gold(), gold);
    EXPECT_EQ(TilesText(StoredTiles()), "");
}

// ---- the free hero ----

TEST_F(Extras, AFreeHeroEveryMinuteOfOpenPanelFromTheFifthLevel) {
    struct Case {
        int maxHeroLv;
        const char* tiles;
    };
    // The hero comes five levels below the best but never below 0: best 12 gives 7, and best 4
    // gives 0. Best 3 is still under the fifth level and gets nothing.
    for (const Case& c : {Case{3, ""}, Case{4, "0:0"}, Case{12, "0:7"}}) {
        SCOPED_TRACE(c.maxHeroLv);
        Open(PlayerRecord(1000, c.maxHeroLv), Tiles({}));
        h->RunSeconds(59);
        EXPECT_EQ(TilesText(StoredTiles()), "");
        h->RunSeconds(1.5);
        EXPECT_EQ(TilesText(StoredTiles()), c.tiles);
    }
}

TEST_F(Extras, TheFreeHerosMinuteStartsAgainWhenThePanelIsShown) {
    Open(PlayerRecord(1000, 6), Tiles({}));
    h->RunSeconds(50);
    CloseBoard();
    h->RunSeconds(30);
    OpenBoard();
    h->RunSeconds(50);
    // The panel has been open for 100 seconds in two stretches of 50, so a timer carried over from
    // the first would already have given a hero.
    EXPECT_EQ(TilesText(StoredTiles()), "");
    h->RunSeconds(11);
    EXPECT_EQ(TilesText(StoredTiles()), "0:1");
}

TEST_F(Extras, AGiftOrFreeHeroDuringADragSkipsTheLiftedTilesCell) {
    Open(PlayerRecord(1000, 6), Tiles({{0, 1}}));
    h->RunSeconds(59);
    const WidgetPointer finger = HoldWidget(TilePath(0));
    ASSERT_TRUE(finger.ok);
    // Moving well away leaves cell 0 without a tile under it, though its record still claims the
    // cell.
    MovePointer(CellCentre(5));
    h->RunSeconds(2);   // the free hero comes while cell 0 looks empty
    MovePointer(CellCentre(0));
    h->Step();
    ReleasePointer();
    h->Step(10);
    EXPECT_EQ(TilesText(StoredTiles()), "0:1 1:1");
    EXPECT_NE(TilePath(1), "");
    // Two of the children belong to the cell itself and the third is the tile; a fourth would mean
    // that the free hero had been put there too.
    EXPECT_EQ(h->Find(Path(content::BoardCell(0)))->transform()->childCount(), 3) << "one tile in cell 0";
}

// ---- lesson 8 ----

TEST_F(Extras, LessonEightFromAnEmptyBoardToItsEnd) {
    Date d = PlayerRecord(1000, 0);
    d.newHandTeacherNum = 8;
    Open(d, Tiles({}));
    EXPECT_TRUE(Shown(content::kLessonPanels[0]));
    h->RunSeconds(0.6);   // a lesson's button shows half a second after it
    ASSERT_TRUE(Press(content::kLessonBuyButton).ok);
    // One hero cannot be merged, so the first lesson stays up until the second purchase.
    EXPECT_TRUE(Shown(content::kLessonPanels[0]));
    ASSERT_TRUE(Press(content::kLessonBuyButton).ok);
    EXPECT_FALSE(Shown(content::kLessonPanels[0]));
    EXPECT_TRUE(Shown(content::kLessonPanels[1]));
    ASSERT_TRUE(DragToCell(0, 1).ok);
    h->RunSeconds(0.3);
    EXPECT_TRUE(Shown(content::kNewHeroPanel));
    EXPECT_TRUE(Shown(content::kLessonPanels[2]));
    EXPECT_FALSE(Shown(content::kLessonPanels[1]));
    // The half step is stored as soon as the merge is done, before the last button is pressed.
    EXPECT_FLOAT_EQ(StoredRecord().newHandTeacherNum, 8.5f);
    h->RunSeconds(0.6);
    ASSERT_TRUE(Press(content::kLessonDoneButton).ok);
    EXPECT_FALSE(Shown(content::kLessonPanels[2]));
    EXPECT_FALSE(Shown(content::kNewHeroPanel));
    EXPECT_EQ(Heard(msg::kTeacherSixOver), 1);
    EXPECT_EQ(Heard(msg::kShopCanOpen), 1);
}

}  // namespace
}  // namespace rh::test
