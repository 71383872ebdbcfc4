#pragma once
// Large-number suffixes: row k is the suffix for a number with k groups of three digits beyond
// the first (row 0 is never used). Table "Configs/Numstrs", held in Sys::numstrs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct NumStr {
    int32_t numLength = 0;   // not read
    std::string numString;   // the suffix
};

template <class V>
void VisitFields(NumStr& r, V& v) {
    v.Unread("numLength", r.numLength);
    v.Field("numString", r.numString);
}

struct Numstrs {
    static constexpr std::string_view kAssetPath = "Configs/Numstrs";
    static constexpr std::string_view kArrayField = "numStrArray";
    // The largest 64-bit real has 309 digits before the point: (309 - 1) / 3 = 102 groups.
    static constexpr int kRowsNeeded = 103;
    using Record = NumStr;
    std::vector<NumStr> numStrArray;
    std::vector<NumStr>& rows() { return numStrArray; }
    const std::vector<NumStr>& rows() const { return numStrArray; }
};

}  // namespace rh
