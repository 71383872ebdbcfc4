#include "game/idle/HangUpFightControl.h"

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Player.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/idle/IdleRules.h"

namespace rh {

namespace {
template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
}  // namespace

void HangUpFightControl::Start() {
    RegisterHandler(this);
    registered_ = true;
    stage = GameDate::Instance().stage;
    Sys::Instance().averangeHp = idle::AverageHp(stage.enemyHp, stage.enemyNum);
    bornNeedTime = stage.enemyAppear / 1000.0f;
    enemyNumlist = wave::SplitWaves(stage.enemyNum, stage.enemyWave, kMinPerWave);
}

void HangUpFightControl::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void HangUpFightControl::message(const s_message& m) {
    const std::string& type = m.m_type;
    Sys& sys = Sys::Instance();
    if (type == msg::kIdleHeroesOpen) {
        HeroShowControl(m.m_intList ? *m.m_intList : std::vector<int32_t>{}, m.m_bool);
        sys.fightIsRun = true;
        state = 1;
    } else if (type == msg::kIdlePanelOpen) {
        if (state != 1) return;
        if (GameObject* view = show) view->SetActive(true);
        sys.fightIsRun = true;
    } else if (type == msg::kIdlePanelClose) {
        canAttack = false;
        sys.fightIsRun = false;
        if (GameObject* view = show) view->SetActive(false);
    } else if (type == msg::kChestClosed) {
        ShowChest(0);
    } else if (type == msg::kChestHalfOpen) {
        ShowChest(1);
    } else if (type == msg::kChestFullOpen) {
        ShowChest(2);
    }
}

void HangUpFightControl::ShowChest(int which) {
    for (size_t i = 0; i < boxs.size(); ++i)
        if (GameObject* box = boxs[i]) box->SetActive(static_cast<int>(i) == which);
}

HangUpFightControl::Field HangUpFightControl::CountField() {
    Field f;
    if (Transform* enemies = GameParentManager::enemyParent)
        for (Transform* e : enemies->children()) f.liveEnemies += e->gameObject()->activeSelf() ? 1 : 0;
    for (Transform* parent : {GameParentManager::enemyParent.get(), GameParentManager::effectParent.get(), GameParentManager::bulletParent.get()})
        if (parent) f.sharedObjects += static_cast<int>(parent->childCount());
    for (const auto& [key, queue] : Sys::Instance().recyclePool) f.pooledObjects += queue.size();
    return f;
}

// ---- the squad ----

void HangUpFightControl::HeroShowControl(const std::vector<int32_t>& list, bool changed) {
    if (!changed) return;
    Sys& sys = Sys::Instance();
    // 1. The old squad's models back to the pool under their template's name; their spots stop.
    for (size_t i = 0; i < chooseHeroObj.size(); ++i) {
        if (GameObject* model = chooseHeroObj[i]) sys.Recycle(StripClone(model->name), model);
        if (HangUpHeroControl* spot = At(heroControlScrites, i)) {
            spot->Clear();
            spot->player = nullptr;
        }
    }
    chooseHeroObj.clear();
    // 2. An empty squad leaves the spots empty; spawning goes on if it ran.
    chooseHeroIds = list;
    if (list.empty()) return;
    // 3.-4. Each hero's model from the pool on its spot, standing still until something comes in
    // range. One entry per squad place, null where no model could be made (the pool logs the
    // missing template), so that places and spots stay paired.
    canAttack = true;
    for (size_t i = 0; i < list.size() && i < heroControls.size(); ++i) {
        const Hero* hero = battle::HeroRow(list[i]);
        Transform* anchor = heroControls[i];
        GameObject* model = hero && anchor ? sys.Get(hero->model, battle::HeroModelPath(*hero), anchor) : nullptr;
        HangUpHeroControl* spot = At(heroControlScrites, i);
        if (model) {
            model->transform()->SetLocalPosition(Vector3::zero());
            model->transform()->SetLocalRotation(Quaternion::identity());
            model->SetActive(true);
        }
        if (spot) {
            spot->player = model ? model->GetComponent<Player>() : nullptr;
            spot->heroId = list[i];
            spot->Clear();
        }
        chooseHeroObj.emplace_back(model);
    }
    // 5.
    if (gameObject()->activeInHierarchy()) StartCoroutine(OpenShadows());
}

Co HangUpFightControl::OpenShadows() {
    co_await WaitForSeconds(kShadowDelay);
    for (const Ref<GameObject>& model : chooseHeroObj)
        if (GameObject* m = model)
            if (Transform* shadow = m->transform()->Find("shadows")) shadow->gameObject()->SetActive(true);
}

// ---- spawning ----

void HangUpFightControl::Update() { EnemyBornControl(); }

std::vector<Vector3> HangUpFightControl::GetPosList(int32_t n) const { return wave::WavePoints(n, bornRange, kRing); }

void HangUpFightControl::StartOver() {
    enemyNowNum = 0;
    enemyNowWaveNum = 0;
    nowWaveNum = 0;
}

void HangUpFightControl::EnemyBornControl() {
    // 1. The pause between waves.
    if (!canAttack) return;
    countTime += Time::deltaTime;
    if (countTime <= bornNeedTime) return;
    const int32_t waves = static_cast<int32_t>(enemyNumlist.size());
    // 2. A new wave: its points this frame, its enemies from the next. A wave without enemies
    //    (a stage with fewer than two a wave) is passed over.
    if (bornVectList.empty()) {
        if (enemyNowWaveNum >= waves) {
            StartOver();
            return;
        }
        const int32_t n = enemyNumlist[static_cast<size_t>(enemyNowWaveNum)];
        if (n <= 0) ++enemyNowWaveNum;
        else bornVectList = GetPosList(n);
        return;
    }
    // 3. One enemy every 0.1 s, with one hit point, facing the chest; 4. once the stage's number
    //    of enemies has come, the waves start over (the points drawn last serve the first wave).
    if (enemyNowNum >= stage.enemyNum) {
        StartOver();
        return;
    }
    singleCountTime += Time::deltaTime;
    if (singleCountTime <= singleBornNeedTime) return;
    singleCountTime = 0.0f;
    Sys& sys = Sys::Instance();
    sys.enemyHp = 1;
    if (GameObject* enemy = sys.Get("enemy", "little/enemy", GameParentManager::enemyParent.get())) {
        enemy->transform()->SetPosition(bornVectList[static_cast<size_t>(nowWaveNum)]);
        enemy->transform()->LookAt(Vector3::zero());
        enemy->SetActive(true);
        ++spawned_;
    }
    ++nowWaveNum;
    ++enemyNowNum;
    // Fewer heroes end the wave sooner; a wave also ends when its points are used up (after a
    // start-over the points of a smaller wave may serve a larger one).
    const int32_t count = enemyNumlist[static_cast<size_t>(enemyNowWaveNum)];
    if (idle::WaveEnds(Sys::Instance().upHeroNum, nowWaveNum, count) || nowWaveNum >= static_cast<int32_t>(bornVectList.size())) {
        countTime = 0.0f;
        ++enemyNowWaveNum;
        nowWaveNum = 0;
        bornVectList.clear();
    }
}

}  // namespace rh
