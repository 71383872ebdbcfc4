#pragma once
// The five skills' scene objects, one row each (the row's index is the skill id and the button
// index of the skill bar): the pool key the object is taken and returned under, its template, and
// where the dispatcher places it. Every skill object is pooled under the shared effect parent; it
// posts "技能结束" with its id once per use and returns itself under its key.
#include <array>
#include <string_view>

#include "engine/math/Vector.h"

namespace rh {

struct SkillObject {
    int id;
    std::string_view key;    // pool key
    std::string_view path;   // template
    Vector3 place;           // world position it is put at (unless atBoomPos)
    bool atBoomPos;          // put at the dispatcher's boomPos, with the dispatcher's rotation
};

inline constexpr int kSkillRobots = 0;
inline constexpr int kSkillSoldiers = 1;
inline constexpr int kSkillSoundWave = 2;
inline constexpr int kSkillBarrage = 3;
inline constexpr int kSkillIce = 4;

// The robot group's root sits 1.8 below the ground; its robots stand on the ground.
inline constexpr std::array<SkillObject, 5> kSkillObjects{{
    {kSkillRobots, "robot", "skill/skillRobot", {0.0f, -1.8f, 0.0f}, false},
    {kSkillSoldiers, "skillFriend", "skill/skillFriend", {}, false},
    {kSkillSoundWave, "skillThreeSoundWave", "skill/skillThreeSoundWave", {}, false},
    {kSkillBarrage, "skillFourBoom", "skill/skillFourBoom", {}, true},
    {kSkillIce, "skillFiveIce", "skill/skillFiveIce", {}, false},
}};

// The row of skill `id`; null for an id that is no skill.
constexpr const SkillObject* FindSkillObject(int id) {
    return id >= 0 && id < static_cast<int>(kSkillObjects.size()) ? &kSkillObjects[static_cast<size_t>(id)] : nullptr;
}

}  // namespace rh
