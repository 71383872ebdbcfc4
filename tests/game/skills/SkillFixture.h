#pragma once
// A bare battle for the skills (BattleTestBase) with every skill template, bullet, grenade and
// effect registered, the skill rows of the fixture tables at hand, and an Ear that hears each
// message with its time and m_int.
#include <map>

#include "content/battle/Hero.h"
#include "content/battle/Presentation.h"
#include "content/skills/SkillContent.h"
#include "game/core/AudioSourcePool.h"
#include "game/core/GameDate.h"
#include "game/core/Skill.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/harness/Ear.h"

namespace rh::test {

class SkillTest : public BattleTestBase {
protected:
    SkillTest() {
        content::RegisterBattleHero();   // bullets, grenades, muzzle flashes
        content::RegisterBattlePresentation();   // the orb's burst
        content::RegisterSkills();
        ear = MakeEar();
    }

    // The fixture row of skill `id` at `level` (the tables stay as changed until the test ends).
    static Skill& Row(int id, int level = 0) {
        return GameDate::Instance().skills.skillArray[static_cast<size_t>(id * Skills::kRowsPerSkill + level)];
    }
    static void Levels(std::map<int32_t, int32_t> levels) { date().skillLevels = std::move(levels); }
    static bool Looping(Sound s) { return AudioSourcePool::instance() && AudioSourcePool::instance()->IsLooping(SoundNumber(s)); }

    Ear* ear = nullptr;
};

}  // namespace rh::test
