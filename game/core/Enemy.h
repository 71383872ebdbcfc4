#pragma once
// One row per enemy kind that needs data (ids as in EnemyKinds.h); only the rows of bosses and of
// summoned kinds are read, and the row at index 6 supplies the summoning skill's two parameters.
// Table "Configs/Enemys", held in GameDate::enemys.
#include <cstdint>
#include <string_view>
#include <vector>

namespace rh {

struct Enemy {
    int32_t id = 0;                     // enemy kind
    int32_t enemyType = 0;              // not read
    std::vector<int32_t> enemyModel;    // not read
    int32_t moveSpeed = 0;              // movement speed of the boss
    int32_t skillId = 0;                // 0: none; rows only match when it is not 0
    std::vector<int32_t> triggerSkill;  // two percentages of lost hit points that fire the skill
    std::vector<int32_t> skillPara;     // skill parameters (row 6: spawn positions, % of boss hp)
};

template <class V>
void VisitFields(Enemy& r, V& v) {
    v.Field("id", r.id);
    v.Unread("enemyType", r.enemyType);
    v.Unread("enemyModel", r.enemyModel);
    v.Field("moveSpeed", r.moveSpeed);
    v.Field("skillId", r.skillId);
    v.Field("triggerSkill", r.triggerSkill);
    v.Field("skillPara", r.skillPara);
}

struct Enemys {
    static constexpr std::string_view kAssetPath = "Configs/Enemys";
    static constexpr std::string_view kArrayField = "enemyArray";
    static constexpr size_t kSummonRow = 6;   // the row whose skillPara the summoning skill reads
    // Boss skills (Enemy::skillId); any other value does nothing.
    static constexpr int32_t kSkillSpiders = 1;       // calls little spiders around the boss
    static constexpr int32_t kSkillSceneEffect = 2;   // the battle camera's green scene effect
    static constexpr int32_t kSkillMissile = 3;       // a missile at the hero and the partners
    using Record = Enemy;
    std::vector<Enemy> enemyArray;
    std::vector<Enemy>& rows() { return enemyArray; }
    const std::vector<Enemy>& rows() const { return enemyArray; }
};

}  // namespace rh
