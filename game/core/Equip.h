/*
 * Defines the equipment row and its table in the shape ParseTable expects. For each JSON row the
 * parser makes a default Equip, lets VisitFields match JSON names to members, and appends the
 * result through rows().
 */
#pragma once
// Equipment rows. Loaded with the other tables; only the lookup Sys::GetEquipInfor reads them,
// and no feature calls it. Table "Configs/Equips", held in GameDate::equips.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct Equip {
    int32_t id = 0;
    std::string name;
    int32_t level = 0;
    int32_t cost = 0;
    int32_t quality = 0;
    int32_t attack = 0;
    int32_t shootSpeed = 0;
    float specialInjury = 0.0f;
    float critRate = 0.0f;
    float energyRecovery = 0.0f;
    float moneyRate = 0.0f;
    int32_t equipId = 0;
    std::string engName;
    std::string equipIcon;
};

template <class V>
void VisitFields(Equip& r, V& v) {
    // The quoted names are the JSON keys. Only id, level and equipId go through Field; the other
    // members are passed to Unread.
    v.Field("id", r.id);
    v.Unread("name", r.name);
    v.Field("level", r.level);
    v.Unread("cost", r.cost);
    v.Unread("quality", r.quality);
    v.Unread("attack", r.attack);
    v.Unread("shootSpeed", r.shootSpeed);
    v.Unread("specialInjury", r.specialInjury);
    v.Unread("critRate", r.critRate);
    v.Unread("energyRecovery", r.energyRecovery);
    v.Unread("moneyRate", r.moneyRate);
    v.Field("equipId", r.equipId);
    v.Unread("engName", r.engName);
    v.Unread("equipIcon", r.equipIcon);
}

struct Equips {
    static constexpr std::string_view kAssetPath = "Configs/Equips";
    // Must match the key in the JSON file letter for letter, because ParseTable refuses a table
    // whose array it cannot find.
    static constexpr std::string_view kArrayField = "euipArray";
    using Record = Equip;
    std::vector<Equip> euipArray;
    std::vector<Equip>& rows() { return euipArray; }
    const std::vector<Equip>& rows() const { return euipArray; }
};

}  // namespace rh
