#include "game/battle/TableTemplates.h"

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Gun.h"
#include "game/battle/Player.h"

namespace rh {

std::vector<std::string> CheckTableTemplates(const ConfigTables& t) {
    std::vector<std::string> out;
    auto need = [&out](const std::string& path, std::string_view table, std::string_view array, size_t row, std::string_view field) {
        if (!Resources::Exists(path)) out.push_back(fmt::format("{}: {}[{}].{}: no template \"{}\"", table, array, row, field, path));
    };
    const auto& heroes = t.heroManager.heroArray;
    for (size_t i = 0; i < heroes.size(); ++i) {
        const Hero& h = heroes[i];
        need(battle::HeroModelPath(h), HeroManager::kAssetPath, HeroManager::kArrayField, i, "model");
        need(Gun::BulletPath(1, h.bulletNum), HeroManager::kAssetPath, HeroManager::kArrayField, i, "bulletNum");   // normal bullets
        // The idle squad fires single bullets of the hero's own kind.
        need(Gun::BulletPath(h.attackType, 1), HeroManager::kAssetPath, HeroManager::kArrayField, i, "attackType");
    }
    const auto& weapons = t.weapons.weapArray;
    for (size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i].weaponID != 0)   // weapon 0 is the gun the hero model holds
            need(Player::GunModelPath(weapons[i].weaponID), Weapons::kAssetPath, Weapons::kArrayField, i, "weaponID");
    // Partners firing bullets take the group their bulletNum names (the other kinds' are fixed).
    const auto& partners = t.partners.partnerArray;
    for (size_t i = 0; i < partners.size(); ++i)
        if (partners[i].attackType == partner_kind::kBullets)
            need(Gun::BulletPath(1, partners[i].bulletNum), Partners::kAssetPath, Partners::kArrayField, i, "bulletNum");
    const auto& stages = t.stages.stageArray;
    for (size_t i = 0; i < stages.size(); ++i)
        need(battle::BornEffectPath(stages[i].bornEffect), Stages::kAssetPath, Stages::kArrayField, i, "bornEffect");
    return out;
}

}  // namespace rh
