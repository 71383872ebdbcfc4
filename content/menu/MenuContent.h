#pragma once
// The interim main menu "beingUI" and tutorial card "teacher", so that a new player can play from
// launch: boot, loading, the tutorial card, the menu, a battle, the game-over screen, the menu.
//
//   "beingUI"  the top bar (power, gold, grenades, shop), the game's title, a card with the
//              furthest unlocked stage (Date::maxLv) and its name, the start button that opens
//              it as the real menu's start button does (flow::OpenStage), and a language
//              button. It loads the record on entering and plays the menu music.
//   "teacher"  a card saying the tutorial comes later; its button goes to the menu through the
//              loading scene and leaves the saved tutorial value as it is, so the real tutorial
//              still runs once it exists.
//
// The widget paths below are what a player's finger finds on screen (tests and bots press them).
namespace rh::content {

inline constexpr const char* kMenuStartButton = "Canvas/startButton";
inline constexpr const char* kMenuLanguageButton = "Canvas/languageButton";
inline constexpr const char* kMenuLanguageText = "Canvas/languageText";
inline constexpr const char* kMenuStageText = "Canvas/stageCard/header/stageText";
inline constexpr const char* kMenuStageName = "Canvas/stageCard/stageName";
inline constexpr const char* kTutorialCard = "Canvas/tutorialCard";
inline constexpr const char* kTutorialOkButton = "Canvas/tutorialCard/okButton";

// Registers both scenes over the placeholders. Call once per engine, after the core and the
// battle content.
void RegisterInterimMenu();

}  // namespace rh::content
