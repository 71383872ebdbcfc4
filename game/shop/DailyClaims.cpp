/*
 * Builds the preference keys of a shop row, reads and writes the claim count and claim time stored
 * under them, and works out from those numbers where an offer stands. A row the table lacks yields
 * an empty key, which the readers answer with 0 or no time and the writers ignore, so callers can
 * pass a key on unchecked. OfferState::Of touches no store: it judges only the numbers handed to
 * it.
 */
#include "game/shop/DailyClaims.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"

namespace rh {

namespace claims {

namespace {
const Shop* Row(size_t row) {
    const auto& shops = GameDate::Instance().shops.shopArray;
    if (row < shops.size()) return &shops[row];
    Log::Error("{}: {} has no row {}", Shops::kAssetPath, Shops::kArrayField, row);
    return nullptr;
}
}  // namespace

std::string TodayCountKey(size_t row) {
    const Shop* shop = Row(row);
    return shop ? KeepString::DailyShopKey(GameClock::TodayText(), shop->id) : std::string();
}

std::string LastClaimKey(size_t row) {
    const Shop* shop = Row(row);
    return shop ? std::string(KeepString::shopStr) + std::to_string(shop->id) : std::string();
}

int DailyLimit(size_t row) {
    const Shop* shop = Row(row);
    return shop ? shop->purchaseLimit : 0;
}

int ReadCount(std::string_view key) {
    if (key.empty() || !PlayerPrefs::HasKey(key)) return 0;
    // Any value that is not an integer answers the fallback, which is negative like a bad count.
    constexpr int kNotAnInteger = std::numeric_limits<int>::min();
    const int count = PlayerPrefs::GetInt(key, kNotAnInteger);
    if (count >= 0) return count;
    if (count == kNotAnInteger) Log::Warning("preference \"{}\": not an integer claim count; it counts as 0", key);
    else Log::Warning("preference \"{}\": negative claim count {}; it counts as 0", key, count);
    return 0;
}

void AddClaim(std::string_view key) {
    // Going through ReadCount means a malformed or negative value is replaced: a stored -4 reads
    // as 0 and is overwritten with 1.
    if (!key.empty()) PlayerPrefs::SetInt(key, ReadCount(key) + 1);
}

std::optional<int64_t> SecondsSinceClaim(std::string_view key) {
    if (key.empty() || !PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = PlayerPrefs::GetString(key);
    const std::optional<DateTime> last = ParseDateTime(text);
    if (!last) {
        Log::Warning("preference \"{}\": \"{}\" is not a date-time; it counts as no claim", key, text);
        return std::nullopt;
    }
    const int64_t since = SecondsBetween(*last, GameClock::Now());
    if (since >= 0) return since;
    Log::Warning("preference \"{}\": {} lies in the future; it counts as a claim made now", key, text);
    return 0;
}

void StampClaim(std::string_view key) {
    if (!key.empty()) PlayerPrefs::SetString(key, GameClock::NowText());
}

}  // namespace claims

OfferState OfferState::Of(int count, int limit, std::optional<int64_t> secondsSinceClaim) {
    OfferState s;
    s.left = std::max(0, limit - count);
    // No claim time stands for a wait already over, so a first claim is not held back.
    const int64_t since = secondsSinceClaim.value_or(claims::kWaitSeconds);
    // Tested before the wait, so an offer without claims left is not shown as waiting; a missing
    // row, with count 0 and limit 0, ends here too.
    if (count >= limit) {
        s.kind = Kind::Exhausted;
    } else if (since >= claims::kWaitSeconds) {
        s.kind = Kind::Available;
    } else {
        s.kind = Kind::Waiting;
        // Here since is below 300: a claim made 40 s ago leaves 260.
        s.waitSeconds = static_cast<int>(claims::kWaitSeconds - since);
    }
    return s;
}

}  // namespace rh
