#pragma once
// The battle's interface: the progress bar with its group and boss markers, the gold counter,
// the pause button and panel, the revive offer with its countdown, the wave and boss warnings,
// the double-attack countdown, the lesson 8.5 hint, the fire joystick and the bomb button, the
// skill bar (content/skills) and the container the game-over panel opens in; plus the game-over
// panel "UI/gameOverPanel".
//
// The widget paths below are what a player's finger finds on screen (tests and bots press them).
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"

namespace rh {
class Animator;
class FightManager;
class GameObject;
class Image;
class Transform;
}  // namespace rh

namespace rh::content {

inline constexpr const char* kBattleCanvas = "Canvas";
inline constexpr const char* kPauseButton = "Canvas/pauseButton";
inline constexpr const char* kPausePanel = "Canvas/timeDownPanel";
inline constexpr const char* kContinueButton = "Canvas/timeDownPanel/card/continueButton";
inline constexpr const char* kRestartButton = "Canvas/timeDownPanel/card/restartButton";
inline constexpr const char* kMenuButton = "Canvas/timeDownPanel/card/menuButton";
inline constexpr const char* kRevivePanel = "Canvas/relifePanel";
inline constexpr const char* kReviveButton = "Canvas/relifePanel/card/reviveButton";
inline constexpr const char* kGiveUpButton = "Canvas/relifePanel/card/giveUpButton";
inline constexpr const char* kReviveCountdown = "Canvas/relifePanel/card/timeText";
inline constexpr const char* kJoystick = "Canvas/YaoGan";
inline constexpr const char* kBombButton = "Canvas/bombButton";
inline constexpr const char* kGoldText = "Canvas/gold/goldNumText";
inline constexpr const char* kProgressFill = "Canvas/lvShow/lvBg/lvSliderImage";
inline constexpr const char* kHintCloseButton = "Canvas/teacherEightFive/card/closeButton";
// The game-over panel opens as a copy of its template under "uiParent".
inline constexpr const char* kGameOverPanel = "Canvas/uiParent/gameOverPanel(Clone)";
inline constexpr const char* kResultButton = "Canvas/uiParent/gameOverPanel(Clone)/firstPanel/firstButton";
inline constexpr const char* kCollectButton = "Canvas/uiParent/gameOverPanel(Clone)/secondPanel/collectButton";
inline constexpr const char* kTripleButton = "Canvas/uiParent/gameOverPanel(Clone)/secondPanel/tripleButton";
inline constexpr const char* kLossCollectButton = "Canvas/uiParent/gameOverPanel(Clone)/threePanle/collectButton";
inline constexpr const char* kSkillsButton = "Canvas/uiParent/gameOverPanel(Clone)/threePanle/skillsButton";

// Builds the interface under the battle scene's canvas and wires it to `fight`, which must sit
// on an interface object under the same canvas (the floating notice opens under it).
void BuildBattleUi(Transform* canvas, FightManager& fight);

// The warning banner across the field, "enemyWarn" under `canvas`: the wave warning "waveWarning"
// (its picture in Chinese [0] and English [1], the English one set) and the boss warning
// "bossWarning", both hidden; `anim` plays "bosslaixi" once per warning (2.2 s).
struct WarningBanners {
    Animator* anim;
    GameObject* wave;
    Image* waveImage;
    std::vector<SpriteRef> waveSprites;
    GameObject* boss;
};
WarningBanners BuildWarningBanners(Transform* canvas);

// "UI/gameOverPanel".
void RegisterGameOverPanel();

}  // namespace rh::content
