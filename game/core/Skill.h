#pragma once
// The five battle skills, 21 rows per skill (levels 0 to 20) in skill order, so that the row of
// skill `id` at level L is id x 21 + L. Skill ids: 0 robots, 1 support soldiers, 2 sound wave,
// 3 grenade barrage, 4 ice field. Table "Configs/Skills", held in GameDate::skills.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct Skill {
    int32_t id = 0;              // 0..4
    std::string name;            // Chinese
    std::string nameEng;
    int32_t level = 0;           // 0..20
    std::string icon;            // sprite in the skill atlas
    std::string unLock;          // an integer as text: available once Date::maxHeroLv >= unLock - 1
    int32_t avatar = 0;          // not read
    int32_t cost = 0;            // gold to raise the skill from this level to the next
    float coolDown = 0.0f;       // s of button cooldown after use
    float duration = 0.0f;       // s the effect lasts (robots, soldiers, ice field)
    int32_t frequency = 0;       // grenades of the barrage
    float rage = 0.0f;           // energy cost of one use
    float attackRate = 0.0f;     // damage of the skill's hits
    float DownRate = 0.0f;       // slow-down rate of the ice field
    float pushRage = 0.0f;       // push distance of the sound wave
    int32_t RidiculeRage = 0;    // taunt radius of the robots
    int32_t explosionRange = 0;  // explosion radius of the barrage's grenades
    std::string des;             // Chinese description
    std::string desEng;
    int32_t friendBullteNum = 0; // bullets per shot of the support soldiers
};

template <class V>
void VisitFields(Skill& r, V& v) {
    v.Field("id", r.id);
    v.Field("name", r.name);
    v.Field("nameEng", r.nameEng);
    v.Field("level", r.level);
    v.Field("icon", r.icon);
    v.Field("unLock", r.unLock);
    v.Unread("avatar", r.avatar);
    v.Field("cost", r.cost);
    v.Field("coolDown", r.coolDown);
    v.Field("duration", r.duration);
    v.Field("frequency", r.frequency);
    v.Field("rage", r.rage);
    v.Field("attackRate", r.attackRate);
    v.Field("DownRate", r.DownRate);
    v.Field("pushRage", r.pushRage);
    v.Field("RidiculeRage", r.RidiculeRage);
    v.Field("explosionRange", r.explosionRange);
    v.Field("des", r.des);
    v.Field("desEng", r.desEng);
    v.Field("friendBullteNum", r.friendBullteNum);
}

struct Skills {
    static constexpr std::string_view kAssetPath = "Configs/Skills";
    static constexpr std::string_view kArrayField = "skillArray";
    static constexpr int kSkillCount = 5;
    static constexpr int kRowsPerSkill = 21;   // levels 0..20
    using Record = Skill;
    std::vector<Skill> skillArray;
    std::vector<Skill>& rows() { return skillArray; }
    const std::vector<Skill>& rows() const { return skillArray; }

    // The first row with this id and level; null when there is none.
    const Skill* GetSkill(int id, int level) const;
    // The largest level among the rows of this id; 0 when there is none.
    int GetMaxLevel(int id) const;
};

}  // namespace rh
