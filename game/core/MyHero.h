#pragma once
// The merge board's price list as stored under "heroInforString":
//     {"myHeroList": [{"id": 0, "heroImageId": 0, "heroPrice": 100.0}, ...]}
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct MyHero {
    int32_t id = 0;
    int32_t heroImageId = 0;
    double heroPrice = 0.0;
};

template <class D, class V>
void VisitMyHero(D& r, V& v) {
    v.Field("id", r.id);
    v.Field("heroImageId", r.heroImageId);
    v.Field("heroPrice", r.heroPrice);
}

struct MyHeros {
    std::vector<MyHero> myHeroList;
};

std::string MyHerosToJson(const MyHeros& heros);
// nullopt when the text is not such an object; an entry with a missing or mistyped member is
// left out and listed in `problems`.
std::optional<MyHeros> MyHerosFromJson(std::string_view text, std::vector<std::string>& problems);

}  // namespace rh
