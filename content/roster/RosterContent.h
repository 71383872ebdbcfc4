#pragma once
// The hero roster's assets:
//   "UI/UpLvPanel"   the merge board: the battle hero's live model and statistics on top, the
//                    twelve cells, the delete, buy and automatic-merge buttons below, the flying
//                    gift, the drag layer, the lesson-8 panels and the four dialogs (new hero,
//                    upgrade offer, automatic merge, caught gift); run by UpLvPanel;
//   "UI/heroGrid"    one hero tile: level badge and live portrait, run by HeroGrid;
//   "Heros/hero1" .. the hero portraits (sprites), one per hero model;
//   the portrait renderer (AddPortraitRenderer), which a menu scene places once.
//
// The widget paths below are relative to the panel's root object (a panel opened by name is
// called "UpLvPanel(Clone)" under its parent); every button is named after the operation it runs.
#include <string>
#include <vector>

namespace rh {
struct ConfigTables;
class GameObject;
class Transform;
}  // namespace rh

namespace rh::content {

inline constexpr const char* kBoardPanelName = "UpLvPanel(Clone)";
inline constexpr const char* kBoardBuyButton = "content/HeroBorn";
inline constexpr const char* kBoardBuyLevel = "content/HeroBorn/bornLevel";
inline constexpr const char* kBoardBuyPrice = "content/HeroBorn/bornPrice";
inline constexpr const char* kBoardDeleteButton = "content/deletButton";
inline constexpr const char* kBoardAutoButton = "content/AutoPanelOpen";
inline constexpr const char* kBoardAutoText = "content/AutoPanelOpen/autoButtonText";
inline constexpr const char* kBoardAutoBadge = "content/AutoPanelOpen/autoAdShow";
inline constexpr const char* kBoardHeroView = "content/heroCard/heroShow";
inline constexpr const char* kBoardShowNow = "content/heroCard/showNowText";
inline constexpr const char* kBoardGiftButton = "content/FlyButtonClick";
inline constexpr const char* kBoardDragLayer = "content/gridFather";
// Cell i: kBoardCells + "/grid" + i; a tile in it: that + "/heroGrid(Clone)".
inline constexpr const char* kBoardCells = "content/board/girdsControl";
std::string BoardCell(int index);
// The dialogs.
inline constexpr const char* kNewHeroPanel = "newHeroPanel";
inline constexpr const char* kNewHeroClose = "newHeroPanel/card/NewHeroPaneClose";
inline constexpr const char* kNewHeroUnlockLine = "newHeroPanel/card/unlockText";
inline constexpr const char* kOfferPanel = "adThreePanel";
inline constexpr const char* kOfferAccept = "adThreePanel/card/AdThreeLvRequest";
inline constexpr const char* kOfferDecline = "adThreePanel/card/AdThreeCancel";
inline constexpr const char* kAutoPanel = "autoPanel";
inline constexpr const char* kAutoAccept = "autoPanel/card/AutoRequest";
inline constexpr const char* kAutoDecline = "autoPanel/card/AutoCancel";
inline constexpr const char* kGiftPanel = "luckPanel";
inline constexpr const char* kGiftTake = "luckPanel/card/FlyGiftRequest";
inline constexpr const char* kGiftClose = "luckPanel/card/FlyNoGet";
inline constexpr const char* kGiftAmount = "luckPanel/card/getNum";
// Lesson 8.
inline constexpr const char* kLessonPanels[3] = {"teacherPanelSix0", "teacherPanelSix1", "teacherPanelSix2"};
inline constexpr const char* kLessonBuyButton = "teacherPanelSix0/TeacherFishBorn";
inline constexpr const char* kLessonDoneButton = "teacherPanelSix2/TeacherPanelNewHeroClick";

// Registers the templates and portraits above. Call once per engine.
void RegisterRoster();

// The portrait renderer of a menu scene (one per scene, under `parent`, null: a scene root):
// its camera and base render texture, far below the scene's own view.
GameObject* AddPortraitRenderer(Transform* parent = nullptr);

// What the hero table names that the roster's content must have: a model
// ("HeroModel/hero" + (row + 1)) and a portrait ("Heros/" + avatar) for every row; one line per
// problem, naming the table, the row and the field.
std::vector<std::string> CheckRosterContent(const ConfigTables& tables);

}  // namespace rh::content
