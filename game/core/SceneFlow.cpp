#include "game/core/SceneFlow.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"

namespace rh::flow {

void ClearSceneObjects() {
    Sys::Instance().PoolClear();
    GameParentManager::DestroyChildren();
}

void LoadThroughLoading(std::string_view scene) {
    Sys::Instance().sceneName = std::string(scene);
    SceneManager::LoadScene(kLoadingScene);
}

bool AdvanceHeldLoad(AsyncOperation& operation, float& progress, float seconds) {
    operation.allowSceneActivation = false;
    progress += seconds * 0.5f;
    if ((operation.isDone() || operation.progress() >= 0.9f) && progress >= 1.0f) {
        operation.allowSceneActivation = true;
        return true;
    }
    return false;
}

}  // namespace rh::flow
