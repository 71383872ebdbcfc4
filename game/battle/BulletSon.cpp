#include "game/battle/BulletSon.h"

#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace rh {

void BulletSon::FixedUpdate() { transform()->Translate(Vector3::forward() * (bulletSpeed * Time::deltaTime), Space::Self); }

void BulletSon::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("enemy") || other.CompareTag("enemy2")) gameObject()->SetActive(false);
}

}  // namespace rh
