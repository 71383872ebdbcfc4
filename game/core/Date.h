#pragma once
// The player's main record, kept as one JSON object under the preference key
// "playGameDatekeepStr". Fields are in declaration order, which is also the order of the JSON
// members; each starts with the value a new record has.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct Date {
    int32_t getRewardDay = 0;                 // not read
    std::string name = "菜鸟";                 // player name; not read
    int32_t chooseHeadImageNum = 0;           // not read
    double goldNum = 100;                     // gold; changed only through GameDate::DateNumChange(0, ...)
    double diamondNum = 10;                   // not read
    int32_t nowLv = 0;                        // stage index being (or last) played
    int32_t maxLv = 0;                        // furthest unlocked stage index
    int32_t nowScore = 0;                     // changed only through DateNumChange(1, ...)
    int32_t maxScore = 0;                     // not read
    int32_t nowGoldNum = 0;                   // reset to 0 at every load; not read
    int32_t lifeNum = 0;                      // not read
    int32_t chooseHeroLvNum = 0;              // hero level index used in battle
    int32_t maxHeroLv = 0;                    // best hero level index ever merged
    int32_t fightNum = 0;                     // combat-power figure of the top bar
    int32_t airSupNum = 0;                    // not read
    int32_t language = 2;                     // 1 Chinese, 2 English
    int32_t music = 1;                        // background music: 1 on, 0 off
    int32_t se = 1;                           // sound effects: 1 on, 0 off (2 while a battle prepares)
    int32_t handboomNum = 1;                  // grenades owned
    float newHandTeacherNum = 1;              // tutorial: 1..5 battle, 6..10 menu lessons, 0 finished
    std::string UUID;                         // player identity, made at first run
    std::map<int32_t, int32_t> skillLevels;   // level by skill id; a missing key is level 0
    std::vector<int32_t> hangUpHeroList;      // hero level indexes of the idle squad
    std::string hangUpGetAwardTime;           // date-time text of the last idle-reward collection
    int64_t timeSpan = 0;                     // Unix seconds (UTC) of the first run
    int32_t watchAdCount = 0;                 // rewarded advertisements watched
    float ADRevenue = 0;                      // advertisement revenue summed
    int32_t playerTime = 0;                   // seconds of play counted for analytics
    std::vector<int32_t> weaponLevels;        // level by weapon id, 0 = locked
    int32_t chooseWeaponID = 0;               // equipped weapon; the battle gun kind is this + 1
    float weaponAttack = 0;                   // equipped weapon's attack
    float weaponCritRate = 0;                 // equipped weapon's critRate
    float specialInjury = 0;                  // equipped weapon's specialInjury
    float weaponBorn = 0.2f;                  // equipped weapon's attackInter: s between shots
    int32_t insAdNum = 0;                     // read by the interstitial rule; never changed
};

template <class D, class V>
void VisitFields(D& d, V& v) {
    v.Field("getRewardDay", d.getRewardDay);
    v.Field("name", d.name);
    v.Field("chooseHeadImageNum", d.chooseHeadImageNum);
    v.Field("goldNum", d.goldNum);
    v.Field("diamondNum", d.diamondNum);
    v.Field("nowLv", d.nowLv);
    v.Field("maxLv", d.maxLv);
    v.Field("nowScore", d.nowScore);
    v.Field("maxScore", d.maxScore);
    v.Field("nowGoldNum", d.nowGoldNum);
    v.Field("lifeNum", d.lifeNum);
    v.Field("chooseHeroLvNum", d.chooseHeroLvNum);
    v.Field("maxHeroLv", d.maxHeroLv);
    v.Field("fightNum", d.fightNum);
    v.Field("airSupNum", d.airSupNum);
    v.Field("language", d.language);
    v.Field("music", d.music);
    v.Field("se", d.se);
    v.Field("handboomNum", d.handboomNum);
    v.Field("newHandTeacherNum", d.newHandTeacherNum);
    v.Field("UUID", d.UUID);
    v.Field("skillLevels", d.skillLevels);
    v.Field("hangUpHeroList", d.hangUpHeroList);
    v.Field("hangUpGetAwardTime", d.hangUpGetAwardTime);
    v.Field("timeSpan", d.timeSpan);
    v.Field("watchAdCount", d.watchAdCount);
    v.Field("ADRevenue", d.ADRevenue);
    v.Field("playerTime", d.playerTime);
    v.Field("weaponLevels", d.weaponLevels);
    v.Field("chooseWeaponID", d.chooseWeaponID);
    v.Field("weaponAttack", d.weaponAttack);
    v.Field("weaponCritRate", d.weaponCritRate);
    v.Field("specialInjury", d.specialInjury);
    v.Field("weaponBorn", d.weaponBorn);
    v.Field("insAdNum", d.insAdNum);
}

// The record as JSON text: every member, in field order.
std::string DateToJson(const Date& date);

// The outcome of reading a stored record.
struct DateReadResult {
    enum class Status { Read, NotARecord };
    Status status = Status::Read;
    Date date;                            // NotARecord: a new record
    std::vector<std::string> problems;    // members that kept their start value, and why
    std::vector<std::string> clamped;     // members brought into the range the game can use
};
// Reads the text of a stored record. Text the JSON reader fails on (bad syntax, a number beyond a
// double such as 1e999) or that is not a JSON object is NotARecord. Members that are missing keep
// the start values of a new record silently; a member whose value has the wrong type keeps its
// start value and is listed in `problems`; unknown members are ignored. Then every member the game
// computes with is clamped as ClampForUse says, each clamp listed in `clamped`.
DateReadResult DateFromJson(std::string_view text);

// Brings the members that reach integer arithmetic into the range their use can hold, and appends
// one line per member it changed: indexes and levels within +-kMaxIndex (adding to them or scaling
// them cannot overflow; a use that needs a table row picks the nearest one itself), the weapon's
// damage figures within 0..kMaxDamage (negative damage would heal), gold within +-kMaxGold, the
// first-run time within years 1970..9999.
void ClampForUse(Date& date, std::vector<std::string>& clamped);
inline constexpr int32_t kMaxIndex = 1 << 20;        // far beyond any table, small enough to add and scale
inline constexpr float kMaxDamage = 1e8f;            // x12 (double, triple and critical damage) stays in int32
inline constexpr double kMaxGold = 1e300;            // stays finite when added to; JSON has no infinity

}  // namespace rh
