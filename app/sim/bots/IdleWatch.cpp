#include "app/sim/bots/IdleWatch.h"

#include "content/idle/IdleContent.h"
#include "engine/core/GameObject.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"

namespace rh::sim {

HangUpFightControl* IdleWatch::Fight() {
    if (!fight_)
        if (GameObject* root = GameObject::Find(content::kIdleFight)) fight_ = root->GetComponent<HangUpFightControl>();
    return fight_;
}

void IdleWatch::Frame(double gameSeconds, double wallSeconds) {
    HangUpFightControl* fight = Fight();
    if (!fight || !fight->show || !fight->show->activeInHierarchy()) return;
    openGame_ += gameSeconds;
    openWall_ += wallSeconds;
}

nlohmann::json IdleWatch::Report() const {
    int live = 0, shared = 0;
    if (Transform* enemies = GameParentManager::enemyParent)
        for (Transform* e : enemies->children()) live += e->gameObject()->activeSelf() ? 1 : 0;
    for (Transform* parent : {GameParentManager::enemyParent.get(), GameParentManager::effectParent.get(), GameParentManager::bulletParent.get()})
        if (parent) shared += static_cast<int>(parent->childCount());
    size_t pooled = 0;
    for (const auto& [key, queue] : Sys::Instance().recyclePool) pooled += queue.size();
    const HangUpFightControl* fight = fight_;
    return {{"open_seconds", openGame_},
            {"sim_seconds_per_wall_second", openWall_ > 0 ? openGame_ / openWall_ : 0.0},
            {"enemies_spawned", fight ? fight->enemiesSpawned() : 0},
            {"live_enemies", live},
            {"pooled_objects", pooled},
            {"shared_objects", shared}};
}

}  // namespace rh::sim
