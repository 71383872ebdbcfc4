#pragma once
// The main menu's assets:
//   "beingUI"            the menu scene: the 3D view (backdrop, the hero on his stand, the
//                        weapon beside him, the outline camera), the top bar, the home view
//                        (chapter picture and stage numbers, start button, stage-map and settings
//                        buttons, the double-attack bonus), the panel container, the five tabs,
//                        the lesson pointers, the double-attack dialog, the settings dialog and
//                        the developer field; all run by BeginUI.
//   "UI/StageChoosePanel" the stage map: one chapter page per ten rows of the stage table.
//
// The widget paths below are what a player's finger finds on screen (tests and scripts press
// them); every button is named after the operation it runs.
#include <string>

namespace rh::content {

// ---- the menu scene ----
inline constexpr const char* kMenuNode = "Canvas/BeginUI";                       // notices and panels open under it
inline constexpr const char* kMenuContainer = "Canvas/beginUIParent";            // the tab panels' container
inline constexpr const char* kMenuStartButton = "Canvas/home/BeginButtonClick";
inline constexpr const char* kMenuStageButton = "Canvas/home/stageCard/StagePanelClick";
inline constexpr const char* kMenuSettingsButton = "Canvas/home/SetPanelClick";
inline constexpr const char* kMenuStageNumbers[3] = {"Canvas/home/stageCard/lvText0/text", "Canvas/home/stageCard/lvText1/text",
                                                     "Canvas/home/stageCard/lvText2/text"};
inline constexpr const char* kMenuMapImage = "Canvas/home/stageCard/mapImage";
inline constexpr const char* kMenuHeroDrag = "Canvas/home/heroRound";           // down/up turn the hero
inline constexpr const char* kMenuGunDrag = "Canvas/home/gunRound";             // down/up turn the weapon
inline constexpr const char* kMenuDoubleButton = "Canvas/home/DoublePanelOPen";
inline constexpr const char* kMenuDoubleLabels[2] = {"Canvas/home/DoublePanelOPen/doubleTextShow0",
                                                     "Canvas/home/DoublePanelOPen/doubleTextShow1"};
inline constexpr const char* kMenuDoubleTime = "Canvas/home/DoublePanelOPen/doubleTextShow1/time";
// The five tabs, by BeginUI's tab index.
inline constexpr const char* kMenuTabs[5] = {"Canvas/tabBar/SkillButtonClick", "Canvas/tabBar/UpLvButtonClick",
                                             "Canvas/tabBar/FightButtonClick", "Canvas/tabBar/EquipPanelClick",
                                             "Canvas/tabBar/HangUpPanelClick"};
inline constexpr const char* kMenuWeaponsLock = "Canvas/tabBar/EquipPanelClick/lock";
inline constexpr const char* kMenuIdleLock = "Canvas/tabBar/HangUpPanelClick/lock";
inline constexpr const char* kMenuIdleRedPoint = "Canvas/tabBar/HangUpPanelClick/redPoint";
// The double-attack dialog.
inline constexpr const char* kDoublePanel = "Canvas/doubleAttackPanel";
inline constexpr const char* kDoubleRequestButton = "Canvas/doubleAttackPanel/card/DoubleAttackRequest";
inline constexpr const char* kDoubleCloseButton = "Canvas/doubleAttackPanel/card/DoublePanelClose";
inline constexpr const char* kDoubleBarTime = "Canvas/doubleAttackPanel/card/bar/time";
inline constexpr const char* kDoubleBarFill = "Canvas/doubleAttackPanel/card/bar/doubleAttackSlider";
// The settings dialog.
inline constexpr const char* kSetPanel = "Canvas/setPanel";
inline constexpr const char* kSetChineseButton = "Canvas/setPanel/card/CNButtonClick";
inline constexpr const char* kSetEnglishButton = "Canvas/setPanel/card/EngButtonClick";
inline constexpr const char* kSetMusicButton = "Canvas/setPanel/card/MusicButtonClick";
inline constexpr const char* kSetSoundButton = "Canvas/setPanel/card/SEButtonClick";
inline constexpr const char* kSetCloseButton = "Canvas/setPanel/card/CloseButton";
inline constexpr const char* kSetMarks[4] = {"Canvas/setPanel/card/CNButtonClick/cnDuiHao", "Canvas/setPanel/card/EngButtonClick/engDuiHao",
                                             "Canvas/setPanel/card/MusicButtonClick/musicDuiHao",
                                             "Canvas/setPanel/card/SEButtonClick/seDuiHao"};
inline constexpr const char* kSetMusicVolume = "Canvas/setPanel/card/MusicVolumeSlider";    // 0..10, tenths
inline constexpr const char* kSetSoundVolume = "Canvas/setPanel/card/SoundVolumeSlider";
// By ColourVision; each holds its tick "visionDuiHao".
inline constexpr const char* kSetVisionButtons[4] = {"Canvas/setPanel/card/VisionOffClick", "Canvas/setPanel/card/ProtanopiaClick",
                                                     "Canvas/setPanel/card/DeuteranopiaClick", "Canvas/setPanel/card/TritanopiaClick"};
// By TextSize; each holds its tick "textSizeDuiHao".
inline constexpr const char* kSetTextSizeButtons[2] = {"Canvas/setPanel/card/TextNormalClick", "Canvas/setPanel/card/TextLargeClick"};
inline constexpr const char* kSetShakeButton = "Canvas/setPanel/card/ShakeButtonClick";     // holds "shakeDuiHao" while off
inline constexpr const char* kSetJitterButton = "Canvas/setPanel/card/JitterButtonClick";   // holds "jitterDuiHao" while off
// The lesson pointers and their buttons.
inline constexpr const char* kTeacherSevenButton = "Canvas/teacherPanelSeven/TeacherSevenButtonClick";
inline constexpr const char* kTeacherSixButton = "Canvas/teacherPanelSix/TeacherSixButtonClick";
inline constexpr const char* kTeacherNineButton = "Canvas/teacherPanelNines0/TeacherNineButtonClick";
inline constexpr const char* kTeacherTenButton = "Canvas/teacherPanelTens/TeachertenButtonClick";
inline constexpr const char* kTeacherEights[2] = {"Canvas/teacherPanelEights0", "Canvas/teacherPanelEights1"};
inline constexpr const char* kTeacherMask = "Canvas/teacherMask";
// The developer field: shown on the desktop only with its flag, always in the simulator.
inline constexpr const char* kHeroLevelField = "Canvas/developer/inputField";
inline constexpr const char* kHeroLevelButton = "Canvas/developer/ChangeHeroLv";

// ---- the stage map, as it opens under the menu node ----
inline constexpr const char* kStageMap = "Canvas/BeginUI/StageChoosePanel(Clone)";
inline constexpr const char* kStageMapClose = "Canvas/BeginUI/StageChoosePanel(Clone)/PanelClose";
inline constexpr const char* kStageDialog = "Canvas/BeginUI/StageChoosePanel(Clone)/beginChallegePanel";
inline constexpr const char* kStageDialogText = "Canvas/BeginUI/StageChoosePanel(Clone)/beginChallegePanel/card/challegePanelText";
inline constexpr const char* kStageConfirm = "Canvas/BeginUI/StageChoosePanel(Clone)/beginChallegePanel/card/SureBeginChallenge";
inline constexpr const char* kStageCancel = "Canvas/BeginUI/StageChoosePanel(Clone)/beginChallegePanel/card/CancleChallenge";
inline constexpr const char* kStageTeacherButton = "Canvas/BeginUI/StageChoosePanel(Clone)/beginChallegePanel/card/teacherPanel1/TeacherButton";
inline constexpr const char* kStageMapPages = "Canvas/BeginUI/StageChoosePanel(Clone)/view/content";
// The button of stage node `s` (0-based): ".../bigStage<page>/smallStage<k>/bigbg" for an even
// place on its page, ".../smallStagefan<k>/bigbg" for an odd one.
std::string StageNodeButton(int s);

// The sign-in panel's close (the placeholder's, until the sign-in lands).
inline constexpr const char* kSignClaimButton = "Canvas/BeginUI/signPanel(Clone)/card/commonButton";

// Registers everything above. Call once per engine, after the core and the battle content.
void RegisterMenu();

// Whether the menu shows the developer field (the hero level, 1-based). Off by default; the
// desktop turns it on with its flag, the simulator always.
void ShowDeveloperField(bool on);
bool DeveloperFieldShown();

}  // namespace rh::content
