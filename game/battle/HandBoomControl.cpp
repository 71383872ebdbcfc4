/*
 * Enabling restores the mesh; either entry point then starts the blast and the timer that returns
 * the object to its pool.
 */
#include "game/battle/HandBoomControl.h"

#include "game/core/Sys.h"

namespace rh {

void HandBoomControl::OnEnable() {
    if (handBoomModel) handBoomModel->SetActive(true);
}

void HandBoomControl::BeginJump(const Vector3&) { EndPos(); }

void HandBoomControl::EndPos() {
    if (boomEffect) boomEffect->Play();
    if (handBoomModel) handBoomModel->SetActive(false);
    // Time 0 restarts "move" even if a reused copy already played it.
    if (boomAnim) boomAnim->Play("move", -1, 0.0f);
    StartCoroutine(Fade());
}

Co HandBoomControl::Fade() {
    co_await WaitForSeconds(kLife);
    if (boomEffect) boomEffect->Stop();
    Sys::Instance().Recycle(keepStr, gameObject());
}

}  // namespace rh
