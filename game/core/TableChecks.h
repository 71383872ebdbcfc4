#pragma once
// The checks that decide whether the game may start on its data. Every table must load (see
// ConfigTables.h) and keep the rules the code relies on; each problem is one line naming the
// table, the row and the field:
//     Configs/Stages: stageArray[4].enemyNum: expected at least 2 per wave (2 x enemyWave = 8), found 7
// Front ends call RequireConfigTables() before anything touches the player's store, print the
// message and exit with status 3. Nothing is written by any of these functions.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ConfigTables.h"

namespace rh {

// The rules on tables that loaded:
//   Skills     105 rows: row i is skill i / 21 at level i % 21; unLock holds an integer
//   Stages     at least one; a scene name and a born effect; enemyWave >= 1; enemyNum >= 2 x
//              enemyWave; minHp < 2 x (enemyHp / enemyNum); special lists of equal length with
//              specialId entries name group kinds, bossId 0 or a boss kind (EnemyKinds.h)
//   Shops      rows 0 (free gold) and 1 (free grenades)
//   Enemys     a row with non-zero skillId for each boss and summoned kind, with two triggerSkill entries
//              (a summoned kind's skill is not the summoning one); row 6 with two skillPara entries,
//              a count >= 0 and a share > 0
//   Partners   100 rows per partner (ids 0 .. rows / 100 - 1, levels 0..99), one partnerNameEng
//              per partner, none shared by two and none with digits (store keys), coolDown > 0,
//              attackType 1..5, range > 0, priced in gold (1) or reward grants (2)
//   Weapons    weapons 0..3 at every level 0 .. 50/70/90/110; levels 0 and 1 agree on the unlock
//              rule; attackInter > 0 from level 1 on; color 0..3
//   Hero       at least one row; coolDown > 0
//   Numstrs    103 rows (every digit-group count of a 64-bit real), a suffix in rows 1..102
std::vector<std::string> CheckTableRules(const ConfigTables& tables);

// Loads the ten tables through the resource loader and applies the rules.
std::vector<std::string> CheckConfigTables();

// The problems as one message: one line each, at most `maxLines` and a count of the rest.
// Control characters quoted from a table read as JSON escapes ("\u0000").
std::string JoinProblems(const std::vector<std::string>& problems, size_t maxLines = 20);

struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Throws TableError with JoinProblems(CheckConfigTables()) when there is any problem.
void RequireConfigTables();

// The texts of `texts` that have no pair in the translation table (as CN or as EN). A missing pair
// only makes the text show untranslated, so this is a data test, not a reason to refuse to start.
std::vector<std::string> MissingTranslations(const TranslationManager& table, const std::vector<std::string_view>& texts);

// The texts the core itself passes through the text lookup.
const std::vector<std::string_view>& CoreLookedUpTexts();

}  // namespace rh
