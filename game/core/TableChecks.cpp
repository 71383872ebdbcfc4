/*
 * Checks the loaded config tables against the rules the game code relies on and describes each
 * breach as a line of text. CheckConfigTables loads the tables and, when that works, hands them to
 * CheckTableRules, which passes one list through a checker per table. The checkers share no state
 * and only append to that list, so one run reports problems from several tables at once.
 * RequireConfigTables turns a non-empty list into a thrown TableError, with JoinProblems building
 * its message. MissingTranslations is a separate check: it compares a list of texts, such as the
 * one from CoreLookedUpTexts, with the translation table.
 */
#include "game/core/TableChecks.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include <fmt/format.h>

#include "game/core/EnemyKinds.h"
#include "game/core/SaveNotice.h"

namespace rh {

namespace {

using Problems = std::vector<std::string>;

// True only when the whole text is one decimal int32. from_chars skips no leading space and takes
// no plus sign, and it stops at the first character that does not fit, so the end test rejects
// "12a". A number beyond the int32 range fails through ec.
bool HoldsInteger(const std::string& s) {
    int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Rows are judged by position: row i must hold skill i / kRowsPerSkill at level i % kRowsPerSkill.
// With 21 rows per skill, row 45 must be skill 2 at level 3. Sys::GetSkillInfor falls back to row
// skillId x 21, which is the skill's level-0 row only while this order holds.
void CheckSkills(const Skills& t, Problems& out) {
    const std::string f(Skills::kAssetPath);
    const size_t want = static_cast<size_t>(Skills::kSkillCount * Skills::kRowsPerSkill);
    if (t.skillArray.size() != want)
        out.push_back(fmt::format("{}: skillArray: expected {} rows ({} levels for each of the skills 0 to {}), found {}", f, want,
                                  Skills::kRowsPerSkill, Skills::kSkillCount - 1, t.skillArray.size()));
    for (size_t i = 0; i < t.skillArray.size(); ++i) {
        const Skill& s = t.skillArray[i];
        const int id = static_cast<int>(i) / Skills::kRowsPerSkill;
        const int level = static_cast<int>(i) % Skills::kRowsPerSkill;
        // Rows past the expected count have no proper skill or level, so they are left out of both
        // position tests; the size problem already covers them. A wrong id hides a wrong level in
        // the same row, which keeps one misplaced row to one line.
        if (i < want && s.id != id)
            out.push_back(fmt::format("{}: skillArray[{}].id: expected {} (row {} is skill {} at level {}), found {}", f, i, id, i, id, level, s.id));
        else if (i < want && s.level != level)
            out.push_back(fmt::format("{}: skillArray[{}].level: expected {} (row {} is skill {} at level {}), found {}", f, i, level, i, id, level, s.level));
        if (!HoldsInteger(s.unLock))
            out.push_back(fmt::format("{}: skillArray[{}].unLock: expected an integer as text, found \"{}\"", f, i, s.unLock));
    }
}

// Problems are gathered per stage without stopping, so one bad field does not hide those of other
// fields or later stages.
void CheckStages(const Stages& t, Problems& out) {
    const std::string f(Stages::kAssetPath);
    if (t.stageArray.empty()) out.push_back(fmt::format("{}: stageArray: expected at least one stage", f));
    for (size_t i = 0; i < t.stageArray.size(); ++i) {
        const Stage& s = t.stageArray[i];
        const std::string at = fmt::format("{}: stageArray[{}]", f, i);
        if (s.stageMap.empty()) out.push_back(at + ".stageMap: expected the name of the stage's battle scene, found \"\"");
        if (s.bornEffect.empty()) out.push_back(at + ".bornEffect: expected the name of an effect template, found \"\"");
        // The order of this chain matters: once enemyWave is at least 1 and enemyNum at least
        // twice that, enemyNum is 2 or more, so the last branch can divide by it.
        if (s.enemyWave < 1) {
            out.push_back(fmt::format("{}.enemyWave: expected at least 1, found {}", at, s.enemyWave));
        } else if (s.enemyNum < 2 * s.enemyWave) {
            out.push_back(fmt::format("{}.enemyNum: expected at least 2 per wave (2 x enemyWave = {}), found {}", at, 2 * s.enemyWave, s.enemyNum));
        } else {
            // The hit-point draw takes each share from [minHp, 2 x (enemyHp / enemyNum)).
            const int64_t bound = 2 * static_cast<int64_t>(s.enemyHp / s.enemyNum);
            // The average is cut to a whole number before doubling: 100 hit points for 30 enemies
            // give 3, so the bound is 6, and a minHp of 5 passes while 6 is reported. The draw
            // range would be empty at 6. The doubling is done in 64 bits because twice a large
            // int32 average would not fit in 32.
            if (s.minHp >= bound)
                out.push_back(fmt::format("{}.minHp: expected below 2 x the average hit points (2 x (enemyHp / enemyNum) = {}), found {}", at, bound, s.minHp));
        }
        // specialId sets the number of special groups, and the other two lists run parallel to it.
        // The loop below indexes specialId alone, so lists of unequal length are reported without
        // being read past their end.
        const size_t groups = s.specialId.size();
        if (s.specialAppear.size() != groups)
            out.push_back(fmt::format("{}.specialAppear: expected {} entries (one per specialId), found {}", at, groups, s.specialAppear.size()));
        if (s.specialHp.size() != groups)
            out.push_back(fmt::format("{}.specialHp: expected {} entries (one per specialId), found {}", at, groups, s.specialHp.size()));
        for (size_t k = 0; k < groups; ++k)
            if (!FindEnemyKind(s.specialId[k], EnemyRole::Group))
                out.push_back(fmt::format("{}.specialId[{}]: expected a special group (one of {}), found {}", at, k,
                                          EnemyKindIds(EnemyRole::Group), s.specialId[k]));
        // 0 means no boss, so it is accepted before the kind is looked up.
        if (s.bossId != 0 && !FindEnemyKind(s.bossId, EnemyRole::Boss))
            out.push_back(fmt::format("{}.bossId: expected 0 (no boss) or a boss kind (one of {}), found {}", at,
                                      EnemyKindIds(EnemyRole::Boss), s.bossId));
    }
}

// The top-up offers take their rows by position: Sys::NeedMoreGoldOrHandBoom uses row 0 for gold
// and row 1 for grenades, so fewer than two rows leaves an offer without data.
void CheckShops(const Shops& t, Problems& out) {
    if (t.shopArray.size() < 2)
        out.push_back(fmt::format("{}: shopArray: expected rows 0 (free gold) and 1 (free grenades), found {} row(s)", Shops::kAssetPath,
                                  t.shopArray.size()));
}

// The walk goes over the enemy kinds the code knows, not over the table's rows, so a kind with no
// usable row is noticed. Rows of other kinds are not examined, apart from the summon row at the
// end.
void CheckEnemys(const Enemys& t, Problems& out) {
    const std::string f(Enemys::kAssetPath);
    // Bosses and the enemies they summon take their speed and skill from their row.
    for (const EnemyKind& kind : EnemyKinds()) {
        if (kind.role != EnemyRole::Boss && kind.role != EnemyRole::Summoned) continue;
        const int32_t id = kind.id;
        // Several rows may share an id. Those with skillId 0 are passed over, and the first one
        // with a skill is the row tested below.
        auto it = std::find_if(t.enemyArray.begin(), t.enemyArray.end(), [id](const Enemy& e) { return e.id == id && e.skillId != 0; });
        if (it == t.enemyArray.end()) {
            out.push_back(fmt::format("{}: enemyArray: expected a row with id {} and a non-zero skillId", f, id));
        } else {
            const auto row = it - t.enemyArray.begin();
            if (it->triggerSkill.size() != 2)
                out.push_back(fmt::format("{}: enemyArray[{}].triggerSkill: expected two percentages, found {} entr{}", f, row,
                                          it->triggerSkill.size(), it->triggerSkill.size() == 1 ? "y" : "ies"));
            // A summoned enemy that summoned would call its own kind without end.
            if (kind.role == EnemyRole::Summoned && it->skillId == Enemys::kSkillSpiders)
                out.push_back(fmt::format("{}: enemyArray[{}].skillId: expected another skill than {} (calling little spiders) for "
                                          "the summoned kind {}",
                                          f, row, Enemys::kSkillSpiders, id));
        }
    }
    // kSummonRow is a position in the table, not an enemy id. The chain below tests the row count
    // first and then the length of skillPara, so para[0] and para[1] are read only when both
    // exist.
    const size_t row = Enemys::kSummonRow;
    if (t.enemyArray.size() <= row)
        out.push_back(fmt::format("{}: enemyArray[{}]: expected a row (its skillPara holds the little spiders' numbers), found {} rows", f, row,
                                  t.enemyArray.size()));
    else if (t.enemyArray[row].skillPara.size() < 2)
        out.push_back(fmt::format("{}: enemyArray[{}].skillPara: expected two entries (spiders per call, share of the boss's hit points), found {}",
                                  f, row, t.enemyArray[row].skillPara.size()));
    else {
        const std::vector<int32_t>& para = t.enemyArray[row].skillPara;
        if (para[0] < 0)
            out.push_back(fmt::format("{}: enemyArray[{}].skillPara[0]: expected 0 or more little spiders per call, found {}", f, row, para[0]));
        if (para[1] <= 0)
            out.push_back(fmt::format("{}: enemyArray[{}].skillPara[1]: expected a little spider's share of the boss's hit points above 0 %, "
                                      "found {}",
                                      f, row, para[1]));
    }
}

// Partner rows are matched by their id and level fields, so their order in the table does not
// matter. Each partner gets a full pass over the table, which collects the levels seen and the
// first row; the tests on the name and on missing levels follow once the pass is done.
void CheckPartners(const Partners& t, Problems& out) {
    const std::string f(Partners::kAssetPath);
    const size_t n = t.partnerArray.size();
    // A remainder means some partner has too few or too many rows; the missing-level test further
    // down names the partner and the level when there is a gap.
    if (n % Partners::kRowsPerPartner != 0)
        out.push_back(fmt::format("{}: partnerArray: expected {} rows per partner, found {} rows", f, Partners::kRowsPerPartner, n));
    const int partners = t.partnerCount();
    std::map<std::string, int> names;   // partnerNameEng -> the partner that has it
    for (int p = 0; p < partners; ++p) {
        std::vector<bool> seen(Partners::kRowsPerPartner, false);
        const Partner* first = nullptr;
        bool badPrice = false;
        for (size_t i = 0; i < n; ++i) {
            const Partner& row = t.partnerArray[i];
            if (row.id != p) continue;
            // The range test keeps a stray level from indexing outside seen. Such a row marks
            // nothing, so if it stands where a proper level should be, that level shows up as
            // missing below.
            if (row.level >= 0 && row.level < Partners::kRowsPerPartner) seen[static_cast<size_t>(row.level)] = true;
            // first points into partnerArray itself, not at a copy; the messages below subtract
            // data() from it to get the row number.
            if (!first) first = &row;
            else if (row.partnerNameEng != first->partnerNameEng)
                out.push_back(fmt::format("{}: partnerArray[{}].partnerNameEng: expected \"{}\" as on partner {}'s other rows (it is the key of the "
                                          "partner's stored level), found \"{}\"",
                                          f, i, first->partnerNameEng, p, row.partnerNameEng));
            if (row.coolDown <= 0)
                out.push_back(fmt::format("{}: partnerArray[{}].coolDown: expected more than 0 ms between shots, found {}", f, i, row.coolDown));
            if (row.attackType < partner_kind::kFirst || row.attackType > partner_kind::kLast)
                out.push_back(fmt::format("{}: partnerArray[{}].attackType: expected a weapon kind {} to {}, found {}", f, i, partner_kind::kFirst,
                                          partner_kind::kLast, row.attackType));
            if (row.range <= 0)
                out.push_back(fmt::format("{}: partnerArray[{}].range: expected a range above 0, found {}", f, i, row.range));
            // Diamonds are checked but never taken, and any other price can never be paid.
            if (!badPrice && row.currencyType != 1 && row.currencyType != 2) {
                out.push_back(fmt::format("{}: partnerArray[{}].currencyType: expected 1 (gold) or 2 (reward grants), found {}{}", f, i,
                                          row.currencyType, row.currencyType == 3 ? " (diamonds are never taken)" : ""));
                // One price problem per partner is enough, since the same wrong currency would
                // otherwise be repeated for each of its levels.
                badPrice = true;
            }
        }
        // first is null when the partner has no rows at all; the name tests are then skipped and
        // the partner is reported as missing level 0.
        if (first && first->partnerNameEng.empty())
            out.push_back(fmt::format("{}: partnerArray: partner {} has an empty partnerNameEng (the key of its stored level)", f, p));
        // Two partners under one key would share one stored level; the name followed by a level keys
        // the grants toward that level, so names without digits never meet another partner's keys.
        if (first && !first->partnerNameEng.empty()) {
            // For example, partners "Amy" and "Amy1" would clash: the grants of "Amy" toward level
            // 1 would use the key "Amy1", which is also the other partner's stored level.
            if (first->partnerNameEng.find_first_of("0123456789") != std::string::npos)
                out.push_back(fmt::format("{}: partnerArray[{}].partnerNameEng: expected a name without digits (the name followed by a level "
                                          "keys the partner's reward grants), found \"{}\"",
                                          f, first - t.partnerArray.data(), first->partnerNameEng));
            // emplace leaves an existing entry alone, so at->second is the lowest-numbered partner
            // with this name, and every later duplicate is reported against that one.
            auto [at, fresh] = names.emplace(first->partnerNameEng, p);
            if (!fresh)
                out.push_back(fmt::format("{}: partnerArray[{}].partnerNameEng: expected a name of its own (the key of partner {}'s stored level), "
                                          "found \"{}\" as for partner {}",
                                          f, first - t.partnerArray.data(), p, first->partnerNameEng, at->second));
        }
        // Only the lowest missing level is named; a partner lacking levels 3 and 7 is reported for
        // 3, and 7 appears once 3 is filled in.
        auto missing = std::find(seen.begin(), seen.end(), false);
        if (missing != seen.end())
            out.push_back(fmt::format("{}: partnerArray: expected a row for partner {} at level {}", f, p, missing - seen.begin()));
    }
}

// Every weapon needs a row for each level from 0 to its entry in kTopLevel, because
// Sys::ReturnWeaponInfor answers row 0 when nothing matches, and a gap would quietly give another
// weapon's numbers.
void CheckWeapons(const Weapons& t, Problems& out) {
    constexpr int kQualities = 4;   // the weapons panel's quality letters
    const std::string f(Weapons::kAssetPath);
    // Takes the first matching row, as Sys::ReturnWeaponInfor does, so with duplicate rows the one
    // tested here is the one the game uses.
    auto find = [&t](int id, int level) -> const Weapon* {
        for (const Weapon& w : t.weapArray)
            if (w.weaponID == id && w.level == level) return &w;
        return nullptr;
    };
    // Valid only for a pointer that find returned from this same array, and not for null.
    auto index = [&t](const Weapon* w) { return w - t.weapArray.data(); };
    for (int id = 0; id < static_cast<int>(Weapons::kTopLevel.size()); ++id) {
        const int top = Weapons::kTopLevel[static_cast<size_t>(id)];
        // The top level is included: a top of 10 calls for 11 rows.
        for (int level = 0; level <= top; ++level) {
            const Weapon* w = find(id, level);
            if (!w) {
                out.push_back(fmt::format("{}: weapArray: expected a row for weapon {} at level {} (its levels run 0 to {})", f, id, level, top));
                break;
            }
            // Written as a negated comparison so that a NaN, for which every ordering test is
            // false, is reported too. Level 0 is the locked state and needs no shot interval.
            if (level >= 1 && !(w->attackInter > 0.0f))
                out.push_back(fmt::format("{}: weapArray[{}].attackInter: expected more than 0 s between shots, found {}", f, index(w), w->attackInter));
            if (w->color < 0 || w->color >= kQualities) {
                out.push_back(fmt::format("{}: weapArray[{}].color: expected a quality 0 to {} (B, A, S, SS), found {}", f, index(w), kQualities - 1,
                                          w->color));
                // Stops after the first bad quality, so one mistake repeated over a weapon's
                // levels gives one line. The unlock comparison below still runs.
                break;
            }
        }
        // If either row is absent there is nothing to compare, so the unlock test is skipped.
        const Weapon* locked = find(id, 0);
        const Weapon* first = find(id, 1);
        if (locked && first) {
            if (first->unlockType != locked->unlockType)
                out.push_back(fmt::format("{}: weapArray[{}].unlockType: expected {} as on weapon {}'s level-0 row (the slot and the unlock button "
                                          "must agree), found {}",
                                          f, index(first), locked->unlockType, id, first->unlockType));
            if (first->unlockNum != locked->unlockNum)
                out.push_back(fmt::format("{}: weapArray[{}].unlockNum: expected {} as on weapon {}'s level-0 row (the slot and the unlock button "
                                          "must agree), found {}",
                                          f, index(first), locked->unlockNum, id, first->unlockNum));
        }
    }
}

// An empty table gives a single problem, as the loop then has no rows to visit. coolDown is a
// divisor for the animation speed, so it must be above 0.
void CheckHeroes(const HeroManager& t, Problems& out) {
    const std::string f(HeroManager::kAssetPath);
    if (t.heroArray.empty()) out.push_back(f + ": heroArray: expected at least one hero level");
    for (size_t i = 0; i < t.heroArray.size(); ++i)
        if (t.heroArray[i].coolDown <= 0)
            out.push_back(fmt::format("{}: heroArray[{}].coolDown: expected more than 0 ms (the shooting animation runs at 180 / coolDown), found {}",
                                      f, i, t.heroArray[i].coolDown));
}

// Row k holds the suffix for numbers of 3k + 1 to 3k + 3 digits: "1234" has four digits and takes
// row 1.
void CheckNumstrs(const Numstrs& t, Problems& out) {
    const std::string f(Numstrs::kAssetPath);
    const size_t want = Numstrs::kRowsNeeded;
    if (t.numStrArray.size() < want)
        out.push_back(fmt::format("{}: numStrArray: expected {} rows (one per group of three digits a 64-bit real can have), found {}", f, want,
                                  t.numStrArray.size()));
    // Row 0 may be empty because numbers below 1000 are shown without a suffix. The smaller of the
    // two sizes keeps a short table from being read past its end, and rows beyond the needed count
    // are not tested.
    for (size_t k = 1; k < std::min(want, t.numStrArray.size()); ++k)
        if (t.numStrArray[k].numString.empty())
            out.push_back(fmt::format("{}: numStrArray[{}].numString: expected the suffix of numbers with {} to {} digits, found \"\"", f, k,
                                      3 * k + 1, 3 * k + 3));
}

}  // namespace

// The call order is the order of the report, and it decides which problems survive when
// JoinProblems cuts a long list.
std::vector<std::string> CheckTableRules(const ConfigTables& t) {
    Problems out;
    CheckHeroes(t.heroManager, out);
    CheckPartners(t.partners, out);
    CheckStages(t.stages, out);
    CheckEnemys(t.enemys, out);
    CheckShops(t.shops, out);
    CheckSkills(t.skills, out);
    CheckWeapons(t.weapons, out);
    CheckNumstrs(t.numstrs, out);
    return out;
}

// If loading fails, the answer is what LoadAllTables wrote into the list, and no rule is tested on
// incomplete data. If it succeeds, the list is replaced by the result of the rule checks.
std::vector<std::string> CheckConfigTables() {
    Problems problems;
    std::optional<ConfigTables> tables = LoadAllTables(problems);
    if (tables) problems = CheckTableRules(*tables);
    return problems;
}

// Writes at most maxLines problems, one per line, then a count of the rest: 25 problems with a
// limit of 20 give 20 lines and "... and 5 more problem(s)".
std::string JoinProblems(const std::vector<std::string>& problems, size_t maxLines) {
    std::string text;
    for (size_t i = 0; i < problems.size() && i < maxLines; ++i) {
        if (i) text += '\n';
        // A problem quotes what a table holds: control characters in it (a NUL would end the
        // message on a terminal, an escape would recolour it) are written as the table's own
        // JSON escapes, and each problem stays on one line.
        for (char c : problems[i]) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) text += fmt::format("\\u{:04x}", byte);
            else text += c;
        }
    }
    // The comparison also guards the unsigned subtraction, which would wrap to a huge number if
    // there were fewer problems than maxLines.
    if (problems.size() > maxLines) text += fmt::format("\n... and {} more problem(s)", problems.size() - maxLines);
    return text;
}

// Returns normally only when the problem list is empty.
void RequireConfigTables() {
    Problems problems = CheckConfigTables();
    if (!problems.empty()) throw TableError(JoinProblems(problems));
}

// A text counts as known if it equals a whole CN or EN entry; partial matches do not count. The
// answer keeps the order of texts, and a text listed twice and missing is reported twice.
std::vector<std::string> MissingTranslations(const TranslationManager& table, const std::vector<std::string_view>& texts) {
    std::set<std::string_view> known;
    // The rows are taken by reference because known stores only views: with a copied row they
    // would dangle after each turn of the loop.
    for (const TranslationTable& row : table.translationArray) {
        known.insert(row.CN);
        known.insert(row.EN);
    }
    std::vector<std::string> missing;
    for (std::string_view t : texts)
        if (!known.count(t)) missing.emplace_back(t);
    return missing;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The list holds views, so an added text must live as long, as a string literal does. The first
// two entries are the notices of Sys::NeedMoreGoldOrHandBoom and must match them character for
// character.
const std::vector<std::string_view>& CoreLookedUpTexts() {
    static const std::vector<std::string_view> texts = {"金币不足！", "手雷不足！", SaveNotice::kCannotSave, SaveNotice::kSavedAgain};
    return texts;
}

}  // namespace rh
