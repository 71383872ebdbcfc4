/*
 * Polls the preference store's health and gives the player one notice per change of state.
 */
#include "game/core/SaveNotice.h"

#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/SceneFlow.h"
#include "game/core/Sys.h"

namespace rh {

void SaveNotice::Update() {
    const bool failing = PlayerPrefs::Store().Health().failing;
    if (failing == told_) return;
    const Scene& scene = SceneManager::GetActiveScene();
    if (scene.buildIndex() == 0 || scene.buildIndex() == flow::kLoadingScene) return;   // no one to show it
    // Set only past the scene check, so a failure that ends during loading goes untold.
    told_ = failing;
    Sys::Instance().Tips(failing ? kCannotSave : kSavedAgain);
}

}  // namespace rh
