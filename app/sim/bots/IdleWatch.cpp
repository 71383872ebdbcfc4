#include "app/sim/bots/IdleWatch.h"

#include "content/idle/IdleContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/SceneFlow.h"

namespace rh::sim {

// The fight is a root of the menu scene: looked for among the menu's roots only, so that the
// frames of a battle pay nothing for it.
HangUpFightControl* IdleWatch::Fight() {
    if (fight_) return fight_;
    const Scene& scene = SceneManager::GetActiveScene();
    if (scene.name() != flow::kMenuScene) return nullptr;
    for (GameObject* root : scene.GetRootGameObjects())
        if (root->name == content::kIdleFight) return fight_ = root->GetComponent<HangUpFightControl>();
    return nullptr;
}

void IdleWatch::Frame(double gameSeconds, double wallSeconds) {
    HangUpFightControl* fight = Fight();
    if (!fight || !fight->show || !fight->show->activeInHierarchy()) return;
    openGame_ += gameSeconds;
    openWall_ += wallSeconds;
}

nlohmann::json IdleWatch::Report() const {
    const HangUpFightControl::Field field = HangUpFightControl::CountField();
    const HangUpFightControl* fight = fight_;
    return {{"open_seconds", openGame_},
            {"sim_seconds_per_wall_second", openWall_ > 0 ? openGame_ / openWall_ : 0.0},
            {"enemies_spawned", fight ? fight->enemiesSpawned() : 0},
            {"live_enemies", field.liveEnemies},
            {"pooled_objects", field.pooledObjects},
            {"shared_objects", field.sharedObjects}};
}

}  // namespace rh::sim
