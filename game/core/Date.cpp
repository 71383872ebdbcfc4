/*
 * Turns the player's record into JSON text and back, with both directions walking the same
 * VisitFields list, so a member added there is both written and read. Reading parses the text,
 * rejects what is not an object, fills a record that already holds its start values, and clamps it
 * last. Problems and clamps are collected as text lines in the result for the caller to report.
 */
#include "game/core/Date.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/ConfigJson.h"

namespace rh {

std::string DateToJson(const Date& date) {
    // The ordered object keeps members in the order VisitFields hands them over.
    OrderedJson j = OrderedJson::object();
    FieldWriter writer(j);
    VisitFields(date, writer);
    return j.dump();
}

DateReadResult DateFromJson(std::string_view text) {
    DateReadResult result;
    std::string problem;
    std::optional<Json> parsed = ParseJson(text, problem);
    if (!parsed) {
        result.status = DateReadResult::Status::NotARecord;
        result.problems.push_back(std::move(problem));
        return result;
    }
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        result.status = DateReadResult::Status::NotARecord;
        result.problems.push_back(fmt::format("expected a JSON object, found {}", json_field::Describe(doc)));
        return result;
    }
    // The reader appends straight to result.problems, so one bad member does not stop the ones
    // after it.
    FieldReader reader(doc, "Date", result.problems, /*missingIsProblem=*/false);
    VisitFields(result.date, reader);
    // Has to follow the visit, since it checks the values just read.
    ClampForUse(result.date, result.clamped);
    return result;
}

namespace {
// Both bounds are allowed values; a nowLv of 2000000 becomes 1048576 and adds one line.
template <class T>
void Clamp(const char* name, T& value, T lo, T hi, std::vector<std::string>& clamped) {
    if (value >= lo && value <= hi) return;
    // Kept for the message, because value is overwritten next.
    const T was = value;
    value = std::clamp(value, lo, hi);
    clamped.push_back(fmt::format("Date.{}: {} is out of the range {}..{} the game can use; it counts as {}", name, was, lo, hi, value));
}

void ClampList(const char* name, std::vector<int32_t>& values, std::vector<std::string>& clamped) {
    for (size_t i = 0; i < values.size(); ++i)
        Clamp(fmt::format("{}[{}]", name, i).c_str(), values[i], -kMaxIndex, kMaxIndex, clamped);
}
}  // namespace

void ClampForUse(Date& d, std::vector<std::string>& clamped) {
    Clamp("goldNum", d.goldNum, -kMaxGold, kMaxGold, clamped);
    Clamp("nowLv", d.nowLv, -kMaxIndex, kMaxIndex, clamped);
    Clamp("maxLv", d.maxLv, -kMaxIndex, kMaxIndex, clamped);
    Clamp("chooseHeroLvNum", d.chooseHeroLvNum, -kMaxIndex, kMaxIndex, clamped);
    Clamp("maxHeroLv", d.maxHeroLv, -kMaxIndex, kMaxIndex, clamped);
    Clamp("chooseWeaponID", d.chooseWeaponID, -kMaxIndex, kMaxIndex, clamped);
    // Negative damage would heal an enemy by each hit, until its hit points overflow.
    Clamp("weaponAttack", d.weaponAttack, 0.0f, kMaxDamage, clamped);
    Clamp("specialInjury", d.specialInjury, 0.0f, kMaxDamage, clamped);
    // The braces make both bounds int64_t, so T is deduced the same from all three arguments.
    Clamp("timeSpan", d.timeSpan, int64_t{0}, int64_t{253402300799}, clamped);   // 9999-12-31 23:59:59 UTC
    // Only the level is clamped, in place through the reference; the id key stays as read.
    for (auto& [id, level] : d.skillLevels) Clamp(fmt::format("skillLevels.{}", id).c_str(), level, -kMaxIndex, kMaxIndex, clamped);
    ClampList("hangUpHeroList", d.hangUpHeroList, clamped);
    ClampList("weaponLevels", d.weaponLevels, clamped);
}

}  // namespace rh
