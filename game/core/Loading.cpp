#include "game/core/Loading.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/SceneFlow.h"
#include "game/core/Sys.h"

namespace rh {

void Loading::Start() {
    std::string target = Sys::Instance().sceneName;
    if (!SceneManager::Exists(target)) {
        Log::Error("loading: there is no scene \"{}\"; opening \"{}\" instead", target, kFallbackScene);
        target = kFallbackScene;
    }
    operation = SceneManager::LoadSceneAsync(target);
    operation->allowSceneActivation = false;
    if (slider) slider->SetValue(0.0f);
    progress = 0.0f;
    StartCoroutine(Load());
}

Co Loading::Load() {
    // Every frame: hold the activation, fill the bar by half the frame time, and let the scene in
    // once it is loaded and the bar is full. Real time: a caller that left the game paused must
    // not leave the player on a loading screen that never fills.
    bool letIn = false;
    while (!letIn) {
        co_await NextFrame();
        letIn = flow::AdvanceHeldLoad(*operation, progress, Time::unscaledDeltaTime);
        if (slider) slider->SetValue(progress);
    }
}

}  // namespace rh
