/*
 * Starts the effect on enable; a coroutine then waits, reads the reference again and recycles the
 * object.
 */
#include "game/battle/AllEffect.h"

#include "engine/core/GameObject.h"
#include "game/core/Sys.h"

namespace rh {

void AllEffect::OnEnable() {
    if (ParticleSystem* ps = Effect) ps->Play();
    StartCoroutine(Life());
}

Co AllEffect::Life() {
    co_await WaitForSeconds(needTime);
    if (ParticleSystem* ps = Effect) ps->Stop();
    Sys::Instance().Recycle(keepStr, gameObject());
}

}  // namespace rh
