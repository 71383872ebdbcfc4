#pragma once
// The tutorial's battle: the scene "teacher" and the training dummy it places.
//   "teacher"             the round field of the first stage's map with the battle camera, the
//                         framework objects, the skills' dispatcher, the hero model (hidden until
//                         the helicopter lets him down) and FightTeacher; over it the interface:
//                         the overheat gauge round the hero, the battle's warning banner (crowd
//                         and boss), the fire joystick, the skill bar, the hint hand over the
//                         joystick and the joystick's mask, the four lesson panels, the three
//                         overheat panels, the skill lesson's overlay and the lesson-won panel,
//                         each button named after its operation
//   "little/enemy_bazi"   a training dummy: a straw sack on a post that springs up out of the
//                         ground, wobbles when hit and never walks (an EnemyMove that bullets do
//                         not push, pooled under "enemy_bazi")
// The boss "little/enemy1003" and the crowd "little/enemy102" are the battle's own templates.
//
// The widget paths below are what a player's finger finds on screen (tests and bots press them).
#include <array>
#include <string>
#include <vector>

#include "game/core/ConfigTables.h"

namespace rh::content {

inline constexpr std::array<const char*, 4> kTeacherPanels = {"Canvas/newTeacherPanel0", "Canvas/newTeacherPanel1",
                                                              "Canvas/newTeacherPanel2", "Canvas/newTeacherPanel3"};
inline constexpr std::array<const char*, 4> kTeacherPanelClose = {
    "Canvas/newTeacherPanel0/card/TeacherPanelClose0", "Canvas/newTeacherPanel1/card/TeacherPanelClose1",
    "Canvas/newTeacherPanel2/card/TeacherPanelClose2", "Canvas/newTeacherPanel3/card/TeacherPanelClose3"};
inline constexpr std::array<const char*, 3> kRedTeacherPanels = {"Canvas/redTeacherObj0", "Canvas/redTeacherObj1",
                                                                 "Canvas/redTeacherObj2"};
inline constexpr const char* kRedTeacherButton = "Canvas/redTeacherObj0/card/RedTeacher";
inline constexpr const char* kRedGunTeacherThreeButton = "Canvas/redTeacherObj2/card/RedGunTeacherThreeClick";
inline constexpr const char* kRedTeacherMask = "Canvas/redTeacherMask";
inline constexpr const char* kSkillTeacher = "Canvas/skillTeacher";
inline constexpr const char* kSkillClickButton = "Canvas/skillTeacher/SkillClick";
inline constexpr const char* kTeacherGameOver = "Canvas/gameOverPanel";
inline constexpr const char* kGameOverPanelButton = "Canvas/gameOverPanel/card/GameOverPanelClick";
inline constexpr const char* kTeacherRewardText = "Canvas/gameOverPanel/card/gameOverText";
inline constexpr const char* kTeacherGauge = "Canvas/gauge/bar";
inline constexpr const char* kTeacherGaugeFill = "Canvas/gauge/bar/fill";
inline constexpr const char* kTeacherGaugeWarn = "Canvas/gauge/bar/warn";
inline constexpr const char* kTeacherHand = "Canvas/redHand";
inline constexpr const char* kTeacherCrowdWarning = "Canvas/enemyWarn/waveWarning";
inline constexpr const char* kTeacherBossWarning = "Canvas/enemyWarn/bossWarning";

// The scene and the dummy. Call once per engine, after the battle's content (the scene uses its
// templates and replaces the placeholder "teacher").
void RegisterTutorial();

// What the tutorial needs of the data: the stage rows whose awards its lessons pay (rows 0, 1
// and 2). One line per problem, naming the file and the field.
std::vector<std::string> CheckTutorialContent(const ConfigTables& tables);

}  // namespace rh::content
