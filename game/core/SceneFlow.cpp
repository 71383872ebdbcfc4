/*
 * Moves the game between scenes by way of the loading scene. Each change writes its target to
 * Sys::sceneName, and OpenStage first clears shared objects, stops the music and saves the chosen
 * stage. AdvanceHeldLoad is the other half, called once per frame by a waiting screen.
 */
#include "game/core/SceneFlow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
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

int OpenStage(int index) {
    GameDate& game = GameDate::Instance();
    const std::vector<Stage>& stages = game.stages.stageArray;
    if (stages.empty()) {
        Log::Error("Configs/Stages: stageArray: no stage to play; the start of stage {} is ignored", index + 1);
        return -1;
    }
    // The empty check has to come first, since clamp needs an upper bound of at least 0. With 10
    // stages, index 12 plays 9 and -3 plays 0.
    const int played = std::clamp(index, 0, static_cast<int>(stages.size()) - 1);
    ClearSceneObjects();
    if (AudioManager* audio = AudioManager::Instance) audio->StopBgMusci();
    game.date.nowLv = played;
    game.SaveInfor();
    LoadThroughLoading(stages[static_cast<size_t>(played)].stageMap);
    return played;
}

bool AdvanceHeldLoad(AsyncOperation& operation, float& progress, float seconds) {
    operation.allowSceneActivation = false;
    // Not capped: it keeps growing past 1 while the load lags.
    progress += seconds * 0.5f;
    if ((operation.isDone() || operation.progress() >= 0.9f) && progress >= 1.0f) {
        operation.allowSceneActivation = true;
        return true;
    }
    return false;
}

}  // namespace rh::flow
