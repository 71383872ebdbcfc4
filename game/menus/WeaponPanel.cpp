/*
 * Shows the weapons with their levels, and lets the player select, unlock, upgrade and equip them.
 * Each showing runs InforRead, which repairs the record, draws the slots and passes the equipped
 * weapon to Select. Select is the hub: it draws the details, posts the model to display and ends
 * in WeaponEquip, which takes effect only for an owned weapon. requestWeaponID is the selection
 * and chooseWeaponID in the record is the equipped weapon; they differ while a locked weapon is
 * being looked at. A purchase changes the level, pays, then calls Select again so that everything
 * follows the new level.
 */
#include "game/menus/WeaponPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/battle/BattleFx.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/menus/PanelParts.h"

namespace rh {

using menus::At;
using menus::SetText;
using menus::Show;

namespace {

constexpr size_t kFirstListLength = 5;   // the level list a first showing makes: [1, 0, 0, 0, 0]

const Weapon& Row(int id, int level) { return Sys::Instance().ReturnWeaponInfor(id, level); }

// A colour outside the table gives an empty text.
const char* Quality(int color) {
    return color >= 0 && static_cast<size_t>(color) < WeaponPanel::qualityShow.size() ? WeaponPanel::qualityShow[static_cast<size_t>(color)] : "";
}

void PostModel(int id) {
    auto m = std::make_shared<s_message>();
    m->m_type = msg::kGunModelChange;
    m->m_int = id;
    cmessage_center::Post(m);
}

// Copies the equipped weapon's numbers into the record, where the gun reads them.
void CopyNumbers(Date& date, const Weapon& row) {
    // These are copies: a level change reaches them only when this runs again, which Select brings
    // about through WeaponEquip.
    date.weaponAttack = static_cast<float>(row.attack);
    date.weaponCritRate = row.critRate;
    date.specialInjury = row.specialInjury;
    date.weaponBorn = row.attackInter;
}

}  // namespace

std::string WeaponPanel::SlotLevelText(int level) {
    // The cap applies to the label alone; the stored level is untouched. A locked weapon's label
    // is empty.
    return level < 1 ? std::string() : "Lv." + std::to_string(std::min(level, kShownLevelCap));
}

int WeaponPanel::ShownLevel(int id, int level) {
    // An unknown id has top 0, so its level clamps to 0. The clamp also lets callers ask for level
    // + 1 at the top level and get the top level back.
    const int top = id >= 0 && id < kWeapons ? lvMaxNum[static_cast<size_t>(id)] : 0;
    return std::clamp(level, 0, top);
}

// ---- lifecycle ----

void WeaponPanel::Start() {
    if (GameDate::Instance().date.newHandTeacherNum == kLessonStep) Show(teacherPanel.get(), true);
}

void WeaponPanel::OnEnable() { InforRead(); }

void WeaponPanel::OnDisable() {
    const int equipped = GameDate::Instance().date.chooseWeaponID;
    // After a look at locked weapon 3 with weapon 1 equipped, the model on display is 3; closing
    // the panel posts 1 to bring the equipped one back. -1 then stands for no model shown.
    if (shownModel_ != equipped) PostModel(equipped);
    shownModel_ = -1;
}

// ---- the record ----

int WeaponPanel::LevelOf(int id) const {
    const std::vector<int32_t>& levels = GameDate::Instance().date.weaponLevels;
    // An id past the end of the saved list reads as level 0, that is, locked.
    return id >= 0 && static_cast<size_t>(id) < levels.size() ? levels[static_cast<size_t>(id)] : 0;
}

void WeaponPanel::SetLevel(int id, int level) {
    std::vector<int32_t>& levels = GameDate::Instance().date.weaponLevels;
    if (id < 0) return;
    // Grows the list with locked entries: writing id 6 into a list of 5 makes 7 entries, with
    // index 5 at 0. Saving is left to the caller.
    if (static_cast<size_t>(id) >= levels.size()) levels.resize(static_cast<size_t>(id) + 1, 0);
    levels[static_cast<size_t>(id)] = level;
}

// ---- showing ----

void WeaponPanel::InforRead() {
    GameDate& game = GameDate::Instance();
    Date& date = game.date;
    // 1. A first showing owns weapon 0 at level 1; a shorter list is padded, never shortened.
    if (date.weaponLevels.empty()) {
        date.weaponLevels = {1, 0, 0, 0, 0};
        const Weapon& first = Row(0, 1);
        date.weaponAttack = static_cast<float>(first.attack);
        date.weaponCritRate = first.critRate;
        date.specialInjury = first.specialInjury;
        game.SaveInfor();
    } else if (date.weaponLevels.size() < static_cast<size_t>(kWeapons)) {
        Log::Warning("saved record: weaponLevels holds {} entries for {} weapons; padded with zeros (locked)", date.weaponLevels.size(),
                     kWeapons);
        date.weaponLevels.resize(kFirstListLength, 0);
        game.SaveInfor();
    }
    // An equipped id that is no weapon chooses the rifle, which is always owned (and equips it).
    const bool weapon = date.chooseWeaponID >= 0 && date.chooseWeaponID < kWeapons;
    if (!weapon)
        Log::Warning("saved record: chooseWeaponID {} is not a weapon (0..{}); the weapons panel chooses weapon 0", date.chooseWeaponID,
                     kWeapons - 1);
    // 2. The weapon slots.
    for (int i = 0; i < kWeapons; ++i) {
        // The slot may be null when the layout has fewer grids; the part lookups then return null
        // and the writes below are skipped.
        Transform* slot = Slot(i);
        Show(menus::PartObject(slot, "equip"), i == date.chooseWeaponID);
        if (i < static_cast<int>(weaponBgSprites.size()))
            if (Image* bg = slot ? slot->gameObject()->GetComponent<Image>() : nullptr) bg->sprite = weaponBgSprites[static_cast<size_t>(i)];
        GameObject* lock = menus::PartObject(slot, "lock");
        Text* unlockText = menus::Part<Text>(slot, "lock/unlockText");
        Text* needText = menus::Part<Text>(slot, "lock/needText");
        if (LevelOf(i) > 0) {
            Show(lock, false);
        } else {
            Show(lock, true);
            // A locked weapon's unlock condition is read from its level 0 row here, while Select
            // and the button read it from level 1.
            const Weapon& locked = Row(i, 0);
            // With unlockNum 12, a maxLv of 11 is still short and 12 is enough.
            const bool stageShort = locked.unlockType == ReachedByStage && date.maxLv < locked.unlockNum;
            Show(unlockText, stageShort);
            Show(needText, locked.unlockType == BoughtWithGold);
            if (stageShort) {
                SetText(unlockText, date.language == 1 ? locked.unlockText : locked.engUnlock);
            } else if (locked.unlockType == BoughtWithGold) {
                SetText(needText, Sys::Instance().NumToString(static_cast<double>(locked.unlockNum)));
            } else {
                // Reached, or free: it unlocks now.
                SetLevel(i, 1);
                Show(lock, false);
                game.SaveInfor();
            }
        }
        // Read after the automatic unlock above, so a weapon unlocked in this pass already shows
        // "Lv.1".
        SetText(menus::Part<Text>(slot, "weaponLvText"), SlotLevelText(LevelOf(i)));
        SetText(menus::Part<Text>(slot, "qualityText"), Quality(Row(i, 1).color));
    }
    // 3. Placeholders.
    for (size_t i = kWeapons; i < weaponGrids.size(); ++i) Show(menus::PartObject(weaponGrids[i], "qidai"), true);
    // 4. The equipped weapon is the chosen one.
    const int chosen = weapon ? date.chooseWeaponID : 0;
    // This also equips the weapon, and so refreshes the copied numbers in the record on each
    // showing.
    Select(chosen);
    PostModel(chosen);
}

void WeaponPanel::WeaponButtonClick(int id) {
    battle::ClickSound();
    Select(id);
}

void WeaponPanel::Select(int id) {
    if (id < 0 || id >= kWeapons) {
        Sys::Instance().Tips("敬请期待!");
        // requestWeaponID has not changed, so this equips the previous selection again, if it is
        // owned.
        WeaponEquip();
        return;
    }
    GameDate& game = GameDate::Instance();
    const bool chinese = game.date.language == 1;
    // Undoes what a stage-locked weapon selected earlier may have left: no gold icon and a visible
    // stage label.
    Show(goldButtonImage.get(), true);
    Show(lvShowText.get(), false);
    for (size_t i = 0; i < weaponGrids.size(); ++i) Show(menus::PartObject(weaponGrids[i], "choose"), static_cast<int>(i) == id);
    // Must be set before WeaponEquip below, which takes the weapon from here, as the upgrade
    // button does.
    requestWeaponID = id;
    const int level = LevelOf(id);
    float brightness = 1.0f;
    if (level <= 0) {
        // Locked: what level 1 would give, and how to get it.
        const Weapon& first = Row(id, 1);
        SetText(At(unLockButtonText, 0), StrUtil::GetText("解锁"));
        // The two columns compare level 1 with level 2, as if the weapon were already owned.
        ShowNumbers(first, Row(id, 2));
        SetText(At(weaponInforText, 1), "Lv.1");
        SetText(At(weaponInforText, 2), chinese ? first.describe : first.engDescribe);
        SetText(At(weaponInforText, 3), chinese ? first.name : first.engName);
        SetText(At(weaponInforText, 0), Quality(first.color));
        if (first.unlockType == BoughtWithGold) {
            SetText(At(unLockButtonText, 1), Sys::Instance().NumToString(static_cast<double>(first.unlockNum)));
        } else {
            // A weapon not sold for gold has no price: the gold icon gives way to the number of
            // the stage that unlocks it.
            SetText(At(unLockButtonText, 1), "");
            Show(goldButtonImage.get(), false);
            Show(lvShowText.get(), true);
            SetText(lvShowText.get(), StrUtil::GetText("关卡") + std::to_string(first.unlockNum));
        }
        brightness = kLockedBrightness;
    } else {
        SetText(At(unLockButtonText, 0), StrUtil::GetText("升级"));
        game.SaveInfor();
        const int top = lvMaxNum[static_cast<size_t>(id)];
        const Weapon& row = Row(id, ShownLevel(id, level));
        // With a top level of 10, level 9 compares rows 9 and 10; level 10 compares row 10 with
        // itself, and the button reads "MAX" in place of a price.
        const Weapon& next = Row(id, ShownLevel(id, level + 1));
        SetText(At(unLockButtonText, 1), level < top ? Sys::Instance().NumToString(static_cast<double>(row.cost)) : "MAX");
        ShowNumbers(row, next);
        SetText(At(weaponInforText, 1), "Lv." + std::to_string(row.level));
        SetText(At(weaponInforText, 2), chinese ? row.describe : row.engDescribe);
        SetText(At(weaponInforText, 3), chinese ? row.name : row.engName);
        SetText(At(weaponInforText, 0), Quality(row.color));
    }
    // The colour stays on the material, so an owned weapon must be set back to full brightness
    // after its time as a locked one.
    SetBrightness(id, brightness);
    PostModel(id);
    shownModel_ = id;
    // For a locked weapon this returns at once, and the equipped one stays equipped.
    WeaponEquip();
}

void WeaponPanel::ShowNumbers(const Weapon& now, const Weapon& next) {
    auto attack = [](const Weapon& w) { return StrUtil::GetText("攻击力") + ":" + std::to_string(w.attack); };
    // FloatText keeps the rate short: 0.3 prints as "0.3", where std::to_string would give
    // "0.300000".
    auto crit = [](const Weapon& w) { return StrUtil::GetText("暴击率") + ":" + menus::FloatText(w.critRate); };
    SetText(At(nowShowTexts, 0), attack(now));
    SetText(At(nowShowTexts, 1), crit(now));
    SetText(At(nextShowTexts, 0), attack(next));
    SetText(At(nextShowTexts, 1), crit(next));
}

void WeaponPanel::SetBrightness(int id, float b) {
    // Scales red, green and blue alike and keeps alpha at 1, so the model darkens without turning
    // transparent.
    if (id >= 0 && static_cast<size_t>(id) < weaponMaterials.size())
        if (const MaterialRef& m = weaponMaterials[static_cast<size_t>(id)]) m->SetColor("_Color", Color{b, b, b, 1.0f});
}

// ---- equipping, unlocking, upgrading ----

void WeaponPanel::WeaponEquip() {
    const int id = requestWeaponID;
    const int level = LevelOf(id);
    // LevelOf gives 0 for an id outside the list, so the level is safe to read before the id is
    // checked.
    if (level <= 0 || id < 0 || id >= kWeapons) return;
    for (int i = 0; i < kWeapons; ++i) Show(menus::PartObject(Slot(i), "equip"), i == id);
    GameDate& game = GameDate::Instance();
    // A stored level above the weapon's top uses the top row's numbers.
    CopyNumbers(game.date, Row(id, ShownLevel(id, level)));
    game.date.chooseWeaponID = id;
    game.SaveInfor();
}

Transform* WeaponPanel::Slot(int id) const { return At(weaponGrids, id); }

void WeaponPanel::ShowSlotLevel(int id) { SetText(menus::Part<Text>(Slot(id), "weaponLvText"), SlotLevelText(LevelOf(id))); }

// One button with two jobs: it unlocks a weapon at level 0 and upgrades an owned one. All refusals
// return before the level or the gold is touched.
void WeaponPanel::WeaponUpLvButton() {
    battle::ClickSound();
    const int id = requestWeaponID;
    if (id < 0 || id >= kWeapons) return;
    GameDate& game = GameDate::Instance();
    const int level = LevelOf(id);
    if (level <= 0) {
        const Weapon& first = Row(id, 1);
        if (first.unlockType != BoughtWithGold) {
            Sys::Instance().Tips("请先通过关卡！");
            return;
        }
        // Exactly enough gold buys: 500 passes for a price of 500, 499 does not.
        if (game.date.goldNum < static_cast<double>(first.unlockNum)) {
            Sys::Instance().NeedMoreGoldOrHandBoom(transform()->parent(), 1);
            return;
        }
        // The level goes into the same save as the payment.
        SetLevel(id, 1);
        game.DateNumChange(0, 0, -static_cast<double>(first.unlockNum));
        ShowSlotLevel(id);
        // Now that the level is 1, this lights the model, shows the upgrade price and equips the
        // weapon at once.
        Select(id);
        Show(menus::PartObject(Slot(id), "lock"), false);
        return;
    }
    const int top = lvMaxNum[static_cast<size_t>(id)];
    if (level >= top) {
        Sys::Instance().Tips("已满级");
        return;
    }
    // The price stands in the row of the current level: going from 3 to 4 costs what row 3 says.
    const int price = Row(id, ShownLevel(id, level)).cost;
    if (game.date.goldNum < static_cast<double>(price)) {
        Sys::Instance().NeedMoreGoldOrHandBoom(transform()->parent(), 1);
        return;
    }
    // Raised before the payment, as for an unlock, so that one save holds both.
    SetLevel(id, level + 1);
    game.DateNumChange(0, 0, -static_cast<double>(price));
    ShowSlotLevel(id);
    Select(id);   // equips it, with the new level's numbers
    for (const Ref<Animator>& a : upLvWeaponAnim)
        if (a) a->Play("move", -1, 0.0f);
}

void WeaponPanel::WeaponModelRoundDown() { cmessage_center::Post(msg::kWeaponRotateDown); }
void WeaponPanel::WeaponModelRoundUp() { cmessage_center::Post(msg::kWeaponRotateUp); }

void WeaponPanel::TeacherButtonClick() {
    Show(teacherPanel.get(), false);
    GameDate& game = GameDate::Instance();
    game.date.newHandTeacherNum = 0;
    game.SaveInfor();
    cmessage_center::Post(msg::kTeacherNineDone);
    // The gold is added before the button's action runs, because that checks goldNum against the
    // price. The action applies to whichever weapon is selected and can still refuse.
    game.DateNumChange(0, 0, kLessonGold);
    WeaponUpLvButton();
}

}  // namespace rh
