/*
 * Checks calendar arithmetic, duration parsing and the two clocks, mostly through tables of cases
 * whose trace names the row that failed. The first two tests hold ParseDateTime and FormatDateTime
 * against hand-written fields and texts. The later ones lean on that: At() turns readable texts
 * into DateTime values, so a parser fault shows up there as well. Epoch seconds are compared with
 * the C library as an independent source. The settable clock is driven step by step with exact
 * expectations, while the system clock can only be bracketed between two readings of the machine's
 * time.
 */
#include "engine/platform/Clock.h"

#include <ctime>

#include <gtest/gtest.h>

namespace rh {
namespace {

// A text that does not parse is a non-fatal failure naming the text, and a default DateTime is
// returned, so the calling test runs on and may report follow-up mismatches.
DateTime At(std::string_view text) {
    const auto t = ParseDateTime(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(DateTime{});
}

TEST(DateTimeText, FormatAndParseRoundTrip) {
    struct Case { DateTime t; const char* text; };
    const Case cases[] = {
        {{2024, 2, 29, 7, 5, 0}, "2024-02-29 07:05:00"},
        {{1970, 1, 1, 0, 0, 0}, "1970-01-01 00:00:00"},
        {{2000, 2, 29, 23, 59, 59}, "2000-02-29 23:59:59"},
        {{1, 1, 1, 0, 0, 0}, "0001-01-01 00:00:00"},           // years below 1000 keep four digits
        {{9999, 12, 31, 23, 59, 59}, "9999-12-31 23:59:59"},
        {{2023, 11, 5, 12, 30, 9}, "2023-11-05 12:30:09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each direction is held against the written text and fields on its own. A bare round trip
        // would miss a mistake that the formatter and the parser share.
        EXPECT_EQ(FormatDateTime(c.t), c.text);
        EXPECT_EQ(ParseDateTime(c.text), c.t);
    }
}

TEST(DateTimeText, RejectsAnythingElse) {
    const char* rejected[] = {
        "",
        "2024-13-01 00:00:00",   // month 13
        "2024-00-10 00:00:00",
        "2024-01-00 00:00:00",
        "2024-02-30 00:00:00",   // 30 February
        "2023-02-29 00:00:00",   // not a leap year
        "1900-02-29 00:00:00",   // century, not a leap year
        "2024-04-31 00:00:00",
        "2024-01-01 24:00:00",
        "2024-01-01 00:60:00",
        "2024-01-01 00:00:60",   // no leap seconds
        "0000-01-01 00:00:00",
        "2024-01-01 00:00:00x",  // trailing junk
        "2024-01-01 00:00:00 ",
        " 2024-01-01 00:00:00",
        "2024-01-01T00:00:00",
        "2024/01/01 00:00:00",
        "2024-1-01 00:00:00",
        "2024-01-01 0:00:000",
        "+024-01-01 00:00:00",
        "2024-01-01",            // the date alone is not the form
        "2024-01-01 00:00",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseDateTime(text).has_value());
    }
}

TEST(DateTimeMath, SecondsBetween) {
    struct Case { const char* name; const char* a; const char* b; int64_t seconds; };
    const Case cases[] = {
        {"same moment", "2024-05-05 10:00:00", "2024-05-05 10:00:00", 0},
        {"month end", "2024-01-31 23:59:59", "2024-02-01 00:00:00", 1},
        {"30-day month end", "2024-04-30 12:00:00", "2024-05-01 12:00:00", 86400},
        {"over the leap day", "2024-02-28 00:00:00", "2024-03-01 00:00:00", 2 * 86400},
        {"no leap day in 2023", "2023-02-28 00:00:00", "2023-03-01 00:00:00", 86400},
        {"no leap day in 2100", "2100-02-28 00:00:00", "2100-03-01 00:00:00", 86400},
        {"leap day in 2000", "2000-02-28 00:00:00", "2000-03-01 00:00:00", 2 * 86400},
        {"year end", "2023-12-31 23:00:00", "2024-01-01 01:00:00", 7200},
        {"leap year long", "2024-01-01 00:00:00", "2025-01-01 00:00:00", 366 * 86400},
        {"common year long", "2023-01-01 00:00:00", "2024-01-01 00:00:00", 365 * 86400},
        {"earlier is negative", "2024-03-01 00:00:00", "2024-02-29 23:00:00", -3600},
        {"before 1970", "1969-12-31 23:59:59", "1970-01-01 00:00:01", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SecondsBetween(At(c.a), At(c.b)), c.seconds);
        // The same row run backwards: adding the difference to a must land on b. For the negative
        // row, 2024-03-01 00:00:00 plus -3600 gives 2024-02-29 23:00:00.
        EXPECT_EQ(At(c.a).AddSeconds(c.seconds), At(c.b));
    }
}

TEST(DateTimeMath, AddSecondsStopsAtTheValidRange) {
    // One hour past 23:59:00 would fall in year 10000, so the result stops at the last valid
    // second instead of wrapping or failing.
    EXPECT_EQ(At("9999-12-31 23:59:00").AddSeconds(3600), At("9999-12-31 23:59:59"));
    EXPECT_EQ(At("0001-01-01 00:00:30").AddSeconds(-3600), At("0001-01-01 00:00:00"));
    // 2024-01-01 is already 1704067200 seconds after 1970, so a plain 64-bit sum with INT64_MAX
    // would overflow. The limit has to hold for such arguments too.
    EXPECT_EQ(At("2024-01-01 00:00:00").AddSeconds(INT64_MAX), At("9999-12-31 23:59:59"));
    EXPECT_EQ(At("2024-01-01 00:00:00").AddSeconds(INT64_MIN), At("0001-01-01 00:00:00"));
}

// The game's "whole days of now - stored" for its daily counters.
TEST(DateTimeMath, WholeDaysBetweenTexts) {
    struct Case { const char* stored; const char* now; int64_t days; };
    const Case cases[] = {
        {"2024-03-01 10:00:00", "2024-03-02 09:59:59", 0},   // the next calendar day is not a whole day
        {"2024-03-01 10:00:00", "2024-03-02 10:00:00", 1},
        {"2024-02-28 00:00:00", "2024-03-01 00:00:00", 2},   // 29 February counts
        {"2023-12-31 00:00:00", "2024-01-07 00:00:00", 7},
        {"2024-03-01 00:00:00", "2024-02-29 01:00:00", 0},   // clock set back less than a day
        {"2024-03-02 06:00:00", "2024-03-01 00:00:00", -1},  // 30 hours back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.now);
        // The count drops the fraction towards zero. 23 hours back is 0 and 30 hours back is -1,
        // where rounding down would give -1 and -2.
        EXPECT_EQ(WholeDaysBetween(At(c.stored), At(c.now)), c.days);
    }
}

TEST(DateTimeMath, DateAndDayOfWeek) {
    struct Case { const char* text; const char* date; Weekday weekday; };
    const Case cases[] = {
        {"2024-02-29 17:45:12", "2024-02-29 00:00:00", Weekday::Thursday},
        {"1970-01-01 00:00:00", "1970-01-01 00:00:00", Weekday::Thursday},
        {"1969-12-31 23:59:59", "1969-12-31 00:00:00", Weekday::Wednesday},
        {"2000-01-01 12:00:00", "2000-01-01 00:00:00", Weekday::Saturday},
        {"2023-12-31 23:59:59", "2023-12-31 00:00:00", Weekday::Sunday},
        {"0001-01-01 00:00:00", "0001-01-01 00:00:00", Weekday::Monday},
        {"9999-12-31 23:59:59", "9999-12-31 00:00:00", Weekday::Friday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDateTime(At(c.text).Date()), c.date);
        // Times before 1970 are the delicate ones. 1969-12-31 23:59:59 is second -1, and a
        // division that rounds towards zero would put it on day 0, a Thursday, instead of
        // Wednesday the 31st.
        EXPECT_EQ(At(c.text).DayOfWeek(), c.weekday);
    }
}

TEST(DateTimeMath, EpochSecondsMatchTheCLibrary) {
    // A sweep from 1906 to 2096 in steps that land on every time of day and month.
    for (int64_t s = -2'000'000'000; s < 4'000'000'000; s += 9'999'991) {
        // The step equals 115 days 17:46:31, so date and time of day both shift from one sample to
        // the next. The upper samples pass 2147483647 and need a 64-bit time_t.
        const std::time_t t = static_cast<std::time_t>(s);
        std::tm tm{};
        ASSERT_NE(gmtime_r(&t, &tm), nullptr);
        // The C library counts years from 1900 and months from 0, while DateTime holds the full
        // year and months from 1.
        const DateTime expected{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                tm.tm_hour, tm.tm_min, tm.tm_sec};
        SCOPED_TRACE(FormatDateTime(expected));
        EXPECT_EQ(DateTime::FromSecondsSinceEpoch(s), expected);
        EXPECT_EQ(expected.SecondsSinceEpoch(), s);
    }
    // A fixed anchor that does not depend on the C library: 19782 days times 86400 seconds.
    EXPECT_EQ(DateTime::FromSecondsSinceEpoch(1709164800), At("2024-02-29 00:00:00"));
    // One second outside either end gives no value here, unlike AddSeconds, which stops at the
    // end.
    EXPECT_FALSE(DateTime::FromSecondsSinceEpoch(At("0001-01-01 00:00:00").SecondsSinceEpoch() - 1));
    EXPECT_FALSE(DateTime::FromSecondsSinceEpoch(At("9999-12-31 23:59:59").SecondsSinceEpoch() + 1));
}

TEST(Duration, Parse) {
    struct Case { const char* text; std::optional<int64_t> seconds; };
    const Case cases[] = {
        {"+3h", 3 * 3600},
        {"+90s", 90},
        {"+2d", 2 * 86400},
        {"+1h30m", 5400},
        {"-10m", -600},
        {"45m", 2700},                       // the sign is optional
        {"+1d2h3m4s", 86400 + 7200 + 180 + 4},
        {"+0s", 0},
        {"+100000d", 100000LL * 86400},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"10", std::nullopt},                // no unit
        {"h", std::nullopt},
        {"+3x", std::nullopt},
        {"+3H", std::nullopt},
        {"+1h 30m", std::nullopt},
        {" +1h", std::nullopt},
        {"+30m1h", std::nullopt},            // units out of order
        {"+1h1h", std::nullopt},             // a unit twice
        {"++1h", std::nullopt},
        {"+1.5h", std::nullopt},
        {"+99999999999999999999s", std::nullopt},
        {"+9999999999999999d", std::nullopt},  // overflows once in seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing optionals keeps a valid zero ("+0s") apart from a refusal. Of the two
        // oversized rows, the twenty nines do not fit 64 bits as a number, while 9999999999999999
        // does and overflows only when multiplied by 86400.
        EXPECT_EQ(ParseDuration(c.text), c.seconds);
    }
}

TEST(Clocks, SettableClockMovesOnlyWhenTold) {
    SettableClock clock(At("2024-02-28 23:30:00"));
    EXPECT_EQ(clock.Now(), At("2024-02-28 23:30:00"));
    EXPECT_EQ(clock.UtcNow(), clock.Now());  // offset 0 by default

    clock.Advance(3600);
    EXPECT_EQ(clock.Now(), At("2024-02-29 00:30:00"));
    clock.Advance(*ParseDuration("+1d"));
    EXPECT_EQ(clock.Now(), At("2024-03-01 00:30:00"));
    // Half an hour back from 00:30 is exactly midnight, which still belongs to 1 March.
    clock.Advance(-1800);
    EXPECT_EQ(FormatDateTime(clock.Now().Date()), "2024-03-01 00:00:00");

    clock.SetUtcOffset(8 * 3600);  // local UTC+8
    // UTC is local time minus the offset: midnight on 1 March less 8 hours is 16:00 on 29
    // February.
    EXPECT_EQ(clock.UtcNow(), At("2024-02-29 16:00:00"));

    // Set gives the local time and keeps the offset, so UTC is again 8 hours behind.
    clock.Set(At("2030-06-01 08:00:00"));
    EXPECT_EQ(clock.Now(), At("2030-06-01 08:00:00"));
    EXPECT_EQ(clock.UtcNow(), At("2030-06-01 00:00:00"));
}

TEST(Clocks, SystemClockFollowsTheMachine) {
    const SystemClock clock;
    const std::time_t before = std::time(nullptr);
    const DateTime utc = clock.UtcNow();
    // Read after utc, so a second may tick over in between. The tolerance of 2 seconds in the
    // offset check below absorbs that.
    const DateTime local = clock.Now();
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(utc.IsValid());
    ASSERT_TRUE(local.IsValid());
    EXPECT_GE(utc.SecondsSinceEpoch(), before);
    EXPECT_LE(utc.SecondsSinceEpoch(), after);

    std::tm tm{};
    localtime_r(&after, &tm);
    // Local minus UTC is the zone's offset (no zone has one beyond 14 h).
    EXPECT_NEAR(static_cast<double>(SecondsBetween(utc, local)), static_cast<double>(tm.tm_gmtoff), 2.0);
}

}  // namespace
}  // namespace rh
