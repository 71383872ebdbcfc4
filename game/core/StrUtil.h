#pragma once
// The one text look-up: every text the game shows passes through GetText, which swaps it for its
// counterpart in the player's language using the translation table.
#include <string>
#include <string_view>

namespace rh {

struct StrUtil {
    // Date::language 2: the EN of the first row whose CN equals `text`; any other language: the
    // CN of the first row whose EN equals it. A text without a row passes unchanged, so a text
    // shown in one language turns into the other when the language changes.
    static std::string GetText(std::string_view text);
};

}  // namespace rh
