#pragma once
// The endless fight behind the idle panel, in the menu scene: the squad's hero models on up to
// four spots around the reward chest at the world origin, and one-hit-point zombies coming in
// waves from the ring around them. It is a display: the panel's messages drive it, and what dies
// here leaves a reward box that flies to the chest and changes no balance.
//
// Messages: "挂机英雄打开" puts the squad's models on the spots (when its m_bool says the squad
// changed) and starts the fight; "挂机界面打开" shows the view once a squad has arrived; "挂机界面关闭"
// hides it and stops spawning (enemies already on the field freeze where they are until they die
// or the menu is left); "箱子关闭" / "箱子半开" / "箱子全开" show one of the three chests.
//
// Waves: the stage row being played (GameDate::stage) is split into waves as the battle does (at
// least two per wave, a bounded draw); the first wave comes at once, its enemies 0.1 s apart, and
// a wave ends early with fewer heroes: after (4 / squad size) x spawned reaches its count (after
// the first enemy without heroes). After the last wave, or after the stage's number of enemies,
// the waves start over. A stage without enemies spawns nothing and never divides by zero.
#include <cstdint>
#include <vector>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "game/battle/WaveMath.h"
#include "game/core/IMessage.h"
#include "game/core/Stage.h"
#include "game/idle/HangUpHeroControl.h"

namespace rh {

class HangUpFightControl : public Component, public IMessage {
public:
    static constexpr wave::RingShape kRing{6, 10.0f};   // 4 chances in 10 of the far ring at bornRange + 10
    static constexpr int32_t kMinPerWave = 2;
    static constexpr float kShadowDelay = 0.2f;         // s before the models' shadows show

    // ---- scene layout ----
    Ref<GameObject> show;                                // root of the idle fight's view, hidden at first
    std::vector<Ref<Transform>> heroControls;            // the four hero spots' anchors
    std::vector<Ref<HangUpHeroControl>> heroControlScrites;   // their spot components, same order
    std::vector<Ref<GameObject>> boxs;                   // the chest: [0] closed, [1] half open, [2] fully open

    // ---- its own ----
    std::vector<int32_t> chooseHeroIds;                  // the squad's hero levels, as last received
    std::vector<Ref<GameObject>> chooseHeroObj;          // the models now standing on the spots
    Stage stage;                                         // the row whose numbers the waves use
    int32_t state = 0;                                   // 1 once a squad message has arrived
    bool canAttack = false;                              // spawning runs
    std::vector<int32_t> enemyNumlist;                   // enemies per wave
    std::vector<Vector3> bornVectList;                   // spawn points of the current wave
    int32_t enemyNowWaveNum = 0;                         // index of the current wave
    int32_t nowWaveNum = 0;                              // enemies spawned in it (index of the next point)
    int32_t enemyNowNum = 0;                             // enemies spawned since the waves last started over
    float bornNeedTime = 2.0f;                           // s between waves (then the stage's enemyAppear / 1000)
    float countTime = 100.0f;                            // s since the wave timer was reset: the first wave comes at once
    float singleBornNeedTime = 0.1f;                     // s between two enemies of a wave
    float singleCountTime = 0.0f;
    float bornRange = 12.0f;                             // base radius of the spawn ring

    // Puts the squad `list` on the spots when `changed` (the models of the old squad go back to
    // the pool first); an unchanged squad keeps its models.
    void HeroShowControl(const std::vector<int32_t>& list, bool changed);
    // One spawning step (every frame while spawning runs).
    void EnemyBornControl();
    // `n` spawn points of a wave, a unit apart where the ring allows.
    std::vector<Vector3> GetPosList(int32_t n) const;

    // Enemies placed since the view was made (for reports).
    int64_t enemiesSpawned() const { return spawned_; }

    // What the scene holds of the fight's kind (for reports and soaks): enemies on the field, the
    // objects waiting in the pool's queues, and everything under the three shared parents.
    struct Field {
        int liveEnemies = 0;
        size_t pooledObjects = 0;
        int sharedObjects = 0;
    };
    static Field CountField();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    void ShowChest(int which);
    void StartOver();
    Co OpenShadows();
    int64_t spawned_ = 0;
    bool registered_ = false;
};

}  // namespace rh
