#include "game/battle/BoxCoinFly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"

namespace rh {

void BoxCoinFly::OnEnable() { StartCoroutine(Fly()); }

void BoxCoinFly::JumpStep(float deltaTime) {
    jumpTimer += deltaTime * moveSpeed / moveSpeedFixed;
    const float t = jumpTimer / jumpTime;
    const float k = t <= 1.0f ? 2.0f : 4.0f;
    const Vector3 along = Vector3::Lerp(posStart, posEnd, Mathf::Clamp01(t));
    transform()->SetPosition(along + Vector3::up() * (jumpTimer * (1.0f - t) * k));
}

Co BoxCoinFly::Fly() {
    // 1. Bounce where the enemy fell.
    if (Animator* anim = coinFlyAnim) anim->Play("move", -1, 0.0f);
    co_await WaitForSeconds(kWait);

    // 2. Aim at the chest in the middle of the background fight.
    posEnd = Vector3::zero();
    posStart = transform()->position();
    jumpTimer = 0.0f;
    distance = Vector3::Distance(posStart, posEnd);
    jumpInit = true;

    // 3. Jump, one arc step a frame, until it lands (or has fallen off the world).
    while (distance > kArrived) {
        co_await NextFrame();
        JumpStep(Time::deltaTime);
        distance = Vector3::Distance(transform()->position(), posEnd);
        if (transform()->position().y < kLowest) break;
    }

    // 4. Burst at the chest and go back to the pool.
    jumpInit = false;
    if (GameObject* burst = Sys::Instance().Get("energy_baozha", "Skill/energy_baozha", GameParentManager::effectParent)) {
        burst->transform()->SetPosition(Vector3::zero());
        burst->SetActive(true);
    }
    Sys::Instance().Recycle(kPoolKey, gameObject());
}

}  // namespace rh
