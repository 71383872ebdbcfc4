#pragma once
// One Chinese/English text pair of the text lookup (StrUtil::GetText). Table
// "Configs/TranslationTable", held in GameDate::translationManager.
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct TranslationTable {
    std::string CN;
    std::string EN;
};

template <class V>
void VisitFields(TranslationTable& r, V& v) {
    v.Field("CN", r.CN);
    v.Field("EN", r.EN);
}

struct TranslationManager {
    static constexpr std::string_view kAssetPath = "Configs/TranslationTable";
    static constexpr std::string_view kArrayField = "translationArray";
    using Record = TranslationTable;
    std::vector<TranslationTable> translationArray;
    std::vector<TranslationTable>& rows() { return translationArray; }
    const std::vector<TranslationTable>& rows() const { return translationArray; }
};

}  // namespace rh
