#pragma once
// The run-time state of the game (nothing of it is saved) and the services every scene uses: the
// object pool, the panel cache, notices, the top-up entry, offer amounts, screen-shape
// adjustments, table look-ups and number text.
//
// One per engine (an engine service made on first access of Instance()), so that each test starts
// clean; in the game there is one engine per process.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/co/Co.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "game/core/Equip.h"
#include "game/core/NumStr.h"
#include "game/core/Skill.h"
#include "game/core/Weapon.h"

namespace rh {

class GridLayoutGroup;
class RectTransform;

class Sys {
public:
    std::map<std::string, std::deque<Ref<GameObject>>, std::less<>> recyclePool;   // the object pool, by key
    std::map<std::string, Ref<GameObject>, std::less<>> insPrefbs;                  // panels made by CreatePanel
    std::string moreOneLifeStr = "moreOneLifeString";   // not read
    std::string insAdStr = "insAdString";               // not read
    int32_t sceneNameNum = 2;                           // not read
    std::string sceneName = "beingUI";                  // the scene the loading scene opens next
    bool showModelCanMove = false;                      // not used
    int32_t enemyHp = 1;                                // hit points for the next ordinary enemy
    int32_t bulletDamage = 1;                           // the hero's current bullet damage
    int32_t averangeHp = 1;                             // enemy hit points / enemy count, rounded up
    bool fightIsRun = false;                            // a battle is running
    int32_t deadEnemyNum = 0;                           // enemies killed in this battle
    int32_t totalEnemyNum = 0;                          // enemies of this battle
    int32_t enemyDeadPercent = 0;                       // whole percentage of them killed
    std::string bornEffect = "僵尸爬出土";               // pool key of the enemies' appearing effect
    int32_t endState = 0;                               // 1 lost, 2 won
    std::string showInforStr;                           // text of the next floating notice
    std::string friendModelName = "friend1";            // not read
    int32_t attackType = 1;                             // the hero gun's kind, 1..4
    int32_t needMoreType = 0;                           // top-up asked for: 1 gold, 2 grenades
    int32_t numStrLenth = 0;                            // scratch of NumToString: digits
    int32_t threeNum = 0;                               // scratch of NumToString: digit groups
    std::string lastWord;                               // scratch of NumToString: the suffix
    Numstrs numstrs;                                    // the suffix table, loaded when made
    rh::WaitForSeconds forSeconds{0.1f};                // scratch wait
    float speedRate = 1.0f;                             // enemy speed factor
    Vector3 enegyImagePosition{-9.0f, 2.0f, -25.3f};    // world point energy orbs fly to
    int32_t upHeroNum = 1;                              // heroes in the idle squad
    float hangUpGunTime = 0.2f;                         // s between shots of idle-view heroes
    double getNum = 1;                                  // not read
    int32_t gameTime = 0;                               // not read
    float doubleAttack = 1.0f;                          // damage factor of the double-attack bonus
    float threeAttack = 1.0f;                           // a second damage factor
    bool isEnemy = false;                               // the hero has a target and fires
    int32_t doubleAttackTime = 0;                       // s of double-attack bonus left
    float redGunNum = 0.0f;                             // overheat gauge, 0..100
    bool handMove = false;                              // a merge-board tile is held
    int32_t jumpPanelNum = 0;                           // menu tab to open when the menu starts
    float enemyDistance = 0.0f;                         // distance from the hero to its target

    Sys();
    static Sys& Instance();

    // ---- object pool ----
    // The oldest object recycled under `type` once the queue holds at least two (so one always
    // stays), moved under `father` and still inactive; otherwise a new copy of the template at
    // `strName` under `father`, as active as its template. A pooled object destroyed meanwhile is
    // replaced by a new copy. Null only when the template does not exist (logged).
    GameObject* Get(std::string_view type, std::string_view strName, Transform* father);
    // Hides `ins` and queues it under `name` (the queue is made on first use); it keeps its parent.
    // An object that is already waiting in that queue is not queued twice.
    void Recycle(std::string_view name, GameObject* ins);
    // A new copy of `strName` under `father`, recycled at once under `type` (pre-filling).
    void Reload(std::string_view type, std::string_view strName, Transform* father);
    // Forgets every queue and every cached panel before a scene change. Objects of the ending
    // scene go with it; queued objects that live under the persistent root (the shared parents)
    // would outlive it unreachable, so those are destroyed here.
    void PoolClear();

    // ---- panels ----
    // Shows the panel made from "UI/" + name, made once per pool lifetime. Panels opened in the
    // menu's container "beginUIParent" replace each other (its other children are hidden); panels
    // opened elsewhere stack. Answers the panel (null when the template does not exist).
    GameObject* CreatePanel(std::string_view name, Transform* father);

    // ---- notices and top-ups ----
    // showInforStr = the text in the player's language, then "InforShow" is posted.
    void Tips(std::string_view infor);
    // type 1 gold (shop row 0), 2 grenades (shop row 1): the top-up panel "UI/needMoreAdPanel",
    // or, once five were taken today, the notice "金币不足！" / "手雷不足！". Other types only
    // set needMoreType.
    void NeedMoreGoldOrHandBoom(Transform* uiParent, int type);
    // The skill countdown "UI/skillTimeDown" from the pool under `father`, at local (0, 7, 0);
    // its countdown component is on the answered object.
    GameObject* LoadTimeDown(Transform* father);
    // The amount of an offer of base `basicNum`, growing with the best hero level.
    int ShopCount(int basicNum) const;
    rh::WaitForSeconds WaitForSeconds(float value) const { return rh::WaitForSeconds(value); }

    // ---- screen shape (screens narrower than 9:16) ----
    void GridGroupChange(GridLayoutGroup* grid) const;
    void HeighChange(RectTransform* ui) const;

    // ---- table look-ups ----
    // The row of this skill at the player's level (Date::skillLevels, missing = 0); row
    // skillId x 21 when none matches.
    const Skill& GetSkillInfor(int skillId) const;
    // The first row of weapon `id` at level `lv`; row 0 when none matches.
    const Weapon& ReturnWeaponInfor(int id, int lv) const;
    // The first row of equipment `equipId` at level `lv`; row 0 when none matches.
    const Equip& GetEquipInfor(int equipId, int lv) const;

    // ---- text ----
    // "1234" -> "1.2" + suffix row 1; numbers below 1000 unchanged; the digit after the point
    // is cut, not rounded. A leading minus sign is kept in front of the shortened magnitude.
    std::string NumToString(std::string_view numStr);
    std::string NumToString(double value) { return NumToString(WholeNumberText(value)); }
    // The decimal text of the whole part of a 64-bit real, without exponent ("1e21" is written
    // out in full digits).
    static std::string WholeNumberText(double value);
    // Date::language from the device: 1 for "ChineseSimplified", "ChineseTraditional" or
    // "Chinese", else 2.
    void NationTest();

private:
    GameObject* MakeCopy(std::string_view path, Transform* father);
};

}  // namespace rh
