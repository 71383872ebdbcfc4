#pragma once
// The skills' assets:
//   the skill bar (BuildSkillBar) along the bottom of a battle's canvas: the energy icon, number
//   and ten cells above a row of five skill buttons, the pointing hand, the cover while the
//   hero is dead; keys 1 to 5 press the buttons as a finger would
//   the dispatcher (AddSkillFightManager) with its aiming marker and the barrage's place
//   "skill/skillRobot"           five robot decoys, ids 0..4, each with its taunt sphere
//   "skill/skillFriend"          two support soldiers with their sensors, guns and poses
//   "skill/skillThreeSoundWave"  the wave: a sphere from radius 1 and its ring
//   "skill/skillFourBoom"        the barrage (it shows nothing itself)
//   "skill/boomShowRange"        a grenade's warning ring (gone after 0.8 s)
//   "skill/skillFiveIce"         the ice field: frost over the battlefield
//   "Skill/energy"               the energy orb with its trail
//   "UI/skillTimeDown"           a skill's countdown label
//   "Skill/robatBoom", "Skill/friendShow", "Skill/friendDiss"   effects that return themselves
// (The barrage's grenade "skill/handboom" is with the other grenades, content/battle/Bullets.h.)
#include <array>

namespace rh {
class FightManager;
class SkillFightPanel;
class Transform;
}  // namespace rh

namespace rh::content {

// The buttons by skill id, each named after what it does.
inline constexpr std::array<const char*, 5> kSkillButtonNames = {"SkillOneRequest", "SkillTwoRequest", "SkillThreeRequest",
                                                                 "SkillFourRequest", "SkillFiveRequest"};
inline constexpr const char* kSkillBar = "Canvas/skillFightPanel";
inline constexpr std::array<const char*, 5> kSkillButtons = {
    "Canvas/skillFightPanel/skillButtons/SkillOneRequest", "Canvas/skillFightPanel/skillButtons/SkillTwoRequest",
    "Canvas/skillFightPanel/skillButtons/SkillThreeRequest", "Canvas/skillFightPanel/skillButtons/SkillFourRequest",
    "Canvas/skillFightPanel/skillButtons/SkillFiveRequest"};
inline constexpr const char* kEnergyText = "Canvas/skillFightPanel/energyBar/energyText";
inline constexpr const char* kSkillMask = "Canvas/skillFightPanel/skillMask";

void RegisterSkills();

// The skill bar under `canvas` (the battle's root canvas, named "Canvas"); its entry animation
// becomes `fight`'s skillAnim when given.
SkillFightPanel* BuildSkillBar(Transform* canvas, FightManager* fight = nullptr);

// The dispatcher "SkillFightManager" in the active scene.
void AddSkillFightManager();

}  // namespace rh::content
