/*
 * Swaps a text for its translation by scanning the table for an exact match, in a direction set by
 * the player's language.
 */
#include "game/core/StrUtil.h"

#include "game/core/GameDate.h"

namespace rh {

std::string StrUtil::GetText(std::string_view text) {
    const GameDate& g = GameDate::Instance();
    const bool english = g.date.language == 2;
    for (const TranslationTable& row : g.translationManager.translationArray) {
        if (english && row.CN == text) return row.EN;
        if (!english && row.EN == text) return row.CN;
    }
    return std::string(text);
}

}  // namespace rh
