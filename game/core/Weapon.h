#pragma once
// One row per weapon and weapon level; found by (weaponID, level). Table "Configs/Weapons", held
// in GameDate::weapons.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct Weapon {
    int32_t id = 0;              // row identity
    int32_t weaponID = 0;        // weapon identity, 0-based; the battle gun kind is weaponID + 1
    int32_t level = 0;
    std::string name;            // Chinese
    std::string engName;
    std::string icon;            // not read
    int32_t color = 0;           // index of the quality label
    int32_t cost = 0;            // gold to reach the next level
    int32_t attack = 0;          // added to the hero's bullet damage (Date::weaponAttack)
    float critRate = 0.0f;       // critical-hit chance (Date::weaponCritRate)
    float specialInjury = 0.0f;  // extra damage per hit on bosses and special enemies
    float attackInter = 0.0f;    // s between shots (Date::weaponBorn)
    std::string describe;        // Chinese description
    std::string engDescribe;
    int32_t unlockType = 0;      // 1 bought with gold, 3 by reaching a stage, else free
    std::string unlockText;      // lock caption for unlock type 3 (Chinese)
    std::string engUnlock;
    int32_t unlockNum = 0;       // gold price (type 1) or the stage index to reach (type 3)
};

template <class V>
void VisitFields(Weapon& r, V& v) {
    v.Field("id", r.id);
    v.Field("weaponID", r.weaponID);
    v.Field("level", r.level);
    v.Field("name", r.name);
    v.Field("engName", r.engName);
    v.Unread("icon", r.icon);
    v.Field("color", r.color);
    v.Field("cost", r.cost);
    v.Field("attack", r.attack);
    v.Field("critRate", r.critRate);
    v.Field("specialInjury", r.specialInjury);
    v.Field("attackInter", r.attackInter);
    v.Field("describe", r.describe);
    v.Field("engDescribe", r.engDescribe);
    v.Field("unlockType", r.unlockType);
    v.Field("unlockText", r.unlockText);
    v.Field("engUnlock", r.engUnlock);
    v.Field("unlockNum", r.unlockNum);
}

struct Weapons {
    static constexpr std::string_view kAssetPath = "Configs/Weapons";
    static constexpr std::string_view kArrayField = "weapArray";
    // The top level of weapons 0 to 3; the weapons panel reads rows (id, 0 .. top level).
    static constexpr std::array<int, 4> kTopLevel = {50, 70, 90, 110};
    using Record = Weapon;
    std::vector<Weapon> weapArray;
    std::vector<Weapon>& rows() { return weapArray; }
    const std::vector<Weapon>& rows() const { return weapArray; }
};

}  // namespace rh
