#pragma once
// One row per hero level; the row index is the zero-based hero level used everywhere (merge
// board, battle hero, idle squad). Table "Configs/Hero", held in GameDate::heroManager.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct Hero {
    int32_t id = 0;            // the level number as shown ("LV." + id)
    std::string roleName;      // not read
    int32_t level = 0;         // the level number shown in hero details
    int32_t attack = 0;        // bullet damage of this hero
    int32_t bulletNum = 0;     // bullet group template "little/bulletFather" + bulletNum
    int32_t coolDown = 0;      // ms; shooting animation speed 180 / coolDown, soldiers' interval
    int32_t purchaseLevel = 0; // not read
    double price = 0.0;        // gold price on the merge board, and the refund on deletion
    std::string model;         // "HeroModel/" + model
    std::string avatar;        // "Heros/" + avatar
    int32_t attackType = 0;    // gun kind in the idle battle view
};

template <class V>
void VisitFields(Hero& r, V& v) {
    v.Field("id", r.id);
    v.Unread("roleName", r.roleName);
    v.Field("level", r.level);
    v.Field("attack", r.attack);
    v.Field("bulletNum", r.bulletNum);
    v.Field("coolDown", r.coolDown);
    v.Unread("purchaseLevel", r.purchaseLevel);
    v.Field("price", r.price);
    v.Field("model", r.model);
    v.Field("avatar", r.avatar);
    v.Field("attackType", r.attackType);
}

struct HeroManager {
    static constexpr std::string_view kAssetPath = "Configs/Hero";
    static constexpr std::string_view kArrayField = "heroArray";
    using Record = Hero;
    std::vector<Hero> heroArray;
    std::vector<Hero>& rows() { return heroArray; }
    const std::vector<Hero>& rows() const { return heroArray; }
};

}  // namespace rh
