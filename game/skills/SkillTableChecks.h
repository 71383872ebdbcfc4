#pragma once
// The rules the skills need of their rows in "Configs/Skills", checked at start-up with the other
// battle content (a problem stops the game, exit 3). One line per problem, naming the row and the
// field:
//     Configs/Skills: skillArray[22].rage: expected an energy cost above 0 and at most 100, found 120
//   rage                in (0, 100]: a cost of 0 or less never makes a button ready, above the top
//                       energy never affordable
//   coolDown, duration  0 or more (seconds)
//   DownRate            in [0, 1): 1 or more would stop the enemies or make them walk backwards
//   pushRage            0 .. the spawn ring's outer edge: the wave puts enemies on its front
//   friendBullteNum     (skill 1) names a bullet group the content has, "little/bulletFather" + n
//   attackRate          (skills 1 and 3) a whole number: it becomes the name of a bullet group or
//                       grenade, which enemies read as an integer
#include <string>
#include <vector>

#include "game/core/ConfigTables.h"

namespace rh {

std::vector<std::string> CheckSkillTable(const ConfigTables& tables);

}  // namespace rh
