/*
 * Registers the skills tab's art and panels, and checks that the sprites its config tables name
 * exist. The check changes nothing and returns its findings as text.
 */
#include <set>
#include <utility>

#include <fmt/format.h>

#include "content/cards/CardArt.h"
#include "content/cards/CardsBuild.h"
#include "content/cards/CardsContent.h"
#include "engine/assets/Resources.h"

namespace rh::content {

void RegisterCards() {
    RegisterCardArt();
    // The skill panel's builder looks up "UI/friendPanel" when it runs and leaves the partners out
    // if it finds none, so both must be registered before the tab opens.
    RegisterPartners();
    RegisterSkillCards();
}

std::vector<std::string> CheckCardContent(const ConfigTables& t) {
    std::vector<std::string> out;
    const SpriteAtlas* atlas = Resources::LoadAtlas(kSkillAtlas);
    const auto& skills = t.skills.skillArray;
    for (size_t i = 0; i < skills.size(); ++i)
        if (skills[i].level == 0 && atlas && !atlas->Has(skills[i].icon))
            out.push_back(fmt::format("{}: {}[{}].icon: no sprite \"{}\" in the skill atlas", Skills::kAssetPath, Skills::kArrayField, i,
                                      skills[i].icon));
    // Each missing portrait once, at the first row that names it.
    std::set<std::string> missing;
    const auto& partners = t.partners.partnerArray;
    for (size_t i = 0; i < partners.size(); ++i) {
        const Partner& p = partners[i];
        // A partner with id 3 needs "friends/3" as well as the portrait named by his avatar.
        const std::pair<const char*, std::string> named[] = {{"avatar", "friends/" + p.avatar}, {"id", "friends/" + std::to_string(p.id)}};
        // The insert runs only for a missing sprite and fails on a repeat, which keeps the report
        // to one line.
        for (const auto& [field, sprite] : named)
            if (!Resources::SpriteExists(sprite) && missing.insert(sprite).second)
                out.push_back(fmt::format("{}: {}[{}].{}: no sprite \"{}\"", Partners::kAssetPath, Partners::kArrayField, i, field, sprite));
    }
    return out;
}

}  // namespace rh::content
