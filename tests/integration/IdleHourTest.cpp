// An hour with the idle tab open, as a player who leaves the game on it: the squad's fight goes
// on all the while, and afterwards every balance is what it was, the field holds no more than a
// round of waves and the object pool no more than the fight's few kinds in small numbers.
#include <gtest/gtest.h>

#include <string>

#include "content/idle/IdleContent.h"
#include "content/menu/MenuContent.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/idle/HangUpFightControl.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

TEST(IdleHour, AnHourWithTheTabOpenChangesNoBalanceAndPilesNothingUp) {
    Harness h;
    Date d;
    d.UUID = "player";
    d.newHandTeacherNum = 0;
    d.maxLv = 12;
    d.nowLv = 12;
    d.maxHeroLv = 15;
    d.goldNum = 5000;
    d.hangUpHeroList = {15, 12, 8, 4};
    PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
    GridInfors board;
    for (int32_t level : {15, 12, 8, 4}) board.gridList.push_back({static_cast<int32_t>(board.gridList.size()), std::to_string(level), level});
    PlayerPrefs::SetString(KeepString::gridInforStr, GridInforsToJson(board));
    PlayerPrefs::SetInt(KeepString::signNumStr, 1);
    PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
    h.Boot();
    ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
    h.RunSeconds(1);
    ASSERT_TRUE(h.Press(content::kMenuTabs[4]).ok);
    h.RunSeconds(5);
    const Date before = DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date;
    const HangUpFightControl* fight = h.Find(content::kIdleFight)->GetComponent<HangUpFightControl>();
    const int64_t spawned = fight->enemiesSpawned();

    h.RunSeconds(3600);

    const Date after = DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date;
    EXPECT_EQ(after.goldNum, before.goldNum);
    EXPECT_EQ(after.nowScore, before.nowScore);
    EXPECT_EQ(after.handboomNum, before.handboomNum);
    EXPECT_EQ(after.fightNum, before.fightNum);
    EXPECT_EQ(after.diamondNum, before.diamondNum);
    EXPECT_EQ(after.hangUpGetAwardTime, before.hangUpGetAwardTime);
    EXPECT_GT(fight->enemiesSpawned() - spawned, 1000) << "the fight went on";
    const HangUpFightControl::Field field = HangUpFightControl::CountField();
    EXPECT_LE(field.liveEnemies, fight->stage.enemyNum);
    EXPECT_LT(field.pooledObjects, 300u);
    EXPECT_LT(field.sharedObjects, 400);
}

}  // namespace
}  // namespace rh
