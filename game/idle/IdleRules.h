#pragma once
// The idle mode's arithmetic, apart from the components that show it: what the squad earns per
// minute, how the time since the last collection is read from the record and what it pays, which
// chest it opens, how the stored squad is checked against the merge board, and when a wave of the
// idle fight ends.
//
// Time. The reward accrues from the stored date-time of the last collection
// (Date::hangUpGetAwardTime), so it grows while the game is closed, up to two hours. The elapsed
// time is never negative: a stored time ahead of now (the clock was set back) counts as nothing
// and is stamped again. A stored text that cannot be read counts as a first opening.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Clock.h"
#include "game/core/GridInfor.h"
#include "game/core/Hero.h"

namespace rh::idle {

inline constexpr int kSquadSize = 4;                // heroes in the squad at most (model slots)
inline constexpr double kMaxSeconds = 7200.0;       // accrual stops after two hours
inline constexpr double kHalfOpenFrom = 600.0;      // s: the chest half opens, collecting allowed above it
inline constexpr double kFullOpenFrom = 3600.0;     // s: the chest opens fully
inline constexpr double kTutorialSeconds = 601.0;   // what the lesson grants so that it can be collected
inline constexpr float kRecountAfter = 61.0f;       // s between two recounts while the panel is shown

// Gold per minute: the ceiling of goldBaseGet x L x S x 0.5 in single precision, with L the
// furthest stage's number (Date::maxLv + 1) and S the squad's level sum (HeroLevelSum).
int32_t GoldPerMinute(int32_t goldBaseGet, int32_t maxLv, int32_t levelSum);
// The second award per minute: the ceiling of L / 200 x stoneBaseGet x S in single precision (a
// real division: L = 56, S = 25 gives 7, where double precision would give 8).
int32_t StonePerMinute(int32_t stoneBaseGet, int32_t maxLv, int32_t levelSum);
// Sum of (level + 1) over the squad.
int32_t HeroLevelSum(const std::vector<int32_t>& squad);

// Whole minutes paid for `seconds` accrued (>= 0).
int32_t WholeMinutes(double seconds);
// What `perMinute` pays for `seconds`: whole minutes x the rate.
double Payment(int32_t perMinute, double seconds);
// "hh:mm:ss" of the whole seconds in `seconds` (>= 0).
std::string ElapsedText(double seconds);

enum class Chest { Closed, HalfOpen, FullOpen };
Chest ChestFor(double seconds);            // below 600, 600 to below 3600, from 3600
bool CanCollect(double seconds);           // above 600

// What the stored collection time says now.
struct Accrued {
    enum class Kind {
        First,         // empty, or unreadable (logged by the reader): stamp it, nothing accrued
        Running,       // `seconds` since the stored time, at most 7200
        ClockBack,     // the stored time lies ahead of now: nothing accrued; stamp it again
    };
    Kind kind = Kind::First;
    double seconds = 0.0;
};
// `stored` is Date::hangUpGetAwardTime; an unreadable text is logged with the field's name.
Accrued AccruedSince(std::string_view stored, const DateTime& now);

// ---- the squad ----

// The board's tiles highest level first (equal levels in board order), as the squad dialog
// shows them.
std::vector<GridInfor> ByLevel(std::vector<GridInfor> tiles);
// The stored squad matched against the board: each entry, in stored order, takes one tile of its
// level not taken by an earlier entry; entries without one, and levels outside the hero table
// (0 .. heroCount - 1), are dropped, and a hand-edited list of more than four keeps its first four.
std::vector<int32_t> MatchSquad(const std::vector<int32_t>& stored, const std::vector<int32_t>& tileLevels, int32_t heroCount);
// The best hero always stands in the squad: added while there is room, otherwise in place of the
// highest entry (the squad is sorted ascending first). A squad holding it is left as it is.
std::vector<int32_t> WithBestHero(std::vector<int32_t> squad, int32_t maxHeroLv);

// The merge board's tiles as stored under "gridInforString", read as the board reads them (levels
// kept inside the hero table, at most twelve). `readable` is false, with one log line naming the
// key, when the key is missing, or when its text cannot be read in full (then the tiles are those
// that could be read, or none).
struct BoardTiles {
    std::vector<GridInfor> tiles;
    bool readable = false;
};
BoardTiles ReadBoardTiles(const std::vector<Hero>& heroes);

// ---- the fight ----

// A wave of `waveCount` enemies ends once (4 / upHeroNum) x spawned reaches it, in single
// precision: four heroes bring the whole wave, one a quarter of it. Without heroes (0 or less)
// every wave ends after its first enemy.
bool WaveEnds(int32_t upHeroNum, int32_t spawned, int32_t waveCount);
// The stage's average enemy hit points, rounded up in single precision; 0 without enemies.
int32_t AverageHp(int32_t enemyHp, int32_t enemyNum);

}  // namespace rh::idle
