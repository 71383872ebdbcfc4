/*
 * Turns saved idle data into numbers and lists for its callers, keeping no state between calls.
 * The squad's level sum feeds both per-minute rates, and a rate times the whole minutes accrued
 * gives the payment. The squad takes shape in order: board tiles are read, sorted by level,
 * matched against the stored squad, and then the best hero is put in. The wave and hit point rules
 * stand apart from both paths.
 */
#include "game/idle/IdleRules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/KeepString.h"
#include "game/menus/MenuRecord.h"
#include "game/roster/BoardRecords.h"

namespace rh::idle {

int32_t GoldPerMinute(int32_t goldBaseGet, int32_t maxLv, int32_t levelSum) {
    const float L = static_cast<float>(maxLv + 1);
    // Each step is rounded to float before the next, so regrouping the factors can move the
    // ceiling by one. Base 1, maxLv 4 and sum 5 give 12.5, so 13.
    float product = static_cast<float>(goldBaseGet) * L;
    product = product * static_cast<float>(levelSum);
    product = product * 0.5f;
    return static_cast<int32_t>(std::ceil(product));
}

int32_t StonePerMinute(int32_t stoneBaseGet, int32_t maxLv, int32_t levelSum) {
    float product = static_cast<float>(maxLv + 1) / 200.0f;
    product = product * static_cast<float>(stoneBaseGet);
    product = product * static_cast<float>(levelSum);
    return static_cast<int32_t>(std::ceil(product));
}

int32_t HeroLevelSum(const std::vector<int32_t>& squad) {
    int32_t sum = 0;
    // Levels count from zero, so a level 0 hero still adds 1: {0, 3} gives 5. An empty squad gives
    // 0, which makes both rates 0.
    for (int32_t level : squad) sum += level + 1;
    return sum;
}

// The cast drops the started minute: 119 s pays 1 minute, 601 s pays 10.
int32_t WholeMinutes(double seconds) { return seconds > 0.0 ? static_cast<int32_t>(seconds / 60.0) : 0; }

double Payment(int32_t perMinute, double seconds) { return static_cast<double>(perMinute) * WholeMinutes(seconds); }

std::string ElapsedText(double seconds) {
    const int64_t s = seconds > 0.0 ? static_cast<int64_t>(seconds) : 0;
    return fmt::format("{:02}:{:02}:{:02}", s / 3600, s % 3600 / 60, s % 60);
}

Chest ChestFor(double seconds) {
    if (seconds < kHalfOpenFrom) return Chest::Closed;
    if (seconds < kFullOpenFrom) return Chest::HalfOpen;
    return Chest::FullOpen;
}

// Strictly above, unlike ChestFor: at exactly 600 s the chest is already half open but nothing can
// be collected.
bool CanCollect(double seconds) { return seconds > kHalfOpenFrom; }

Accrued AccruedSince(std::string_view stored, const DateTime& now) {
    const std::optional<DateTime> last = menus::RecordDateTime(stored, "hangUpGetAwardTime");
    // The empty result relies on Accrued's defaults, which mean First with 0 seconds.
    if (!last) return {};
    const int64_t seconds = SecondsBetween(*last, now);
    if (seconds < 0) return {Accrued::Kind::ClockBack, 0.0};
    return {Accrued::Kind::Running, std::min(static_cast<double>(seconds), kMaxSeconds)};
}

std::vector<GridInfor> ByLevel(std::vector<GridInfor> tiles) {
    std::stable_sort(tiles.begin(), tiles.end(), [](const GridInfor& a, const GridInfor& b) { return a.heroLv > b.heroLv; });
    return tiles;
}

std::vector<int32_t> MatchSquad(const std::vector<int32_t>& stored, const std::vector<int32_t>& tileLevels, int32_t heroCount) {
    // One flag per tile stops duplicates from sharing a tile: stored {3, 3, 5} on tiles {5, 3}
    // gives {3, 5}.
    std::vector<bool> taken(tileLevels.size(), false);
    std::vector<int32_t> squad;
    for (int32_t level : stored) {
        if (static_cast<int>(squad.size()) == kSquadSize) break;
        if (level < 0 || level >= heroCount) continue;
        for (size_t t = 0; t < tileLevels.size(); ++t)
            if (!taken[t] && tileLevels[t] == level) {
                taken[t] = true;
                squad.push_back(level);
                break;
            }
    }
    return squad;
}

std::vector<int32_t> WithBestHero(std::vector<int32_t> squad, int32_t maxHeroLv) {
    if (std::find(squad.begin(), squad.end(), maxHeroLv) != squad.end()) return squad;
    if (static_cast<int>(squad.size()) < kSquadSize) {
        squad.push_back(maxHeroLv);
    } else {
        // Sorting puts the highest entry last, where it is replaced: {7, 2, 5, 3} with best 9
        // becomes {2, 3, 5, 9}, so the stored order is lost.
        std::sort(squad.begin(), squad.end());
        squad.back() = maxHeroLv;
    }
    return squad;
}

BoardTiles ReadBoardTiles(const std::vector<Hero>& heroes) {
    const std::string_view key = KeepString::gridInforStr;
    if (!PlayerPrefs::HasKey(key)) {
        Log::Info("preference \"{}\" is missing: the board has no heroes for the idle squad", key);
        return {};
    }
    // The board's own reading, mended in memory only (the board stores its mends when it opens).
    roster::BoardRecords records = roster::ReadBoardRecords(heroes);
    // Only this key's entry counts; other unreadable records leave the tiles usable.
    const bool whole = std::none_of(records.unreadable.begin(), records.unreadable.end(),
                                    [key](const auto& kept) { return kept.first == key; });
    if (!whole)
        Log::Warning("preference \"{}\" cannot be read in full: the idle squad is shown with the heroes read and not stored over", key);
    return {std::move(records.gridInfors.gridList), whole};
}

bool WaveEnds(int32_t upHeroNum, int32_t spawned, int32_t waveCount) {
    if (upHeroNum <= 0) return spawned >= 1;
    // Three heroes give a share of 1.33, so a wave of 10 ends at the 8th enemy (10.67), not the
    // 7th (9.33).
    const float share = 4.0f / static_cast<float>(upHeroNum);
    return share * static_cast<float>(spawned) >= static_cast<float>(waveCount);
}

int32_t AverageHp(int32_t enemyHp, int32_t enemyNum) {
    if (enemyNum <= 0) return 0;
    // Dividing as floats keeps the fraction for the ceiling: 100 over 3 gives 34.
    return static_cast<int32_t>(std::ceil(static_cast<float>(enemyHp) / static_cast<float>(enemyNum)));
}

}  // namespace rh::idle
