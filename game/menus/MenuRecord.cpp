/*
 * Turns values from the player's record and from PlayerPrefs into ones the menus can use: indexes
 * clamped to their tables, and optional dates and integers that are empty when the stored value is
 * missing or unreadable. Bad values are logged but not written back. StageIndex and HeroIndex
 * clamp silently, since ReportRecordIndexes does the logging for indexes; the other readers log on
 * each call that meets a bad value.
 */
#include "game/menus/MenuRecord.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"

namespace rh::menus {

namespace {

// With 30 rows, 35 becomes 29 and -4 becomes 0. An empty table is handled apart because std::clamp
// needs an upper bound, here -1, that is not below the lower one.
int Clamp(int stored, size_t rows) { return rows == 0 ? 0 : std::clamp(stored, 0, static_cast<int>(rows) - 1); }

void ReportIndex(int stored, size_t rows, std::string_view field, std::string_view table) {
    // An empty table returns first, as the unsigned rows - 1 in the message would wrap round.
    if (rows == 0 || Clamp(stored, rows) == stored) return;
    Log::Warning("saved record: {} {} lies outside {} (rows 0..{}); the menu uses {}", field, stored, table, rows - 1,
                 Clamp(stored, rows));
}

}  // namespace

int StageIndex(int stored) { return Clamp(stored, GameDate::Instance().stages.stageArray.size()); }
int HeroIndex(int stored) { return Clamp(stored, GameDate::Instance().heroManager.heroArray.size()); }

void ReportRecordIndexes() {
    const GameDate& game = GameDate::Instance();
    const size_t stages = game.stages.stageArray.size();
    ReportIndex(game.date.maxLv, stages, "maxLv", "Configs/Stages");
    ReportIndex(game.date.nowLv, stages, "nowLv", "Configs/Stages");
    ReportIndex(game.date.maxHeroLv, game.heroManager.heroArray.size(), "maxHeroLv", "Configs/Hero");
}

std::optional<DateTime> StoredDateTime(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // A string getter answers its fallback for a key of another type; no stored text is "\x01".
    const std::string text = PlayerPrefs::GetString(key, "\x01");
    if (text == "\x01") {
        Log::Warning("preference \"{}\": expected a date-time text, found another type; treated as missing", key);
        return std::nullopt;
    }
    std::optional<DateTime> t = ParseDateTime(text);
    if (!t) Log::Warning("preference \"{}\": \"{}\" is not a date-time (yyyy-MM-dd HH:mm:ss); treated as missing", key, text);
    return t;
}

std::optional<DateTime> RecordDateTime(std::string_view text, std::string_view field) {
    if (text.empty()) return std::nullopt;
    std::optional<DateTime> t = ParseDateTime(text);
    if (!t) Log::Warning("saved record: {} \"{}\" is not a date-time (yyyy-MM-dd HH:mm:ss); treated as empty", field, text);
    return t;
}

std::optional<int> StoredInt(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // An integer getter answers its fallback for a key of another type: two fallbacks tell.
    const int low = PlayerPrefs::GetInt(key, INT_MIN);
    // A stored 5 passes the first test. A genuine INT_MIN comes back from both calls and is
    // returned as well; another type answers INT_MAX to the second call and falls through.
    if (low != INT_MIN || PlayerPrefs::GetInt(key, INT_MAX) == INT_MIN) return low;
    Log::Warning("preference \"{}\": expected an integer, found another type; treated as missing", key);
    return std::nullopt;
}

double SecondsUntil(const DateTime& t) {
    const Clock& clock = GameClock::Current();
    // With the clock 0.25 s into its second, a time 10 whole seconds ahead gives 9.75.
    return static_cast<double>(SecondsBetween(clock.Now(), t)) - clock.SubSecond();
}

}  // namespace rh::menus
