/*
 * The trigger only sets a flag, which both step methods read, so either may hide the bullet first.
 */
#include "game/battle/FirstHitBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace rh {

void FirstHitBullet::FixedUpdate() {
    if (hit_) {
        gameObject()->SetActive(false);
        return;
    }
    transform()->Translate(Vector3::forward() * (FlightSpeed() * Time::deltaTime), Space::Self);
}

void FirstHitBullet::Update() {
    if (hit_) gameObject()->SetActive(false);
}

void FirstHitBullet::OnTriggerEnter(Collider& other) {
    // Contacts after the first are dropped, so OnFirstHit runs once until OnEnable clears the
    // flag.
    if (hit_ || (!other.CompareTag("enemy") && !other.CompareTag("enemy2"))) return;
    hit_ = true;
    OnFirstHit();
}

}  // namespace rh
