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
    // strtod also takes leading spaces, a '+' and hexadecimal, which from_chars refuses.
    const std::string_view body = text.substr(text.starts_with('-') ? 1 : 0);
    if (body.empty() || std::isspace(static_cast<unsigned char>(body[0])) || body[0] == '+' || body[0] == '-' ||
        (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')))
        return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

}  // namespace rh
