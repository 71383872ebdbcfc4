/*
 * Turns a hero spot toward an enemy in its trigger and starts or stops its player's attack.
 * OnTriggerStay keeps the first tagged collider as target and raises stayed_; FixedUpdate uses up
 * that flag, so the spot turns only after a new contact. Without a target it turns to a point on
 * the line from the world origin through itself.
 */
#include "game/idle/HangUpHeroControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/core/Sys.h"

namespace rh {

void HangUpHeroControl::OnEnable() { Clear(); }
void HangUpHeroControl::OnDisable() { Clear(); }

void HangUpHeroControl::Clear() {
    // Needs player still set: HeroShowControl calls Clear before nulling it, so the old model is
    // told to stop.
    StopAttack();
    enemyTarget = nullptr;
    stayed_ = false;
}

void HangUpHeroControl::BeginAttack() {
    canAttack = true;
    if (Player* p = player) p->HangUpAttack(heroId);
}

void HangUpHeroControl::StopAttack() {
    canAttack = false;
    if (Player* p = player) p->HangUpStopAttack();
}

void HangUpHeroControl::OnTriggerStay(Collider& other) {
    stayed_ = true;
    if (enemyTarget || (!other.CompareTag("enemy") && !other.CompareTag("enemy2"))) return;
    Transform* target = other.transform();
    enemyTarget = target;
    enemyTargetPos = target->position();
    if (!canAttack && Sys::Instance().fightIsRun) BeginAttack();
}

void HangUpHeroControl::FixedUpdate() {
    if (!stayed_) return;
    stayed_ = false;
    if (Transform* target = enemyTarget) {
        Round(target->position() + target->forward());
        // Letting go of an inactive target lets a later OnTriggerStay pick another.
        if (!target->gameObject()->activeInHierarchy()) {
            enemyTarget = nullptr;
            StopAttack();
        }
        return;
    }
    Round(LookOutPoint());
}

Vector3 HangUpHeroControl::LookOutPoint() const {
    const Vector3 own = transform()->position();
    if (own.magnitude() < 0.00001f) return Vector3::zero();
    return own.normalized() * kLookOut;
}

void HangUpHeroControl::Round(const Vector3& point) {
    const Vector3 own = transform()->position();
    dir = Vector3(point.x - own.x, 0.0f, point.z - own.z);
    angle = Vector3::Angle(Vector3::forward(), dir);   // 0 for a direction without length
    normal = Vector3::Cross(Vector3::forward(), dir);
    // Angle is unsigned, so the cross product gives the side: straight toward -x, 90 becomes -90.
    if (normal.y < 0.0f) angle = -angle;
    quaternion = Quaternion::Euler(0.0f, angle, 0.0f);
    const float share = Mathf::Clamp01(Time::deltaTime * kTurnRate);
    transform()->SetRotation(Quaternion::Lerp(transform()->rotation(), quaternion, share));
}

}  // namespace rh
