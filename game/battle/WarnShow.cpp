/*
 * Each frame either destroys the display after a scene change or turns it to the camera and
 * switches the sign when the gauge crosses the limit.
 */
#include "game/battle/WarnShow.h"

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "game/core/Sys.h"

namespace rh {

void WarnShow::Start() { scene_ = SceneManager::Activations(); }

void WarnShow::Update() {
    // A count also differs when the same scene is activated again.
    if (SceneManager::Activations() != scene_) {
        Destroy(gameObject());
        return;
    }
    if (Camera* cam = Camera::main()) transform()->SetRotation(cam->transform()->rotation());
    const bool hot = Sys::Instance().redGunNum >= kHot;
    if (hot == isShow) return;   // the sign is only touched when the state flips
    // Recorded even when `show` is null.
    isShow = hot;
    if (GameObject* sign = show) sign->SetActive(hot);
}

}  // namespace rh
