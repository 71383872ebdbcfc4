#pragma once
// One row per partner and partner level (exactly 100 rows, levels 0 to 99, per partner); rows are
// found by (id, level). Table "Configs/Partners", held in GameDate::partners.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct Partner {
    int32_t id = 0;             // partner identity
    std::string partnerName;    // Chinese name
    int32_t level = 0;          // 0: not yet owned
    int32_t starNum = 0;        // stars shown on the tile, 0..5
    std::string modelNum;       // model name shown in the partners panel
    std::string avatar;         // "friends/" + avatar
    int32_t attack = 0;         // damage of each partner bullet
    int32_t bulletNum = 0;      // "little/bulletFather" + bulletNum
    int32_t coolDown = 0;       // ms between shots
    int32_t attackType = 0;     // weapon kind in battle (partner_kind)
    int32_t range = 0;          // radius of the target sensor
    int32_t currencyType = 0;   // 2: the next level is paid in reward grants, else in gold
    int32_t upgradeCost = 0;    // gold, or grants when currencyType is 2
    std::string partnerNameEng; // English name, and the preference key of the owned level
    std::string dec;            // Chinese description
    std::string decEng;         // English description
};

template <class V>
void VisitFields(Partner& r, V& v) {
    v.Field("id", r.id);
    v.Field("partnerName", r.partnerName);
    v.Field("level", r.level);
    v.Field("starNum", r.starNum);
    v.Field("modelNum", r.modelNum);
    v.Field("avatar", r.avatar);
    v.Field("attack", r.attack);
    v.Field("bulletNum", r.bulletNum);
    v.Field("coolDown", r.coolDown);
    v.Field("attackType", r.attackType);
    v.Field("range", r.range);
    v.Field("currencyType", r.currencyType);
    v.Field("upgradeCost", r.upgradeCost);
    v.Field("partnerNameEng", r.partnerNameEng);
    v.Field("dec", r.dec);
    v.Field("decEng", r.decEng);
}

// Partner weapon kinds (Partner::attackType), as the partners fire them in battle.
namespace partner_kind {
inline constexpr int32_t kBullets = 1;       // a bullet group "little/bulletFather" + bulletNum from every muzzle
inline constexpr int32_t kFireBullets = 2;   // a fire bullet group from every muzzle
inline constexpr int32_t kGrenades = 3;      // a hand grenade, only with a target
inline constexpr int32_t kFlame = 4;         // one flame group from the first muzzle (the hero's damage)
inline constexpr int32_t kLightning = 5;     // one lightning group from the first muzzle (the hero's damage)
inline constexpr int32_t kFirst = kBullets, kLast = kLightning;
}  // namespace partner_kind

struct Partners {
    static constexpr std::string_view kAssetPath = "Configs/Partners";
    static constexpr std::string_view kArrayField = "partnerArray";
    static constexpr int kRowsPerPartner = 100;   // levels 0..99
    using Record = Partner;
    std::vector<Partner> partnerArray;
    std::vector<Partner>& rows() { return partnerArray; }
    const std::vector<Partner>& rows() const { return partnerArray; }

    // The last row with this id and level; row 0 when none matches (an empty table answers a
    // default row).
    const Partner& PartnerReturn(int id, int level) const;
    // Row count / 100: partners are ids 0 .. count - 1.
    int partnerCount() const { return static_cast<int>(partnerArray.size()) / kRowsPerPartner; }
};

}  // namespace rh
