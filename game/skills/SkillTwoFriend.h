#pragma once
// The support soldiers (skill 1, "skill/skillFriend"): two soldiers beside the hero. Shown, the
// object reads skill 1 and the best hero's row (Date::maxHeroLv); the soldiers teleport in
// (sound 19, "Skill/friendShow" at each) and 0.6 s later stand and fight: each shooter gets the
// skill's damage (attackRate) and bullets per shot (friendBullteNum) and fires every
// Hero::coolDown / 1300 s, and the hero's gun speeds up ("攻速提升"). Their labels count the
// `duration` down; one second before the end they start to teleport out (sound 19,
// "Skill/friendDiss"); at the end they stop and vanish, "技能结束" and "攻速降低" are posted and
// the object returns to the pool.
#include <cstdint>
#include <vector>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/skills/SkillLittleFriend.h"
#include "game/skills/SkillTimeDown.h"

namespace rh {

class SkillTwoFriend : public Component {
public:
    static constexpr float kArrival = 0.6f;        // s from the show to the fight
    static constexpr float kLeaveEarly = 1.0f;     // s before the end the leaving effect starts
    static constexpr float kCoolDownScale = 1300.0f;   // Hero::coolDown (ms) / this = s between shots

    std::vector<Ref<Transform>> friends;                  // the two soldiers (template)
    std::vector<Ref<SkillLittleFriend>> skillLittleFriends;   // their shooters (template)
    float duration = 5.0f;                                // s left
    Ref<SkillTimeDown> skillTimeDown0, skillTimeDown1;    // their labels
    int32_t state = 0;                                    // 0 appearing, 1 fighting, 2 done

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    Co Arrive(float damage, int32_t bullets, float shotTime);
    Co LeaveEarly();
    void Effect(const char* path);
    void End();
};

}  // namespace rh
