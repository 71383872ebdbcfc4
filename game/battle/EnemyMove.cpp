#include "game/battle/EnemyMove.h"

#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleFx.h"
#include "game/battle/DamageShow.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {
constexpr std::string_view kBulletSon = "bulletSon";
constexpr std::string_view kLightBullet = "lightbullet";
constexpr std::string_view kFireBullet = "firebullet";

// A lesson of the tutorial's battle, where every enemy is counted one by one.
bool InTutorialLesson() {
    if (!battle::InTutorialScene()) return false;
    const float t = GameDate::Instance().date.newHandTeacherNum;
    return t >= 1.0f && t <= 3.0f;
}
}  // namespace

void EnemyMove::Awake() {
    rigidbody = GetComponent<Rigidbody>();
    navMeshAgent = GetComponent<NavMeshAgent>();
}

void EnemyMove::OnEnable() {
    // 1. Not yet walking; the spawner has just set the hit points.
    beginMove = false;
    HP = Sys::Instance().enemyHp;
    // 2. Idle pose, then the walk; the entry sequence runs below.
    if (enemyAnim) {
        enemyAnim->Play("m_weapon_idle_A", -1, 0.0f);
        enemyAnim->SetTrigger("move");
    }
    // 3. The tutorial battle counts every enemy one by one.
    if (InTutorialLesson()) gameObject()->tag = "enemy";
    // 4. It groans as it comes up.
    battle::PlayAppearSound();
    // 5. Standing still, heading for the hero.
    if (rigidbody) rigidbody->velocity = Vector3::zero();
    targetPos = Vector3::zero();
    if (moveType == 0 && navMeshAgent) navMeshAgent->speed = enemySpeed;
    // 6.
    StartCoroutine(Entry());
}

Co EnemyMove::Entry() {
    co_await WaitForSeconds(kBornEffectDelay);
    const Sys& sys = Sys::Instance();
    battle::ShowEffect(sys.bornEffect, battle::BornEffectPath(sys.bornEffect), transform()->position() + Vector3::down(),
                       transform()->rotation());
    if (bloodShow) bloodShow->ShowBlood(HP);
    co_await WaitForSeconds(kWalkDelay);
    beginMove = true;
}

void EnemyMove::Start() {
    RegisterHandler(this);
    registered_ = true;
    if (skinnedMeshRenderer && !materials.empty())
        skinnedMeshRenderer->SetSharedMaterial(materials[static_cast<size_t>(Random::Range(0, static_cast<int>(materials.size())))]);
    if (GameObject* bar = Sys::Instance().Get("bloodShow", "UI/bloodShow", transform())) {
        bar->transform()->SetLocalPosition(kBloodShowPos);
        bar->SetActive(true);
        bloodShowObj = bar;
        bloodShow = bar->GetComponent<BloodShow>();
        if (bloodShow) {
            bloodShow->ShowBloodNum(HPNum);
            bloodShow->ShowBlood(HP);
        }
    }
}

void EnemyMove::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void EnemyMove::FixedUpdate() {
    // 1.
    Move();
    // 2. A push lasts one second.
    backTime += Time::deltaTime;
    if (backTime > 1.0f && backTime < 2.0f && rigidbody) rigidbody->velocity = Vector3::zero();
    // 3. The bar faces the camera.
    if (bloodShowObj)
        if (Camera* cam = Camera::main()) bloodShowObj->transform()->SetRotation(cam->transform()->rotation());
}

void EnemyMove::Move() {
    const Sys& sys = Sys::Instance();
    if (!beginMove || !sys.fightIsRun) {
        if (moveType == 0 && navMeshAgent) navMeshAgent->isStopped = true;
        return;
    }
    const float speed = enemySpeed * sys.speedRate;
    if (enemyAnim) enemyAnim->speed = sys.speedRate;
    if (moveType == 0) {
        if (!navMeshAgent) return;
        navMeshAgent->isStopped = false;
        navMeshAgent->speed = speed;
        navMeshAgent->SetDestination(targetPos);
        return;
    }
    // Steering by itself: far away it walks 70 degrees off the straight line, so it comes in on
    // a curve, and within 4 units it turns straight at its target.
    Transform* t = transform();
    const Vector3 to = targetPos - t->position();
    playDis = to.magnitude();
    angle = Vector3::Angle(Vector3::forward(), to);
    normal = Vector3::Cross(Vector3::forward(), to);
    if (normal.y < 0.0f) angle = -angle;
    const float yaw = playDis > kCurveDistance ? angle - kCurveAngle : angle;
    quaternion = Quaternion::Euler(0.0f, yaw, 0.0f);
    t->SetRotation(Quaternion::Lerp(t->rotation(), quaternion, Time::deltaTime * kTurnRate));
    t->SetPosition(t->position() + t->forward() * (speed * Time::deltaTime));
}

void EnemyMove::OnTriggerEnter(Collider& other) {
    if (!beginMove) return;
    if (other.CompareTag(kBulletSon) || other.CompareTag(kLightBullet) || other.CompareTag(kFireBullet)) {
        BulletHit(other);
        return;
    }
    if (other.CompareTag("Player")) {
        beginMove = false;
        // The menu's background fight has no battle to lose: an enemy that gets through leaves
        // the field quietly (no message, no reward box), so none stands about unhittable.
        if (battle::InMenuScene()) {
            Sys::Instance().Recycle(enemyName, gameObject());
            return;
        }
        if (enemyAnim) enemyAnim->SetTrigger("attack");
        cmessage_center::Post(msg::kGameFailed);
    }
}

void EnemyMove::BulletHit(Collider& other) {
    Sys& sys = Sys::Instance();
    // 1. The damage travels in the name of the bullet's group.
    Transform* group = other.transform()->parent();
    const int32_t damage = battle::DamageFromName(group ? std::string_view(group->gameObject()->name) : std::string_view());
    HP -= damage;
    const Vector3 pos = transform()->position();
    const Quaternion rot = transform()->rotation();
    // 2. The number, larger for a critical hit (the menu's background fight shows none).
    if (!battle::InMenuScene()) {
        const bool high = static_cast<float>(damage) > static_cast<float>(sys.bulletDamage) * 1.5f;
        const std::string_view key = high ? "damageHighShow" : "damageShow";
        GameObject* label = sys.Get(key, high ? "UI/damageHighShow" : "UI/damageShow", GameParentManager::effectParent.get());
        if (label) {
            label->transform()->SetPosition(pos);
            label->SetActive(true);
            if (DamageShow* d = label->GetComponent<DamageShow>()) d->BeginMove(damage);
        }
    }
    // 3. Effect and sound by kind of bullet.
    deadEffect = battle::ShowBulletHit(other.tag(), pos, rot);
    // 4.
    backTime = 0.0f;
    const std::string tag = other.tag();   // the collider may go with this enemy's death
    if (HP <= 0) {
        EnemyDead(tag);
        return;
    }
    ShowHurt();
    // 5. The push: hardest next to the hero, none from 10 units out.
    if (beColl && rigidbody) {
        const float strength = kPushFactor * Mathf::Clamp(kPushRange - Vector3::Distance(pos, Vector3::zero()), 0.0f, kPushRange);
        rigidbody->AddForce(other.transform()->forward().normalized() * strength, ForceMode::Force);
    }
}

void EnemyMove::OnTriggerStay(Collider& other) {
    // A robot decoy draws it in; close enough, it stops and attacks the robot until it blows up.
    if (!beginMove || enemySpeed <= 0.0f) return;
    if (battle::RobotTaunt(other, transform()->position(), targetPos)) {
        enemySpeed = 0.0f;
        if (enemyAnim) enemyAnim->SetBool("attack2", true);
    }
}

void EnemyMove::OnTriggerExit(Collider& other) {
    if (beginMove && other.CompareTag(kBulletSon) && rigidbody) rigidbody->velocity = Vector3::zero();
}

void EnemyMove::ShowHurt() {
    if (bloodShow) bloodShow->ShowBlood(HP);
    if (moveType != 1 && enemyAnim) enemyAnim->Play("ZombieA_hited", -1, 0.0f);
}

void EnemyMove::EnemyBeHurt(int32_t damage, std::string_view ssss) {
    if (!gameObject()->activeInHierarchy()) return;   // already back in the pool
    HP -= damage;
    deadEffect = battle::ShowOtherHit(transform()->position(), transform()->rotation());
    if (HP <= 0) EnemyDead(ssss);
    else ShowHurt();
}

void EnemyMove::EnemyDead(std::string_view bulletName) {
    GameObject* go = gameObject();
    if (!go->activeInHierarchy()) return;   // a second blow in the same step
    Sys& sys = Sys::Instance();
    // 1.
    beginMove = false;
    battle::PlaySound(Sound::EnemyDeath);
    // 2. Ordinary enemies are counted here, group members by the battle controller.
    auto dead = std::make_shared<s_message>(msg::kEnemyDead);
    if (go->CompareTag("enemy")) {
        sys.deadEnemyNum += 1;
        go->tag = "null";
        dead->m_int = 1;
    } else {
        dead->m_int = 2;
    }
    cmessage_center::Post(dead);
    // 3.
    const Vector3 pos = transform()->position();
    const Quaternion rot = transform()->rotation();
    if (bulletName == kFireBullet) enemyDeadEffect = battle::ShowEffect("little/喷火枪死亡", pos + Vector3::up(), rot);
    else enemyDeadEffect = battle::ShowEffect("little/enemyDeadEffect", pos + Vector3::up(), rot);
    // 4. What it leaves behind.
    if (battle::InMenuScene()) battle::ShowEffect("little/boxCoinFly", pos, Quaternion::identity());
    else battle::ShowEffect("skillEnergy", "Skill/energy", pos, Quaternion::identity());
    // 5.
    go->tag = "enemy";
    sys.Recycle(enemyName, go);
}

void EnemyMove::StepBackFromHero(Transform* t, Rigidbody* body, float clearance) {
    Vector3 away(t->position().x, 0.0f, t->position().z);
    if (away.magnitude() >= clearance) return;
    away = away.sqrMagnitude() > 1e-6f ? away.normalized() : Vector3(-t->forward().x, 0.0f, -t->forward().z).normalized();
    if (away.sqrMagnitude() < 1e-6f) away = Vector3::back();
    t->SetPosition(Vector3(away.x * clearance, t->position().y, away.z * clearance));
    if (body) body->velocity = Vector3::zero();
}

Co EnemyMove::WalkAgain() {
    co_await WaitForSeconds(kReviveDelay);
    beginMove = true;
}

Co EnemyMove::LightingLink(Vector3 strikePoint) {
    co_await WaitForSeconds(kLightingStep);
    if (GameObject* link = Sys::Instance().Get("雷电枪链接雷电", "little/雷电枪链接雷电", GameParentManager::effectParent.get())) {
        const float s = lightingDistance * 0.2f;
        link->transform()->SetLocalScale(Vector3(s, s, s));
        link->transform()->SetPosition(strikePoint);
        link->SetActive(true);
        link->transform()->LookAt(transform()->position());
        lightingEffect = link;
    }
    co_await WaitForSeconds(kLightingStep);
    EnemyBeHurt(Sys::Instance().bulletDamage, "ssss");
}

void EnemyMove::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kEnemyAllDead) {
        if (gameObject()->activeInHierarchy()) EnemyDead("ssssss");
    } else if (type == msg::kGameFailed) {
        beginMove = false;
    } else if (type == msg::kLighting) {
        if (!gameObject()->activeInHierarchy()) return;
        lightingDistance = Vector3::Distance(transform()->position(), m.m_pos);
        if (lightingDistance < kLightingRange) StartCoroutine(LightingLink(m.m_pos));
    } else if (type == msg::kRobotExplode) {
        enemySpeed = kBaseSpeed;
        targetPos = Vector3::zero();
        if (beginMove && Vector3::Distance(transform()->position(), m.m_pos) < m.m_float) {
            EnemyBeHurt(m.m_int, kFireBullet);
            if (enemyAnim) enemyAnim->SetBool("attack2", false);
        }
    } else if (type == msg::kHeroRevive) {
        if (!gameObject()->activeInHierarchy()) return;
        StepBackFromHero(transform(), rigidbody);
        StartCoroutine(WalkAgain());
    } else if (type == msg::kEnemySlowDown) {
        enemySpeed = kSlowSpeed;
    }
}

}  // namespace rh
