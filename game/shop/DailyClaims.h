#pragma once
// The daily claim state of the two free offers, kept in the preference store and shared by the
// shop and the top-up panel (row 0 of the shop table is gold, row 1 grenades):
//
//   <today> "ShopString" <id>   int        claims of that row today (shop offer and top-up together)
//   "ShopString" <id>           date-time  the last shop claim of that row
//
// <today> is today's date text (today at 00:00:00), built at the moment of each read or write,
// so a panel opened before midnight and claimed after it counts on the new day; yesterday's keys
// stay behind untouched.
//
// Stored values the game did not write are read leniently and never deleted: a count that is not
// an integer or is negative counts as 0, a time that cannot be parsed counts as no claim, and a
// time in the future (a clock turned back) counts as a claim made now; each says so in the log,
// naming the key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Shop.h"

namespace rh {

namespace claims {

inline constexpr int kWaitSeconds = 300;   // between two shop claims of one offer

// Today's claim-count key of shop row `row`; empty (and logged) when the table has no such row.
std::string TodayCountKey(size_t row);
// The last-claim time key of shop row `row`; empty when the table has no such row.
std::string LastClaimKey(size_t row);
// `purchaseLimit` of shop row `row` (0 when there is none).
int DailyLimit(size_t row);

// The count stored under `key`: 0 when it is missing, not an integer or negative.
int ReadCount(std::string_view key);
// Adds one claim to the count under `key` (from what ReadCount answers).
void AddClaim(std::string_view key);
// Whole seconds from the time stored under `key` to now; none when there is no readable time.
// A future time answers 0.
std::optional<int64_t> SecondsSinceClaim(std::string_view key);
// Stores now under `key`.
void StampClaim(std::string_view key);

}  // namespace claims

// Where one free shop offer stands.
struct OfferState {
    enum class Kind : uint8_t { Available, Waiting, Exhausted };
    Kind kind = Kind::Available;
    int left = 0;          // claims left today, limit - count, never below 0
    int waitSeconds = 0;   // Waiting: whole seconds until it is available again, 1..300

    // From today's count, the daily limit and the seconds since the last claim (none: never
    // claimed). The wait applies only while claims are left.
    static OfferState Of(int count, int limit, std::optional<int64_t> secondsSinceClaim);
    bool operator==(const OfferState&) const = default;
};

}  // namespace rh
