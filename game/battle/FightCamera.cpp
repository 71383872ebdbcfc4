#include "game/battle/FightCamera.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/core/Messages.h"
#include "game/core/PlayerSettings.h"
#include "game/core/cmessage_center.h"

namespace rh {

void FightCamera::Start() {
    transform()->SetPosition(beginPos);
    RegisterHandler(this);
    registered_ = true;
    FitView();
}

void FightCamera::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void FightCamera::FitView() {
    const float aspect = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    if (aspect >= kTallestAspect) return;
    Camera* cam = Camera::main();
    if (!cam) cam = GetComponent<Camera>();
    if (cam) cam->fieldOfView *= kTallestAspect / aspect;
}

void FightCamera::Update() {
    // 1. The fly-in, until the camera is close enough to its fighting place.
    if (!gameIsBegin) {
        const Vector3 at = transform()->position();
        if (Vector3::Distance(at, endPos) < kArrived)
            gameIsBegin = true;
        else
            transform()->SetPosition(Vector3::MoveTowards(at, endPos, kFlySpeed * Time::deltaTime));
    }

    // 2. A running shake: a new random offset around the place to return to, every frame.
    if (isShake && shakeTime > 0.0f) {
        transform()->SetPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
        shakeTime -= Time::deltaTime * decreaseFactor;
    }
}

void FightCamera::message(const s_message& message) {
    if (message.m_type == msg::kScreenGreen) {
        if (Transform* effect = transform()->Find(kSceneEffect))
            if (auto* ps = effect->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
    } else if (message.m_type == msg::kRobotExplode) {
        Shake(0.3f, 0.5f);
    } else if (message.m_type == msg::kGrenadeBarrage) {
        Shake(1.5f, 1.7f);
    }
}

void FightCamera::Shake(float seconds, float returnAfter) {
    if (!PlayerSettings::Get().screenShake()) return;   // the player keeps the view still
    // A shake that starts during another takes the shaken place as its home; the timed return
    // of the earlier one then puts the camera there too, so every shake ends still.
    originalPos = transform()->position();
    isShake = true;
    shakeTime = seconds;
    StartCoroutine(ReturnAfter(returnAfter));
}

Co FightCamera::ReturnAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    transform()->SetPosition(originalPos);
}

}  // namespace rh
