/*
 * Keeps the launch effect stopped until the boss's launch message arrives over the bus, then plays
 * it from a coroutine after a random wait.
 */
#include "game/battle/KingEmission.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"

namespace rh {

void KingEmission::Start() {
    if (Effect) Effect->Stop();
    RegisterHandler(this);
    registered_ = true;
}

void KingEmission::OnDestroy() {
    // A launcher destroyed before its Start ran was never registered.
    if (registered_) UnregisterHandler(this);
}

void KingEmission::message(const s_message& m) {
    if (m.m_type == msg::kFriendShake) StartCoroutine(Launch(Random::Range(0.0f, kDelayMax)));
}

Co KingEmission::Launch(float delay) {
    co_await WaitForSeconds(delay);
    if (!Effect) co_return;
    Effect->gameObject()->SetActive(true);
    Effect->Play();
}

}  // namespace rh
