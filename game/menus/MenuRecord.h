#pragma once
// How the menus read what the player's store holds, so that a hand-edited or damaged value costs
// one log line and never the rest of the record:
//   - a stage or hero index outside its table is used as the nearest valid index;
//   - a date-time text that cannot be read, or a key holding another type than the feature
//     wrote, is logged with its key and treated as missing (each feature says what missing
//     means); nothing else in the store changes.
#include <optional>
#include <string_view>

#include "engine/platform/Clock.h"

namespace rh::menus {

// Date::maxLv or nowLv clamped to the stage table (0 when it is empty).
int StageIndex(int stored);
// Date::maxHeroLv clamped to the hero table (0 when it is empty).
int HeroIndex(int stored);
// One log line for each of Date::maxLv, nowLv and maxHeroLv that lies outside its table.
void ReportRecordIndexes();

// The date-time text stored under `key`: none when the key is missing, and when it holds
// something else (logged).
std::optional<DateTime> StoredDateTime(std::string_view key);
// A date-time text of the record (`field` names it): none when empty, and when unreadable (logged).
std::optional<DateTime> RecordDateTime(std::string_view text, std::string_view field);
// The integer stored under `key`: none when missing, and when the key holds another type (logged).
std::optional<int> StoredInt(std::string_view key);

// Seconds from now to `t`, to the fraction of a second the clock keeps (negative when past).
double SecondsUntil(const DateTime& t);

}  // namespace rh::menus
