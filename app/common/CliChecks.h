#pragma once
// Checks of command-line numbers that both front ends share, with plain messages (CLI11 puts the
// option's name in front):
//     --stage: expected a whole number, found "abc"
//     --stage: expected a whole number of 0 or more, found -1
//     --seconds: expected a number above 0, found 0
// The option's help text says the range; the checks add nothing to the help's type column.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/common/Numbers.h"

namespace rh::cli {

// A whole number from `min` to `max` (without `max`: as large as an int holds).
inline CLI::Validator Whole(long long min, long long max = std::numeric_limits<int>::max()) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            const bool open = max == std::numeric_limits<int>::max();
            long long v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc::result_out_of_range || (open && v > max)) return fmt::format("\"{}\" is too large a number", text);
            if (ec != std::errc() || end != text.data() + text.size() || text.empty())
                return fmt::format("expected a whole number, found \"{}\"", text);
            if (v < min || v > max)
                return fmt::format("expected a whole number {}, found {}",
                                   open ? fmt::format("of {} or more", min) : fmt::format("from {} to {}", min, max), text);
            return {};
        },
        "", "whole number");
}

// A finite number above `min`.
inline CLI::Validator Above(double min) {
    return CLI::Validator(
        [min](std::string& text) -> std::string {
            const std::optional<double> n = ParseNumber(text);
            if (!n || !std::isfinite(*n)) return fmt::format("expected a number, found \"{}\"", text);
            const double v = *n;
            if (!(v > min)) return fmt::format("expected a number above {}, found {}", min, text);
            return {};
        },
        "", "number above");
}

}  // namespace rh::cli
