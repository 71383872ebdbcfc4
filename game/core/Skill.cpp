/*
 * Finds skill rows by scanning the table from the top.
 */
#include "game/core/Skill.h"

#include <algorithm>

namespace rh {

const Skill* Skills::GetSkill(int id, int level) const {
    for (const Skill& s : skillArray)
        if (s.id == id && s.level == level) return &s;
    return nullptr;
}

int Skills::GetMaxLevel(int id) const {
    int top = 0;
    bool any = false;
    for (const Skill& s : skillArray)
        if (s.id == id) {
            // The first match is taken as it is, so the starting 0 never competes with real
            // levels.
            top = any ? std::max(top, s.level) : s.level;
            any = true;
        }
    return any ? top : 0;
}

}  // namespace rh
