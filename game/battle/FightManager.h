#pragma once
// The controller of a battle scene (one per stage scene). It sets the battle up from the stage
// being played, counts the enemies to kill, keeps the progress bar, decides victory and defeat,
// offers one revive, drives the gun's overheat gauge and the hero's outline colours, lets the
// hero model land from the helicopter, runs the double-attack countdown, spends grenades on the
// screen-clearing bomb, shows the wave and boss warnings, and handles pause, restart and the way
// back to the menu.
//
// Counting: `totalEnemyNum` holds the enemies killed one by one (ordinary ones, the groups and
// bosses counted so, and those a boss adds), which raise Sys::deadEnemyNum as they die;
// `totalEnemyNum2` holds the members of groups counted as a group, counted in `totalDeadNum2`
// (each kind's row in game/core/EnemyKinds.h says which it is and how many it brings). The battle is won when both counts are complete. A group whose threshold is 0
// or below is never released and so is not counted either.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"

namespace rh {

struct EnemyKind;

class FightManager : public Component, public IMessage {
public:
    static constexpr int kPrefill = 15;               // copies of each common enemy and effect made up front
    static constexpr float kGameOverDelay = 2.0f;     // s from the end of the battle to its panel
    static constexpr int kReviveSeconds = 10;         // s the revive is offered
    static constexpr float kBombDelay = 0.7f;         // s from the bomb to every enemy's death
    static constexpr float kLandedHeight = 0.5f;      // the hero has landed at or below this height
    static constexpr float kLandingTimeout = 8.0f;    // s after which a hero still hanging lands anyway
    static constexpr Vector3 kHeroDropStart{0.0f, 15.0f, 0.0f};
    static constexpr float kHeroYaw = 180.0f;         // the hero faces the camera when standing

    // The battle scene's controller; the first that is made takes the place, a later scene's
    // copy replaces a destroyed one.
    static FightManager* Instance() { return instance_.get(); }

    // ---- scene layout ----
    Ref<GameObject> lvShow;                     // stage banner, shown when the hero has landed
    Ref<Text> nowLvText, nextLvText;            // this stage's number and the next one's
    Ref<Image> lvSliderImage;                   // the progress bar (filled, 0..1)
    Ref<RectTransform> lvBg;                    // the bar's background; its width places the markers
    std::vector<Ref<RectTransform>> rangeEnemyPoint;   // markers of groups that show one, used in order while hidden
    Ref<RectTransform> bossPoint;               // the boss marker
    Ref<Text> goldNumText;
    Ref<Transform> uiParent;                    // parent of the game-over panel and the top-up
    std::vector<Ref<Transform>> heroModelFather;   // mounts of the game-over hero models
    std::vector<Ref<Transform>> heroModels;        // the models on them now
    Ref<Transform> play;                        // the landed hero model
    std::vector<MaterialRef> heroMaterials;     // outline materials that show the overheat (>= 30)
    Ref<Animator> skillAnim;                    // skill bar entry, trigger "move"
    Ref<GameObject> timeDownPanel;              // the pause panel
    Ref<GameObject> doubleAttackPanel;
    Ref<Text> doubleText;                       // "hh:mm:ss" left of the double attack
    Ref<GameObject> relifePanel;                // the revive offer
    Ref<Text> timeText;                         // its countdown
    Ref<GameObject> teacherEightFive;           // hint panel of menu lesson 8.5
    Ref<Animator> enemyWarnAnim;                // state "bosslaixi"
    Ref<Image> enemyWarnImage;
    std::vector<SpriteRef> enemyWarnSprite;     // the wave warning in Chinese [0] and English [1]
    std::vector<Ref<GameObject>> enemyWarnObj;  // the wave warning [0] and the boss warning [1]

    // ---- its own ----
    int32_t totalEnemyNum = 1;       // enemies counted one by one
    int32_t totalEnemyNum2 = 0;      // members of groups counted as a group
    int32_t totalDeadNum2 = 0;       // group members killed
    float gameTime = 0.0f;           // s since the battle scene started (scaled)
    int32_t relifeNum = 0;           // 1 once the revive has been used or refused
    int32_t relifeTime = 5;          // s left on the revive offer
    float redGunTime = 0.0f;         // cool-down delay of the overheat gauge
    int32_t redGunAddNum = 15;       // gauge speed factor
    int32_t redGunKuangNum = 0;      // the band last shown: 1 low, 2 middle, 3 high
    int32_t fightLv = 0;             // index of the stage this battle plays (Date::nowLv moves on a win)

    // ---- bound to the battle interface ----
    void AllDestroy();               // the bomb
    void RelifeRequest();            // take the revive (reward code 11)
    void RelifeCancel();             // refuse it
    void GameTimeDown();             // pause
    void GameContinue();
    void BackMainPage();
    void GameRestar();
    void TeacherEightFiveClose();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

    // Overheat gauge step for `dt` seconds (the per-frame rule; tests drive it directly).
    void RedGunNumCount(float dt);

private:
    void InforRead();
    void MaterialsChange();
    void MaterialsColorChange();
    // Adds a released kind to the totals and shows its marker at `percent`; `marker` is the next
    // group marker to use.
    void CountKind(const EnemyKind& kind, int32_t percent, size_t& marker);
    void ShowMarker(RectTransform* marker, int32_t percent);
    void EnemyDeadCount(int32_t kind);
    void Victory();
    void Defeat();
    void Revive();
    void Warning(int32_t kind);
    void HeroLand();
    void GamOverHeroModeChange();
    void OpenGameOver();
    void LeaveTo(const std::string& scene, bool save);
    void ShowGold();
    Co StartSignal();
    Co DoubleTest(int32_t seconds);
    Co GameOverLater();
    Co RelifeSequence();
    Co Landing();
    Co Bomb();
    Co TeacherLater();
    Co HideWarning(uint64_t serial);

    static Ref<FightManager> instance_;
    bool registered_ = false;
    bool won_ = false;
    bool reviveOffered_ = false;
    CoHandle relife_;
    uint64_t warnSerial_ = 0;
};

inline Ref<FightManager> FightManager::instance_;

}  // namespace rh
