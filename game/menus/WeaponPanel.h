#pragma once
// The weapons panel ("UI/weaponPanel", the weapons tab): four weapon slots and placeholders for
// weapons to come. A weapon is bought for gold (unlock type 1), unlocked by reaching a stage
// (type 3) or free (any other type), raised for gold up to its top level (50, 70, 90, 110 for
// weapons 0 to 3), and equipped by choosing it. The equipped weapon's numbers are copied into
// the record (Date::weaponAttack, weaponCritRate, specialInjury, weaponBorn and chooseWeaponID),
// where the hero's gun reads them: the gun kind in battle is the weapon id + 1.
//
// Stage and free unlocks happen when the panel is next shown after their condition holds. A
// chosen weapon's model is shown by the menu ("枪模更换"), darkened while it is locked; leaving the
// panel shows the equipped weapon's model again.
//
// Bad records: a level list shorter than four entries is padded with zeros (never shortened), a
// level above a weapon's top shows its top row (stored value kept), an equipped id outside 0..3
// chooses and equips the rifle, which is always owned (logged); a slot without a weapon answers
// "敬请期待!".
#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Weapon.h"

namespace rh {

class WeaponPanel : public Component {
public:
    static constexpr int kWeapons = 4;                       // slots 0..3; further slots are placeholders
    static constexpr std::array<const char*, 4> qualityShow = {"B", "A", "S", "SS"};   // by Weapon::color
    static constexpr std::array<int, 4> lvMaxNum = Weapons::kTopLevel;
    static constexpr int kShownLevelCap = 200;               // a slot shows at most "Lv.200"
    static constexpr float kLockedBrightness = 0.3f;         // the locked model's "_Color"
    static constexpr float kLessonStep = 10.0f;              // Date::newHandTeacherNum of the weapon lesson
    static constexpr double kLessonGold = 1000;
    enum UnlockType { BoughtWithGold = 1, ReachedByStage = 3 };

    // ---- panel layout ----
    std::vector<Ref<Transform>> weaponGrids;       // slots: "equip", "lock" ("unlockText", "needText"), "weaponLvText",
                                                   // "qualityText", "choose"; placeholders "qidai"
    std::vector<SpriteRef> weaponBgSprites;        // slot backgrounds, by slot
    std::vector<Ref<Text>> weaponInforText;        // quality letter, level, description, name
    std::vector<Ref<Text>> unLockButtonText;       // the button's caption and price
    Ref<GameObject> goldButtonImage;               // the button's gold icon
    Ref<Text> lvShowText;                          // the stage a weapon needs
    std::vector<Ref<Animator>> upLvWeaponAnim;     // two, state "move" on an upgrade
    std::vector<Ref<Text>> nowShowTexts;           // attack and crit rate now ...
    std::vector<Ref<Text>> nextShowTexts;          // ... and at the next level
    Ref<GameObject> teacherPanel;                  // the lesson's pointer
    std::vector<MaterialRef> weaponMaterials;      // one per weapon model

    void Start() override;                         // the lesson
    void OnEnable() override;                      // InforRead
    void OnDisable() override;                     // the equipped weapon's model again

    // ---- bound to the panel's buttons (each plays the click sound) ----
    void WeaponButtonClick(int id);
    void WeaponUpLvButton();
    void WeaponModelRoundDown();
    void WeaponModelRoundUp();
    void TeacherButtonClick();

    void InforRead();
    void WeaponEquip();
    int requestedWeapon() const { return requestWeaponID; }

    // "Lv." + level for a slot, at most Lv.200; empty below level 1.
    static std::string SlotLevelText(int level);
    // The level whose row shows for `level` of weapon `id`: 0 .. its top.
    static int ShownLevel(int id, int level);

private:
    void Select(int id);
    int LevelOf(int id) const;                     // 0 for an id without a stored level
    void SetLevel(int id, int level);
    void ShowNumbers(const Weapon& now, const Weapon& next);
    void SetBrightness(int id, float b);
    void ShowSlotLevel(int id);
    Transform* Slot(int id) const;                 // null for an id without a slot

    int requestWeaponID = 0;                       // the chosen weapon
    int shownModel_ = -1;                          // the weapon whose model the menu shows
};

}  // namespace rh
