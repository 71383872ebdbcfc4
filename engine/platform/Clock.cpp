/*
 * Turns calendar date-times into a count of seconds since 1970 and back, and builds arithmetic,
 * text forms and the system clock on that. DaysFromCivil and CivilFromDays are inverses that do
 * the calendar work; the epoch methods add the time of day, and AddSeconds and the two differences
 * go through the epoch count rather than touching fields. ParseDateTime checks the form first and
 * the field ranges afterwards with IsValid. Nothing here keeps state between calls.
 */
#include "engine/platform/Clock.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Assert.h"

namespace rh {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12, since it indexes the table; IsValid tests the month before it calls this.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar. Counts in 400-year eras
// (146097 days each) of years that start on 1 March, so that the leap day is the last day of its
// year and the month lengths from March on follow the (153 * m + 2) / 5 pattern.
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as months 10 and 11 of the year before. 1970-01-01 becomes year
    // 1969, era 4, yearOfEra 369, dayOfYear 306, so dayOfEra is 135080 and 584388 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;                                  // 0..399
    const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // 0..365
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;  // 719468: days from 0000-03-01 to 1970-01-01
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;                                        // 0..146096
    // Takes out the leap days passed so far, so that dividing by 365 gives whole years. The last
    // term matters on the era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where
    // 146000 would give 400.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;    // 0..399
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month pattern: dayOfYear 306 gives 1532 / 153 = 10, which is January, and 306 -
    // 306 + 1 makes it the 1st.
    const int64_t mp = (5 * dayOfYear + 2) / 153;                                     // 0 = March
    d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yearOfEra + era * 400 + (m <= 2);
}

// The valid range: 0001-01-01 00:00:00 to 9999-12-31 23:59:59.
constexpr int64_t kMinSeconds = DaysFromCivil(1, 1, 1) * kSecondsPerDay;
constexpr int64_t kMaxSeconds = DaysFromCivil(9999, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;

// tm counts years from 1900 and months from 0. Second 60 has to be folded because IsValid rejects
// it.
DateTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
            tm.tm_sec > 59 ? 59 : tm.tm_sec};  // a leap second reads as :59
}

}  // namespace

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

int64_t DateTime::SecondsSinceEpoch() const {
    RH_ASSERT(IsValid(), "DateTime: fields out of range; make date-times with ParseDateTime or FromSecondsSinceEpoch");
    return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::optional<DateTime> DateTime::FromSecondsSinceEpoch(int64_t seconds) {
    // Checked before any arithmetic, so the day count stays small and the year fits an int.
    if (seconds < kMinSeconds || seconds > kMaxSeconds) return std::nullopt;
    // Floor division, so that a moment before 1970 lands on its own day.
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // For -1 the division gives day 0, rest -1; this makes it day -1, rest 86399, which is
    // 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    DateTime t;
    int64_t y = 0;
    CivilFromDays(days, y, t.month, t.day);
    t.year = static_cast<int>(y);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
    const int64_t from = SecondsSinceEpoch();
    int64_t to = 0;
    // Compares with the room left instead of adding first, because from + seconds could overflow
    // for a huge argument.
    if (seconds > 0 && seconds > kMaxSeconds - from) {
        to = kMaxSeconds;
    } else if (seconds < 0 && seconds < kMinSeconds - from) {
        to = kMinSeconds;
    } else {
        to = std::clamp(from + seconds, kMinSeconds, kMaxSeconds);
    }
    // Every branch leaves `to` inside the valid range, so the optional holds a value.
    return *FromSecondsSinceEpoch(to);
}

DateTime DateTime::Date() const { return {year, month, day, 0, 0, 0}; }

Weekday DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const int64_t days = DaysFromCivil(year, month, day);
    // Sunday is 0, so day 0 maps to 4. The second modulo handles days before 1970, where % can be
    // negative: day -5 gives -1, then 6, a Saturday.
    const int64_t w = ((days + 4) % 7 + 7) % 7;
    return static_cast<Weekday>(w);
}

int64_t SecondsBetween(const DateTime& a, const DateTime& b) {
    return b.SecondsSinceEpoch() - a.SecondsSinceEpoch();
}

int64_t WholeDaysBetween(const DateTime& a, const DateTime& b) {
    return SecondsBetween(a, b) / kSecondsPerDay;  // integer division truncates toward zero
}

std::string FormatDateTime(const DateTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    // "yyyy-MM-dd HH:mm:ss": digits everywhere except these positions.
    static constexpr std::string_view kForm = "0000-00-00 00:00:00";
    // The exact length also keeps every index used below within the text.
    if (text.size() != kForm.size()) return std::nullopt;
    for (size_t i = 0; i < kForm.size(); ++i) {
        const bool digitWanted = kForm[i] == '0';
        const bool isDigit = text[i] >= '0' && text[i] <= '9';
        if (digitWanted ? !isDigit : text[i] != kForm[i]) return std::nullopt;
    }
    // Runs only on positions already known to be digits, at most four at a time, so it needs no
    // sign or overflow check.
    auto number = [&](size_t at, size_t len) {
        int n = 0;
        for (size_t i = at; i < at + len; ++i) n = n * 10 + (text[i] - '0');
        return n;
    };
    const DateTime t{number(0, 4), number(5, 2), number(8, 2),
                     number(11, 2), number(14, 2), number(17, 2)};
    if (!t.IsValid()) return std::nullopt;
    return t;
}

std::optional<int64_t> ParseDuration(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;

    static constexpr std::string_view kUnits = "dhms";
    // Parallel to kUnits: the position of a letter there picks its seconds here. "1h30m" adds 1 *
    // 3600 and 30 * 60 for 5400.
    static constexpr int64_t kUnitSeconds[] = {kSecondsPerDay, 3600, 60, 1};
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    size_t nextUnit = 0;  // units must come in the order of kUnits, each at most once
    int64_t total = 0;
    size_t i = 0;
    while (i < text.size()) {
        int64_t n = 0;
        size_t digits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            // Tests whether n * 10 + digit would pass kMax before computing it, as signed overflow
            // is undefined.
            if (n > (kMax - (text[i] - '0')) / 10) return std::nullopt;
            n = n * 10 + (text[i] - '0');
        }
        // Rejects a unit without a number ("h") and a number without a unit ("90").
        if (digits == 0 || i == text.size()) return std::nullopt;
        const size_t unit = kUnits.find(text[i++]);
        // After "m" nextUnit is 3, so a second "m" (2) or a late "h" (1) fails here.
        if (unit == std::string_view::npos || unit < nextUnit) return std::nullopt;
        nextUnit = unit + 1;
        if (n > (kMax - total) / kUnitSeconds[unit]) return std::nullopt;
        total += n * kUnitSeconds[unit];
    }
    // total never exceeds kMax, so negating it cannot overflow.
    return negative ? -total : total;
}

DateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The _r form fills the caller's own tm instead of a static buffer shared between calls.
    localtime_r(&now, &tm);
    return FromTm(tm);
}

DateTime SystemClock::UtcNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    return FromTm(tm);
}

}  // namespace rh
