#pragma once
// A decimal number typed on a command line or in a script: the whole text, as std::from_chars
// reads it (no spaces, no '+', no hexadecimal), which not every standard library offers for
// floating point (the browser build's does not).
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

inline std::optional<double> ParseNumber(std::string_view text) {
    const std::string s(text);
    const size_t digits = !s.empty() && s[0] == '-' ? 1 : 0;
    if (s.size() <= digits || !(std::isdigit(static_cast<unsigned char>(s[digits])) || s[digits] == '.' ||
                                std::isalpha(static_cast<unsigned char>(s[digits]))))
        return std::nullopt;
    if (s.size() > digits + 1 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X')) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

}  // namespace rh
