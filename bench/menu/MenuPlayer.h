#pragma once
// The player both menu benchmarks open the menu for: past the tutorial, stage 13 the furthest,
// a hero of level 21, today's sign-in taken (nothing covers the menu) and a double attack
// counting down. Call it on a fresh session whose clock stands at 2026-01-01 09:00:00.
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"

namespace rh::bench {

inline void StoreMenuPlayer() {
    GameDate& game = GameDate::Instance();
    game.LoadInfor();
    game.date.newHandTeacherNum = 0;
    game.date.maxLv = 12;
    game.date.maxHeroLv = 20;
    game.SaveInfor();
    PlayerPrefs::SetInt(KeepString::signNumStr, 1);
    PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
    PlayerPrefs::SetString(KeepString::doubleAttackTimeStr, "2026-01-01 09:20:00");
}

}  // namespace rh::bench
