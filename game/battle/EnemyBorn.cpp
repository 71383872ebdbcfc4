/*
 * Turns a stage's numbers into enemies on the field, paced by frame time and by kills. Start reads
 * the stage, disables group entries that cannot be spawned and starts a coroutine that fills the
 * hit-point list over the following frames. Once the attack message has arrived, Update places
 * wave enemies, compares the kill percentage with the pending thresholds and finally checks for a
 * stall. Both release paths mark a group or boss as released before placing it, so neither brings
 * it twice.
 */
#include "game/battle/EnemyBorn.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/BattleFx.h"
#include "game/battle/SpecialEnemy.h"
#include "game/battle/SpecialEnemyTwo.h"
#include "game/battle/WaveMath.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {
// Hands a boss its id and hit points (its row of the enemy table does the rest).
void GiveBossInfor(GameObject* boss, int32_t id, int32_t hp, std::string_view row) {
    if (SpecialEnemyTwo* e = boss->GetComponent<SpecialEnemyTwo>()) e->EnemyInforGive(id, hp);
    else Log::Error("{}: the boss template of {} has no SpecialEnemyTwo", row, id);
}

// Callers skip this for a warning of 0, which stands for no warning in a kind's row.
void PostWarning(int32_t kind) {
    auto m = std::make_shared<s_message>(msg::kZombiesComing);
    m->m_int = kind;
    cmessage_center::Post(m);
}
}  // namespace

// ---- the draws ----

std::vector<int32_t> EnemyBorn::GetEnemyNumList(int32_t enemyNum, int32_t enemyWave, int32_t minNum) const {
    return wave::SplitWaves(enemyNum, enemyWave, minNum);
}
Vector3 EnemyBorn::GetPos() const { return wave::RingPoint(bornRange); }
std::vector<Vector3> EnemyBorn::GetPosList(int32_t n) const { return wave::WavePoints(n, bornRange); }
// Between waves bornVectList is empty, so the helper is also called with no points to go by.
Vector3 EnemyBorn::GetSpecialVect() const { return wave::SpecialPoint(bornVectList, bornRange); }

std::string EnemyBorn::RowName() const { return battle::StageRowName(stageIndex_); }

// ---- start ----

void EnemyBorn::Start() {
    // 1. The stage being played.
    stage = GameDate::Instance().stage;
    // Set before the checks below, because RowName builds their error messages from it.
    stageIndex_ = battle::PlayedStageIndex();
    // A working copy: releases overwrite its entries with -1 while the stage keeps its thresholds.
    // Entries are never erased, since index i also selects the group's id and hit points.
    specialAppearPercent = stage.specialAppear;
    // Entries whose group is unknown or has no hit points listed are left out (never released).
    for (size_t i = 0; i < specialAppearPercent.size(); ++i) {
        // The size tests come before the lookups they guard. With three thresholds but two
        // hit-point entries, index 2 is disabled.
        const bool known = i < stage.specialId.size() && FindEnemyKind(stage.specialId[i], EnemyRole::Group) && i < stage.specialHp.size();
        if (!known) {
            Log::Error("{}: special group {} ({}) cannot be spawned: expected a group kind ({}) with a hit-point entry", RowName(), i,
                       i < stage.specialId.size() ? stage.specialId[i] : 0, EnemyKindIds(EnemyRole::Group));
            // Both release loops ask for a value above 0, so a -1 entry never reaches
            // ReleaseGroup, which relies on a known kind and a valid hit-point index.
            specialAppearPercent[i] = -1;
        }
    }
    // 2. Kept for whoever wants the average (rounded up).
    Sys::Instance().averangeHp = stage.enemyNum > 0 ? (stage.enemyHp + stage.enemyNum - 1) / stage.enemyNum : 0;
    // 3.
    RegisterHandler(this);
    // Lets OnDestroy unregister only if Start has run.
    registered_ = true;
    // 4. Waves, the hit-point draw, the boss.
    bornNeedTime = stage.enemyAppear / 1000.0f;
    enemyNumlist = GetEnemyNumList(stage.enemyNum, stage.enemyWave, kMinPerWave);
    StartCoroutine(EnemyHpListCreat(stage.enemyHp, stage.enemyNum, stage.minHp));
    // An id of 0 means a stage without a boss. An unknown id leaves bossShowState at 0, so neither
    // the threshold nor the stall check tries to release it.
    if (stage.bossId != 0) {
        if (FindEnemyKind(stage.bossId, EnemyRole::Boss)) bossShowState = 1;
        else Log::Error("{}.bossId: no boss {}, expected one of {}; the stage is played without it", RowName(), stage.bossId,
                        EnemyKindIds(EnemyRole::Boss));
    }
}

void EnemyBorn::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void EnemyBorn::message(const s_message& m) {
    if (m.m_type == msg::kBeingAttack) canAttack = true;
}

// Entries arrive at least kHpDrawStep apart: the one at index 50 comes after 50 waits, about 0.5 s
// in. SpawnOrdinary must therefore check the list's size before reading it.
Co EnemyBorn::EnemyHpListCreat(int32_t enemyHp, int32_t enemyNum, int32_t minHp) {
    int32_t remaining = enemyHp;
    for (int32_t i = 0; i < enemyNum; ++i) {
        enemyHpList.push_back(wave::DrawHp(remaining, i, enemyNum, minHp));
        co_await WaitForSeconds(kHpDrawStep);
    }
}

// ---- every frame ----

void EnemyBorn::Update() {
    // Leaving here freezes the wave, enemy and stall timers alike; progress stays in the members,
    // so spawning picks up at the same enemy.
    if (!Sys::Instance().fightIsRun || !canAttack) return;
    // Spawning goes first so that the stall check sees the wave index and the placed count of this
    // same frame.
    SpawnOrdinary();
    CheckShares();
    ReleaseStalled();
}

void EnemyBorn::SpawnOrdinary() {
    Sys& sys = Sys::Instance();
    // 1. The pause between waves.
    countTime += Time::deltaTime;
    // countTime is reset only when a wave has been fully placed, so this gate stays open for the
    // whole wave.
    if (countTime <= bornNeedTime) return;
    const int32_t waves = static_cast<int32_t>(enemyNumlist.size());
    // 2. A new wave: choose its points this frame, place from the next.
    if (bornVectList.empty()) {
        // An empty point list doubles as the sign that no wave is in progress; here it means all
        // waves are done.
        if (enemyNowWaveNum >= waves) return;
        const int32_t n = enemyNumlist[static_cast<size_t>(enemyNowWaveNum)];
        if (n <= 0) {
            // countTime is not reset, so the next wave is tried on the next frame without another
            // pause.
            ++enemyNowWaveNum;   // a wave without enemies is skipped
            return;
        }
        // The list must hold at least n points, as nowWaveNum indexes it from 0 to n - 1.
        bornVectList = GetPosList(n);
        return;
    }
    // 3. One enemy every 0.1 s.
    if (enemyNowNum >= stage.enemyNum) return;
    singleCountTime += Time::deltaTime;
    if (singleCountTime <= singleBornNeedTime) return;
    // The draw adds an entry a frame from the start of the battle and spawning begins seconds
    // later, after the landing; should an entry still be missing, the enemy waits for it.
    if (static_cast<size_t>(nowWaveNum) >= enemyHpList.size()) return;
    // The excess over the interval is dropped, so spacing rounds up to whole frames: with frames
    // of 0.04 s the timer reaches 0.12 and enemies come every 0.12 s.
    singleCountTime = 0.0f;
    // Set before PlaceEnemy activates the object, so code run on activation can already read this
    // enemy's hit points.
    sys.enemyHp = enemyHpList[static_cast<size_t>(nowWaveNum)];
    bornRangeNum = Random::Range(0, kOrdinaryDraw);
    const EnemyKind& kind = OrdinaryKindFor(bornRangeNum);
    PlaceEnemy(kind.key, kind.path, bornVectList[static_cast<size_t>(nowWaveNum)]);
    ++nowWaveNum;
    ++enemyNowNum;
    // After the third enemy of a wave of 3, nowWaveNum is 3 and the wave closes. The pause counts
    // from this last placement, not from the wave's death, and clearing the points lets the next
    // wave choose its own.
    if (nowWaveNum >= enemyNumlist[static_cast<size_t>(enemyNowWaveNum)]) {
        countTime = 0.0f;
        ++enemyNowWaveNum;
        nowWaveNum = 0;
        bornVectList.clear();
    }
}

GameObject* EnemyBorn::PlaceEnemy(std::string_view key, std::string_view path, const Vector3& pos) {
    GameObject* go = Sys::Instance().Get(key, path, GameParentManager::enemyParent.get());
    if (!go) {
        Log::Error("{}: the enemy template \"{}\" does not exist", RowName(), path);
        return nullptr;
    }
    // A point exactly at the origin gives no direction to look along, so the object then keeps the
    // rotation it had.
    const Vector3 toHero = Vector3::zero() - pos;
    go->transform()->SetPositionAndRotation(pos, toHero.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(toHero)
                                                                              : go->transform()->rotation());
    // Shown last, so code run on activation finds the final position and facing.
    go->SetActive(true);
    return go;
}

// ---- groups and the boss ----

void EnemyBorn::CheckShares() {
    const int32_t percent = Sys::Instance().enemyDeadPercent;
    // Thresholds are compared only when the percentage changes. The tests are strict: a threshold
    // of 30 is not passed at 30 but is at 31, and one jump can release several groups.
    if (percent == enemyDeadPercent) return;
    enemyDeadPercent = percent;
    for (size_t i = 0; i < specialAppearPercent.size(); ++i) {
        const int32_t threshold = specialAppearPercent[i];
        if (threshold > 0 && threshold < percent) ReleaseGroup(i);
    }
    if (bossShowState == 1 && bossCountTime >= 0.0f && percent > stage.bossAppear) ReleaseBoss();
}

void EnemyBorn::ReleaseGroup(size_t index) {
    specialAppearPercent[index] = -1;
    specialNum = static_cast<int32_t>(index);
    const EnemyKind* kind = FindEnemyKind(stage.specialId[index], EnemyRole::Group);
    RH_ASSERT(kind, "EnemyBorn::ReleaseGroup: release only entries whose group is known (Start leaves the others out)");
    const int32_t hp = stage.specialHp[index];
    if (kind->warning != 0) PostWarning(kind->warning);
    if (kind->delayed) StartCoroutine(GroupLater(kind, hp));
    else PlaceGroup(*kind, hp);
}

// The pointer is held across the wait, so the kind's row must outlive it. The group joins the
// placed count only when PlaceGroup runs.
Co EnemyBorn::GroupLater(const EnemyKind* kind, int32_t hp) {
    co_await WaitForSeconds(kGroupDelay);
    PlaceGroup(*kind, hp);
}

GameObject* EnemyBorn::PlaceKind(const EnemyKind& kind) {
    std::string_view path = kind.path;
    if (!kind.altPath.empty() && Random::Range(0, 10) > 5) path = kind.altPath;
    // Kinds with a special point are turned towards the origin by PlaceEnemy; the others stand at
    // the origin and keep their rotation.
    if (kind.place == EnemyPlace::SpecialPoint) return PlaceEnemy(kind.key, path, GetSpecialVect());
    GameObject* go = Sys::Instance().Get(kind.key, path, GameParentManager::enemyParent.get());
    if (!go) {
        Log::Error("{}: the enemy template \"{}\" does not exist", RowName(), path);
        return nullptr;
    }
    go->transform()->SetPosition(Vector3::zero());
    go->SetActive(true);
    return go;
}

void EnemyBorn::PlaceGroup(const EnemyKind& kind, int32_t hp) {
    GameObject* go = PlaceKind(kind);
    if (!go) return;
    SpecialEnemy* group = go->GetComponent<SpecialEnemy>();
    if (!group) {
        Log::Error("{}: the group template of {} has no SpecialEnemy", RowName(), kind.id);
        return;
    }
    // Integer division drops the remainder: 100 hit points with an hpShare of 3 give 33. hpShare
    // must not be 0. The group is already active when it receives them.
    group->EnemyGive(hp / kind.hpShare);
    // Only groups whose members die one by one raise the tally that ReleaseStalled compares with
    // the deaths.
    if (kind.count == EnemyCount::OneByOne) countedReleased_ += kind.members;
    if (kind.steady) group->StopBeColl();
}

void EnemyBorn::ReleaseBoss() {
    bossShowState = 2;
    bossCountTime = 0.0f;
    const EnemyKind* kind = FindEnemyKind(stage.bossId, EnemyRole::Boss);
    RH_ASSERT(kind, "EnemyBorn::ReleaseBoss: release only a known boss (Start leaves an unknown one out)");
    const EnemyKind& boss = *kind;
    const Date& date = GameDate::Instance().date;
    // Comparing with == works because 8.5 has an exact float value. This branch skips both the
    // warning and the delay.
    if (boss.id == kLessonBossId && date.nowLv == 5 && date.newHandTeacherNum == 8.5f) {
        // Menu lesson 8.5: the spider comes at once, and the lesson explains it.
        PlaceBoss(boss);
        auto m = std::make_shared<s_message>(msg::kTeacherEightHalfShow);
        m->m_int = 2;
        cmessage_center::Post(m);
        return;
    }
    if (boss.warning != 0) PostWarning(boss.warning);
    if (boss.delayed) StartCoroutine(BossLater(&boss));
    else PlaceBoss(boss);
}

Co EnemyBorn::BossLater(const EnemyKind* boss) {
    co_await WaitForSeconds(kGroupDelay);
    PlaceBoss(*boss);
}

void EnemyBorn::PlaceBoss(const EnemyKind& kind) {
    GameObject* boss = PlaceKind(kind);
    if (!boss) return;
    countedReleased_ += kind.members;
    GiveBossInfor(boss, kind.id, stage.bossHp, RowName());
    // The effect starts one unit below the boss and takes its rotation; an empty entry means none
    // is shown.
    if (!kind.entry.empty()) battle::ShowEffect(kind.entry, boss->transform()->position() + Vector3::down(), boss->transform()->rotation());
}

void EnemyBorn::ReleaseStalled() {
    // Thresholds only move with kills of counted enemies. Once the waves are over and every
    // counted enemy placed so far is dead, a pending group or boss can never be reached: let it
    // come after a second rather than leave the battle without an end.
    bool pending = bossShowState == 1;
    for (int32_t t : specialAppearPercent) pending = pending || t > 0;
    const bool wavesDone = enemyNowWaveNum >= static_cast<int32_t>(enemyNumlist.size());
    // Any failed condition restarts the second, so the stall must be unbroken. With 20 ordinary
    // enemies and 3 counted group members placed, 22 deaths reset the timer and 23 let it run.
    if (!pending || !wavesDone || Sys::Instance().deadEnemyNum < placedCounted()) {
        stallTime_ = 0.0f;
        return;
    }
    stallTime_ += Time::deltaTime;
    if (stallTime_ < kStallRelease) return;
    stallTime_ = 0.0f;
    for (size_t i = 0; i < specialAppearPercent.size(); ++i)
        if (specialAppearPercent[i] > 0) ReleaseGroup(i);
    if (bossShowState == 1) ReleaseBoss();
}

}  // namespace rh
