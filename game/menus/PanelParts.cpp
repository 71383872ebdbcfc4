#include "game/menus/PanelParts.h"

#include <charconv>

#include <fmt/format.h>

namespace rh::menus {

std::string FloatText(float value) {
#if defined(__cpp_lib_to_chars)
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
#else
    // A standard library without floating-point to_chars (the browser build's): fmt writes the
    // same shortest digits, and the same text from 1e-4 up to 1e6 (beyond, it keeps to plain
    // digits longer than to_chars does).
    return fmt::format("{}", value);
#endif
}

std::string FillIn(std::string_view text, std::string_view value) {
    std::string out;
    for (char c : text) {
        if (c == '@') out += value;
        else out += c;
    }
    return out;
}

std::optional<int> IdBetweenIs(std::string_view name) {
    const size_t first = name.find('i');
    if (first == std::string_view::npos) return std::nullopt;
    const size_t second = name.find('i', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view between = name.substr(first + 1, second - first - 1);
    int id = 0;
    const auto [end, error] = std::from_chars(between.data(), between.data() + between.size(), id);
    if (between.empty() || error != std::errc() || end != between.data() + between.size()) return std::nullopt;
    return id;
}

}  // namespace rh::menus
