#pragma once
// The weapons tab's template "UI/weaponPanel" (run by WeaponPanel): the chosen weapon's name,
// quality and level over the menu's 3D view, where the weapon's model turns under the finger;
// below, the weapon slots, the numbers now and at the next level, the description and the
// unlock or upgrade button.
//
// The widget paths below are what a player's finger finds (tests and scripts press them); every
// button is named after the operation it runs.
#include <string>

namespace rh::content {

inline constexpr const char* kWeaponPanel = "Canvas/beginUIParent/weaponPanel(Clone)";
inline constexpr int kWeaponSlots = 6;   // four weapons and two still to come
// Slot `i` (0..5): ".../weaponCard/slots/WeaponButtonClick<i>".
std::string WeaponSlot(int i);
inline constexpr const char* kWeaponUpButton = "Canvas/beginUIParent/weaponPanel(Clone)/weaponCard/WeaponUpLvButton";
inline constexpr const char* kWeaponPrice = "Canvas/beginUIParent/weaponPanel(Clone)/weaponCard/WeaponUpLvButton/price";
inline constexpr const char* kWeaponStage = "Canvas/beginUIParent/weaponPanel(Clone)/weaponCard/WeaponUpLvButton/lvShowText";
inline constexpr const char* kWeaponModel = "Canvas/beginUIParent/weaponPanel(Clone)/weaponModel";
inline constexpr const char* kWeaponLesson = "Canvas/beginUIParent/weaponPanel(Clone)/teacherPanel";
inline constexpr const char* kWeaponLessonButton = "Canvas/beginUIParent/weaponPanel(Clone)/teacherPanel/TeacherButtonClick";

void RegisterWeapons();

}  // namespace rh::content
