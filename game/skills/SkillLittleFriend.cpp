/*
 * Finds a target, turns a figure towards it and shoots at a steady rate. OnTriggerStay picks the
 * enemy, FixedUpdate drops a lost one and does the turning, and Update times the shots that Fire
 * makes. They share enemyTarget and canAttack; SetFiring changes the latter together with the
 * animation.
 */
#include "game/skills/SkillLittleFriend.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Gun.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"

namespace rh {

void SkillLittleFriend::OnTriggerStay(Collider& other) {
    // While a target is held, other enemies in the sensor are ignored, so the aim does not jump
    // between them.
    if (!can || enemyTarget) return;
    if (!other.CompareTag("enemy") && !other.CompareTag("enemy2")) return;
    enemyTarget = other.transform();
    if (!canAttack && Sys::Instance().fightIsRun) SetFiring(true);
}

void SkillLittleFriend::FixedUpdate() {
    if (!can) return;
    // A target that died (pooled) or was destroyed (a boss) is gone.
    if (enemyTarget && !enemyTarget->gameObject()->activeInHierarchy()) enemyTarget.reset();
    Transform* target = enemyTarget;
    if (!target && canAttack) SetFiring(false);
    aimPoint_ = target ? target->position() + target->forward() : transform()->position();

    // The yaw from world forward to the aim, on the ground plane.
    Transform* body = friendModel ? friendModel.get() : transform();
    const Vector3 d = aimPoint_ - body->position();
    const Vector3 flat(d.x, 0.0f, d.z);
    // Angle gives 0 to 180 without a side, so the sign comes from x: an offset of (-1, 0, 1) gives
    // 45, then -45.
    yaw_ = Vector3::Angle(Vector3::forward(), flat);
    if (flat.x < 0.0f) yaw_ = -yaw_;
    turn_ = Quaternion::Euler(0.0f, yaw_, 0.0f);
    // The share is of the turn still left: a step of 0.02 s covers 0.16 of it, so the turning
    // slows as it nears the aim.
    body->SetRotation(Quaternion::Slerp(body->rotation(), turn_, kTurnRate * Time::deltaTime));
}

void SkillLittleFriend::Update() {
    if (!canAttack) return;
    countTime += Time::deltaTime;
    // At 0.03 s a frame and a bulletTime of 0.2, the seventh frame (0.21) fires; the 0.01 left
    // over is dropped.
    if (countTime <= bulletTime) return;
    countTime = 0.0f;
    Fire();
}

void SkillLittleFriend::Fire() {
    // Path and key are rebuilt only when the bullet count changes, not for every shot.
    if (groupKey_.empty() || groupNum_ != friendBulletNum) {
        groupNum_ = friendBulletNum;
        groupPath_ = Gun::BulletPath(1, friendBulletNum);
        groupKey_ = std::string(battle::KeyOf(groupPath_));
    }
    Transform* muzzle = gun ? gun.get() : transform();
    if (GameObject* group = Sys::Instance().Get(groupKey_, groupPath_, GameParentManager::bulletParent.get())) {
        group->name = fmt::format("{}", damage);
        group->transform()->SetPositionAndRotation(muzzle->position(), muzzle->rotation());
        group->SetActive(true);
    }
    battle::ShowEffect("effects/普通机关枪特效", muzzle->position(), muzzle->rotation());
}

void SkillLittleFriend::SetFiring(bool on) {
    canAttack = on;
    if (friendAnim) friendAnim->SetBool("attack", on);
}

void SkillLittleFriend::StopFight() {
    can = false;
    SetFiring(false);
    enemyTarget.reset();
    countTime = 0.0f;
}

}  // namespace rh
