/*
 * Tests each row of the skill table against fixed limits and returns the problems as text; an
 * empty list means that the table passes. A broken rule adds its line and the walk goes on, so one
 * run reports several mistakes together. The range tests are written as "not inside" because a NaN
 * fails every comparison and is then reported as well.
 */
#include "game/skills/SkillTableChecks.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "game/battle/EnemyBorn.h"
#include "game/battle/Gun.h"
#include "game/battle/WaveMath.h"
#include "game/skills/SkillObjects.h"

namespace rh {

namespace {
// The next float up is 2147483648, one more than the largest int32_t, so converting it would
// overflow.
constexpr float kMaxNamedDamage = 2147483520.0f;   // the largest float a 32-bit integer holds
}  // namespace

std::vector<std::string> CheckSkillTable(const ConfigTables& t) {
    std::vector<std::string> out;
    const auto& rows = t.skills.skillArray;
    constexpr float kRingEdge = EnemyBorn::kBornRange + wave::kFarRingExtra;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Skill& s = rows[i];
        const std::string at = fmt::format("{}: {}[{}]", Skills::kAssetPath, Skills::kArrayField, i);
        if (!(s.rage > 0.0f && s.rage <= 100.0f))
            out.push_back(fmt::format("{}.rage: expected an energy cost above 0 and at most 100, found {}", at, s.rage));
        if (!(s.coolDown >= 0.0f)) out.push_back(fmt::format("{}.coolDown: expected 0 or more seconds, found {}", at, s.coolDown));
        if (!(s.duration >= 0.0f)) out.push_back(fmt::format("{}.duration: expected 0 or more seconds, found {}", at, s.duration));
        if (!(s.DownRate >= 0.0f && s.DownRate < 1.0f))
            out.push_back(fmt::format("{}.DownRate: expected at least 0 and below 1 (the share of speed the ice takes), found {}", at,
                                      s.DownRate));
        if (!(s.pushRage >= 0.0f && s.pushRage <= kRingEdge))
            out.push_back(fmt::format("{}.pushRage: expected 0 to {} (the spawn ring's outer edge), found {}", at, kRingEdge, s.pushRage));
        // The id is tested first, so friendBullteNum is looked up for the soldiers' row alone.
        if (s.id == kSkillSoldiers && !Resources::Exists(Gun::BulletPath(1, s.friendBullteNum)))
            out.push_back(fmt::format("{}.friendBullteNum: no bullet group \"{}\"", at, Gun::BulletPath(1, s.friendBullteNum)));
        const bool named = s.id == kSkillSoldiers || s.id == kSkillBarrage;
        // 12.0 passes; 12.5 is refused because trunc gives 12, and infinity fails the upper bound.
        if (named && !(s.attackRate >= 0.0f && s.attackRate <= kMaxNamedDamage && s.attackRate == std::trunc(s.attackRate)))
            out.push_back(fmt::format("{}.attackRate: expected a whole number from 0 to {} (it names a bullet group or grenade), found {}",
                                      at, kMaxNamedDamage, s.attackRate));
    }
    return out;
}

}  // namespace rh
