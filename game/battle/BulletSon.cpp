/*
 * Contact only sets hit_; whichever of Update or FixedUpdate runs next deactivates the object.
 */
#include "game/battle/BulletSon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace rh {

void BulletSon::FixedUpdate() {
    if (hit_) {
        gameObject()->SetActive(false);
        return;
    }
    // At speed 20, a 0.02 s step moves it 0.4 units along its own axis.
    transform()->Translate(Vector3::forward() * (bulletSpeed * Time::deltaTime), Space::Self);
}

void BulletSon::Update() {
    if (hit_) gameObject()->SetActive(false);
}

void BulletSon::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("enemy") || other.CompareTag("enemy2")) hit_ = true;
}

}  // namespace rh
