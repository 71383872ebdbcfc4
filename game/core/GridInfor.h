#pragma once
// The merge board's tiles as stored under "gridInforString":
//     {"gridList": [{"gridNum": 3, "heroImage": "5", "heroLv": 5}, ...]}
// gridNum is the board cell 0..11, heroLv the hero level index and heroImage the same index as text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct GridInfor {
    int32_t gridNum = 0;
    std::string heroImage;
    int32_t heroLv = 0;
};

template <class D, class V>
void VisitGridInfor(D& r, V& v) {
    v.Field("gridNum", r.gridNum);
    v.Field("heroImage", r.heroImage);
    v.Field("heroLv", r.heroLv);
}

struct GridInfors {
    std::vector<GridInfor> gridList;
};

std::string GridInforsToJson(const GridInfors& infors);
// nullopt when the text is not such an object; an entry with a missing or mistyped member is
// left out and listed in `problems`.
std::optional<GridInfors> GridInforsFromJson(std::string_view text, std::vector<std::string>& problems);

}  // namespace rh
