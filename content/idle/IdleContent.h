#pragma once
// The idle mode's assets:
//   "UI/hangUpPanel"   the idle tab's panel: the window on the fight over the land of the furthest
//                      stage, the time accrued and the chest's state, the rates, the squad's four
//                      portraits and its button, the collect button; the squad dialog (twelve
//                      tiles, confirm), the collect dialog (time, gold, second award, collect,
//                      double) and the lesson's five pointers. Run by HangUpPanel.
//   the idle fight     built into the menu scene by AddIdleFight: the reward chest at the world
//                      origin (closed, half open, open), four hero spots around it with their
//                      trigger volumes, the ring the zombies come from, and the camera that draws
//                      it all into the panel's window. Run by HangUpFightControl.
//
// The widget paths below are what a player's finger finds on screen (the panel opens in the
// menu's container; the squad dialog moves over the whole menu when the panel first runs).
#include <string>

namespace rh {
class GameObject;
class Transform;
}  // namespace rh

namespace rh::content {

// ---- the panel ----
inline constexpr const char* kIdlePanel = "Canvas/beginUIParent/hangUpPanel(Clone)";
inline constexpr const char* kIdleSquadButton = "Canvas/beginUIParent/hangUpPanel(Clone)/card/TeamButtonClick";
inline constexpr const char* kIdleSquadText = "Canvas/beginUIParent/hangUpPanel(Clone)/card/TeamButtonClick/upHeroNumText";
inline constexpr const char* kIdleCollectButton = "Canvas/beginUIParent/hangUpPanel(Clone)/card/AwardPanelOpen";
inline constexpr const char* kIdleCanGet = "Canvas/beginUIParent/hangUpPanel(Clone)/card/AwardPanelOpen/canGet";
inline constexpr const char* kIdleGoldRate = "Canvas/beginUIParent/hangUpPanel(Clone)/card/rates/goldRate/showAwardText0";
inline constexpr const char* kIdleSecondRate = "Canvas/beginUIParent/hangUpPanel(Clone)/card/rates/secondRate/showAwardText1";
inline constexpr const char* kIdleTime = "Canvas/beginUIParent/hangUpPanel(Clone)/window/clock/showAwardText2";
inline constexpr const char* kIdleWindow = "Canvas/beginUIParent/hangUpPanel(Clone)/window/fight";
// The squad's portrait `i` (0..3); a picture without a hero is named "heroRawImageZ" and hidden,
// one with a hero is named after the hero's level.
std::string IdlePortraitSlot(int i);
// The collect dialog.
inline constexpr const char* kIdleAwardPanel = "Canvas/beginUIParent/hangUpPanel(Clone)/awardPanel";
inline constexpr const char* kIdleAwardTime = "Canvas/beginUIParent/hangUpPanel(Clone)/awardPanel/card/awardPanelText0";
inline constexpr const char* kIdleAwardGold = "Canvas/beginUIParent/hangUpPanel(Clone)/awardPanel/card/gold/awardPanelText1";
inline constexpr const char* kIdleAwardSecond = "Canvas/beginUIParent/hangUpPanel(Clone)/awardPanel/card/second/awardPanelText2";
inline constexpr const char* kIdleAwardGet = "Canvas/beginUIParent/hangUpPanel(Clone)/awardPanel/card/AwardGet";
inline constexpr const char* kIdleAwardDouble = "Canvas/beginUIParent/hangUpPanel(Clone)/awardPanel/card/AwardDoubleRequest";
// The squad dialog, over the whole menu.
inline constexpr const char* kIdleTeamPanel = "Canvas/teamPanel";
inline constexpr const char* kIdleTeamConfirm = "Canvas/teamPanel/card/TeamConfirem";
// The tile button `i` (0..11) of the squad dialog, and the marker on it.
std::string IdleTile(int i);
std::string IdleTileMarker(int i);
// The lesson's pointers: [0] at the squad button, [1] at the first tile, [2] at the confirm
// button, [3] at the collect button, [4] the lesson's collect button over the collect dialog.
std::string IdleLessonPointer(int i);
inline constexpr const char* kIdleLessonButton = "Canvas/beginUIParent/hangUpPanel(Clone)/awardPanel/teacherMask4/TeatcherAwardButton";

// ---- the fight ----
inline constexpr const char* kIdleFight = "hangUpFight";                 // the root, a scene root of the menu
inline constexpr const char* kIdleFightView = "hangUpFight/show";        // shown while the panel shows a squad
// Chest `i`: 0 closed, 1 half open, 2 open.
std::string IdleChest(int i);
// Hero spot `i` (0..3), the anchor the hero model stands on.
std::string IdleSpot(int i);

// Registers the panel and the pictures the idle mode shows. Call once per engine.
void RegisterIdle();
// Builds the idle fight into the scene being built; `menuView` (the menu's own 3D view, kept
// well away from the fight) is hidden while the fight's view is shown, so that its hero's gun,
// which fires whenever an idle hero does, stays silent.
GameObject* AddIdleFight(Transform* menuView);

}  // namespace rh::content
