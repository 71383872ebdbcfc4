#pragma once
// Places a stage's enemies on the battlefield. Ordinary zombies come in waves from random points
// on a ring around the hero at the origin, one every 0.1 s, with a pause of the stage's
// `enemyAppear` between waves; their hit points are drawn at the start so that they share out the
// stage's total. Special groups appear once the share of killed enemies passes their thresholds,
// and the boss once it passes its own; which template each takes, whether a warning and a delay
// come first and where it stands are its row of the kind description (game/core/EnemyKinds.h).
// Nothing is placed before "beingAttack" (the hero has
// landed) or while the battle is not running; a revive resumes where spawning stopped.
//
// Data that the stage table is not meant to hold still gives a battle that ends: a wave with no
// enemy is skipped, a group or boss whose threshold can no longer be reached (every counted enemy
// placed so far is dead and the waves are over) is released after a second, and an unknown group
// or boss id is reported and left out.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/core/EnemyKinds.h"
#include "game/core/IMessage.h"
#include "game/core/Stage.h"

namespace rh {

class GameObject;

class EnemyBorn : public Component, public IMessage {
public:
    static constexpr int32_t kMinPerWave = 2;         // enemies an early wave keeps in the pairing
    static constexpr float kHpDrawStep = 0.01f;       // s between two entries of the hit-point draw
    static constexpr float kGroupDelay = 1.0f;        // s from release (or warning) to appearance
    static constexpr float kStallRelease = 1.0f;      // s with nothing left that could release them
    static constexpr float kBornRange = 13.0f;        // radius of the spawn ring (bornRange's start)

    Stage stage;                                   // the stage being played
    bool canAttack = false;                        // spawning allowed ("beingAttack")
    std::vector<int32_t> enemyNumlist;             // ordinary enemies per wave
    std::vector<int32_t> enemyHpList;              // drawn hit points; entry k goes to the k-th enemy of every wave
    std::vector<Vector3> bornVectList;             // spawn points of the current wave
    int32_t enemyNowWaveNum = 0;                   // the current wave
    int32_t nowWaveNum = 0;                        // enemies placed in it
    int32_t enemyNowNum = 0;                       // ordinary enemies placed in the battle
    float bornNeedTime = 6.0f;                     // s between waves (the stage's enemyAppear / 1000)
    float countTime = 100.0f;                      // s since the last wave ended; 100 starts the first at once
    float singleBornNeedTime = 0.1f;               // s between two enemies of a wave
    float singleCountTime = 0.0f;
    float bornRange = kBornRange;                  // radius of the spawn ring
    int32_t bornRangeNum = 0;                      // the last template draw
    int32_t specialNum = 0;                        // index of the group being spawned
    std::vector<int32_t> specialAppearPercent;     // pending thresholds; -1 once released
    int32_t enemyDeadPercent = 0;                  // the kill percentage last seen
    int32_t bossShowState = 0;                     // 0 no boss, 1 pending, 2 released
    float bossCountTime = 0.0f;                    // must be >= 0 for the boss to be released

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

    // The draws behind the waves (see WaveMath.h).
    std::vector<int32_t> GetEnemyNumList(int32_t enemyNum, int32_t enemyWave, int32_t minNum) const;
    Vector3 GetPos() const;
    std::vector<Vector3> GetPosList(int32_t n) const;
    Vector3 GetSpecialVect() const;

    // Enemies counted one by one placed so far: ordinary ones, such groups and the boss.
    int32_t placedCounted() const { return enemyNowNum + countedReleased_; }

private:
    Co EnemyHpListCreat(int32_t enemyHp, int32_t enemyNum, int32_t minHp);
    void SpawnOrdinary();
    void CheckShares();
    void ReleaseGroup(size_t index);
    void ReleaseBoss();
    void ReleaseStalled();
    Co GroupLater(const EnemyKind* kind, int32_t hp);
    Co BossLater(const EnemyKind* boss);
    // Places a released kind as its row says (its look, place and facing) and shows it.
    GameObject* PlaceKind(const EnemyKind& kind);
    void PlaceGroup(const EnemyKind& kind, int32_t hp);
    void PlaceBoss(const EnemyKind& kind);
    // Puts a pooled enemy object at `pos` facing the origin and shows it.
    GameObject* PlaceEnemy(std::string_view key, std::string_view path, const Vector3& pos);
    std::string RowName() const;   // "Configs/Stages: stageArray[i]" for messages

    int32_t stageIndex_ = 0;
    int32_t countedReleased_ = 0;  // members of released kinds counted one by one
    float stallTime_ = 0.0f;
    bool registered_ = false;
};

}  // namespace rh
