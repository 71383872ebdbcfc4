#pragma once
// The templates the battle takes by names that the tables hold: a hero row's model and bullet
// group, a weapon's gun model, a stage's born effect, the bullet group of a partner that fires
// bullets. The start-up checks ask for each of them
// once the content is registered, so that a row naming a template the content lacks stops the
// game before it starts (exit 3) instead of leaving a battle without a hero. One line per
// problem, naming the table, the row and the field:
//     Configs/Hero: heroArray[3].model: no template "HeroModel/hero99"
#include <string>
#include <vector>

#include "game/core/ConfigTables.h"

namespace rh {

std::vector<std::string> CheckTableTemplates(const ConfigTables& tables);

}  // namespace rh
