#pragma once
// The battle's presentation and the main menu's top bar:
//   the battle camera (MakeBattleCamera): fly-in, shakes, the boss's scene effect, viewport jitter
//   "UI/headShow"      the overheat sign over the hero's head (world space, at the origin)
//   "UI/redGunShow"    the overheat gauge: an arc over the hero that fills as the gun heats
//   "little/boxCoinFly" the reward box of the menu's background fight, and its burst
//                      "Skill/energy_baozha"
//   the top bar (MakeTopBar) and the reward bursts that fly to it (AddCoinFly)
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace rh {
class CoinFly;
class GameObject;
class HeadInfor;
class Image;
class Transform;
}  // namespace rh

namespace rh::content {

// Registers the templates above. Call once per engine.
void RegisterBattlePresentation();

// The battle camera at the fly-in's start, tagged "MainCamera", looking at the hero's place:
// FightCamera (fly-in, fit, shakes), ScreenShake (missile jitter) and the child
// "boss技能—场景" with the boss's green scene effect. `fieldOfView` is the vertical view of a
// 9:16 screen (narrower screens widen it): at 44 degrees the spawn ring (radius 13) just fills
// the width, so fighters read at phone size while the field's rim runs off the sides.
inline constexpr float kBattleFieldOfView = 44.0f;
GameObject* MakeBattleCamera(const Color& sky, float fieldOfView = kBattleFieldOfView, Transform* parent = nullptr);

// The overheat gauge's look: an arc round the hero's middle (from the screen centre) that fills
// over 0.33..0.65 of its circle (RedGunShow::FillFor), and the warning at full heat (a glow, the
// sign and "过热"). Built under `parent`, a widget covering the screen; bar and warning hidden.
struct OverheatGauge {
    GameObject* bar;
    Image* fill;
    GameObject* warn;
};
OverheatGauge BuildOverheatGauge(Transform* parent);

// The top bar across the top of `canvas` (a root canvas): power figure, gold and grenades with
// their icons, and the shop button. The widget paths are kTopBar* below, relative to the canvas.
HeadInfor* MakeTopBar(Transform* canvas);
inline constexpr const char* kTopBarName = "headInfor";
inline constexpr const char* kTopBarShopButton = "headInfor/shopButton";
inline constexpr const char* kTopBarGoldText = "headInfor/gold/goldNumText";
inline constexpr const char* kTopBarFightText = "headInfor/fight/fightNumText";
inline constexpr const char* kTopBarHandBoomText = "headInfor/handBoom/handBoomNumText";

// Adds a CoinFly to `host` whose bursts fly to `destinations` (by kind: power figure, coin,
// grenade; a missing one lets that kind's icons land where they burst). The scene needs its
// root canvas named "Canvas".
CoinFly* AddCoinFly(GameObject* host, const std::vector<Transform*>& destinations);
// The same, aimed at the top bar's icons.
CoinFly* AddCoinFly(GameObject* host, HeadInfor& topBar);

}  // namespace rh::content
