#pragma once
// One row per shop offer; rows are used by index. Row 0 is the free gold offer and row 1 the free
// grenade offer; their ids are part of the daily-claim keys. Table "Configs/Shops", held in
// GameDate::shops.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct Shop {
    int32_t id = 0;              // offer identity; part of preference keys
    std::string name;            // not read
    std::string nameEng;         // not read
    int32_t type = 0;            // not read
    std::string des;             // not read
    std::string asset;           // not read
    int32_t position = 0;        // not read
    int32_t itemId = 0;          // not read
    int32_t num = 0;             // base amount, turned into the granted amount by Sys::ShopCount
    int32_t priceType = 0;       // not read
    float price = 0.0f;          // not read by the free offers
    int32_t purchaseLimit = 0;   // claims per day
};

template <class V>
void VisitFields(Shop& r, V& v) {
    v.Field("id", r.id);
    v.Unread("name", r.name);
    v.Unread("nameEng", r.nameEng);
    v.Unread("type", r.type);
    v.Unread("des", r.des);
    v.Unread("asset", r.asset);
    v.Unread("position", r.position);
    v.Unread("itemId", r.itemId);
    v.Field("num", r.num);
    v.Unread("priceType", r.priceType);
    v.Unread("price", r.price);
    v.Field("purchaseLimit", r.purchaseLimit);
}

struct Shops {
    static constexpr std::string_view kAssetPath = "Configs/Shops";
    static constexpr std::string_view kArrayField = "shopArray";
    static constexpr size_t kFreeGoldRow = 0;
    static constexpr size_t kFreeGrenadeRow = 1;
    using Record = Shop;
    std::vector<Shop> shopArray;
    std::vector<Shop>& rows() { return shopArray; }
    const std::vector<Shop>& rows() const { return shopArray; }
};

}  // namespace rh
