#include "game/battle/LightingBulletSon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

void LightingBulletSon::FixedUpdate() {
    if (hit_) {
        gameObject()->SetActive(false);
        return;
    }
    transform()->Translate(Vector3::forward() * (speed * Time::deltaTime), Space::Self);
}

void LightingBulletSon::Update() {
    if (hit_) gameObject()->SetActive(false);
}

void LightingBulletSon::OnTriggerEnter(Collider& other) {
    if (hit_ || (!other.CompareTag("enemy") && !other.CompareTag("enemy2"))) return;
    hit_ = true;
    if (Sys::Instance().attackType == 3) {
        auto strike = std::make_shared<s_message>(msg::kLighting);
        strike->m_pos = transform()->position();
        cmessage_center::Post(strike);
    }
}

}  // namespace rh
