#pragma once

// Wall-clock time for the game: a calendar date-time at one-second resolution, its one text form
// "yyyy-MM-dd HH:mm:ss", and the clock interface that answers "now" (the machine's clock in the
// game, a settable one in tests and the simulator).
//
// DateTime carries no time zone. Its arithmetic is plain proleptic-Gregorian calendar
// arithmetic: every day has 86400 seconds, there are no leap seconds, and a difference between two
// local times across a daylight-saving change is the wall-clock difference, not the elapsed time.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

enum class Weekday { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct DateTime {
    int year = 1970;     // 1..9999
    int month = 1;       // 1..12
    int day = 1;         // 1..days in that month (29 February only in leap years)
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59

    // Field-wise order (year first) is time order for valid values.
    auto operator<=>(const DateTime&) const = default;

    // True when every field lies in the ranges above. The arithmetic below expects valid values;
    // ParseDateTime and FromSecondsSinceEpoch only ever make valid ones.
    bool IsValid() const;

    // Seconds since 1970-01-01 00:00:00 of the same calendar; for a UTC date-time this is Unix time.
    int64_t SecondsSinceEpoch() const;
    // The inverse; nullopt when the result falls outside years 1..9999.
    static std::optional<DateTime> FromSecondsSinceEpoch(int64_t seconds);

    // This moment moved by `seconds` (negative goes back), across month, year and leap-day ends.
    // Clamps to 0001-01-01 00:00:00 and 9999-12-31 23:59:59 rather than leaving the valid range.
    DateTime AddSeconds(int64_t seconds) const;
    // That day at 00:00:00.
    DateTime Date() const;
    Weekday DayOfWeek() const;
};

// b - a in seconds, exact (negative when b is earlier).
int64_t SecondsBetween(const DateTime& a, const DateTime& b);
// Whole days in b - a, truncated toward zero: 23:59:59 later is 0 days, 24 h later is 1 day, and a
// b that is 30 hours earlier than a gives -1.
int64_t WholeDaysBetween(const DateTime& a, const DateTime& b);

// "yyyy-MM-dd HH:mm:ss", every field zero-padded ("2024-02-29 07:05:00").
std::string FormatDateTime(const DateTime& t);
// Exactly that form: 19 characters, digits and separators in place, no surrounding spaces; rejects
// fields out of range (month 13, 30 February, 24:00:00, year 0000).
std::optional<DateTime> ParseDateTime(std::string_view text);

// A signed duration: an optional sign, then one or more <digits><unit> groups with units d, h, m, s
// each at most once and in that order: "+3h", "90s", "+2d", "+1h30m", "-10m". nullopt on anything
// else (no unit, unknown unit, spaces, repeated or reordered units, overflow).
std::optional<int64_t> ParseDuration(std::string_view text);

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;      // local time
    virtual DateTime UtcNow() const = 0;
    // The part of a second that Now() leaves out, in (-1, 1) (negative while a clock set back
    // runs towards a whole second): timers that must tell 0.5 s from 1 s add it. 0 for a clock
    // that keeps whole seconds only.
    virtual double SubSecond() const { return 0.0; }
};

// The machine's clock (local time as the system's time zone makes it).
class SystemClock : public Clock {
public:
    DateTime Now() const override;
    DateTime UtcNow() const override;
};

// A clock that stands still until told to move; tests and the simulator drive time with it.
class SettableClock : public Clock {
public:
    explicit SettableClock(DateTime start = {2024, 1, 1, 12, 0, 0}) : now_(start) {}

    void Set(const DateTime& now) { now_ = now; }
    void Advance(int64_t seconds) { now_ = now_.AddSeconds(seconds); }
    // Local time minus UTC, in seconds (UTC+8 is 28800). 0 by default.
    void SetUtcOffset(int64_t seconds) { utcOffset_ = seconds; }

    DateTime Now() const override { return now_; }
    DateTime UtcNow() const override { return now_.AddSeconds(-utcOffset_); }

private:
    DateTime now_;
    int64_t utcOffset_ = 0;
};

}  // namespace rh
