#include "game/battle/SpecialEnemyTwo.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/BattleFx.h"
#include "game/battle/DamageShow.h"
#include "game/battle/EnemyMove.h"
#include "game/battle/WaveMath.h"
#include "game/core/EnemyKinds.h"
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
constexpr float kTutorialLessonTwo = 2.0f;    // Date::newHandTeacherNum of the lesson that keeps bosses going

bool InLessonTwo() { return GameDate::Instance().date.newHandTeacherNum == kTutorialLessonTwo; }

// The signed yaw in degrees from the world forward axis to `to`: positive when the cross product
// points up, as the hero turns (a vector straight behind gives +180).
float SignedYaw(const Vector3& to) {
    float a = Vector3::Angle(Vector3::forward(), to);
    if (Vector3::Cross(Vector3::forward(), to).y < 0.0f) a = -a;
    return a;
}
}  // namespace

// ---- table ----

const Enemy* SpecialEnemyTwo::EnemyRow(int32_t enemyId) {
    for (const Enemy& e : GameDate::Instance().enemys.enemyArray)
        if (e.skillId != 0 && e.id == enemyId) return &e;
    return nullptr;
}

std::array<int32_t, 2> SpecialEnemyTwo::TriggerHps(const Enemy& row, int32_t hp) {
    std::array<int32_t, 2> out{};
    for (size_t k = 0; k < out.size() && k < row.triggerSkill.size(); ++k) {
        // The whole-number product first and one rounding after: 30 % left of 1000 is 300, where
        // 0.3f x 1000 would be 299.99997 and cut to 299.
        const float kept = static_cast<float>(100 - row.triggerSkill[k]) * static_cast<float>(hp);
        out[k] = static_cast<int32_t>(kept * 0.01f);
    }
    return out;
}

int32_t SpecialEnemyTwo::BulletLoss(int32_t damage, float specialInjury) {
    return static_cast<int32_t>(static_cast<float>(damage) + specialInjury);
}

// ---- appearing ----

void SpecialEnemyTwo::Awake() { rigidbody_ = GetComponent<Rigidbody>(); }

void SpecialEnemyTwo::OnEnable() {
    if (rigidbody_) rigidbody_->velocity = Vector3::zero();
    if (enemyAnim) {
        enemyAnim->Play("m_weapon_idle_A", -1, 0.0f);
        enemyAnim->SetTrigger("move");
    }
    const Vector3 toHero = Vector3::zero() - transform()->position();
    if (toHero.sqrMagnitude() > 0.0f) transform()->SetRotation(Quaternion::LookRotation(toHero));
    StartCoroutine(Entry());
}

Co SpecialEnemyTwo::Entry() {
    co_await WaitForSeconds(kEntryTime);
    if (dead_) co_return;
    beginMove = true;
    if (enemyAnim) enemyAnim->Play("ZombieA_walk", -1, 0.0f);
}

void SpecialEnemyTwo::Start() {
    battle::PlayAppearSound();
    RegisterHandler(this);
    registered_ = true;
    if (GameObject* bar = Sys::Instance().Get("bloodShow", "UI/bloodShow", transform())) {
        bar->transform()->SetLocalPosition(kBloodShowPos);
        bar->SetActive(true);
        bloodShowObj = bar;
        bloodShow = bar->GetComponent<BloodShow>();
        if (bloodShow) bloodShow->ShowBloodNum(BloodShow::kLayers);
    }
}

void SpecialEnemyTwo::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void SpecialEnemyTwo::EnemyInforGive(int32_t enemyId, int32_t enemyHp) {
    id = enemyId;
    kind_ = FindEnemyKind(enemyId);
    HP = enemyHp;
    totalHp = enemyHp;
    if (const Enemy* row = EnemyRow(enemyId)) {
        triggerHps = TriggerHps(*row, HP);
        enemySpeed = static_cast<float>(row->moveSpeed);
        skillId = row->skillId;
    }
    if (enemyAnim) enemyAnim->SetTrigger("move");
    StartCoroutine(ShowBarLater());
}

Co SpecialEnemyTwo::ShowBarLater() {
    co_await WaitForSeconds(kBarDelay);
    if (bloodShow && !dead_) bloodShow->ShowBlood(HP);
}

// ---- walking ----

void SpecialEnemyTwo::FixedUpdate() {
    Walk();
    if (bloodShowObj)
        if (Camera* cam = Camera::main()) bloodShowObj->transform()->SetRotation(cam->transform()->rotation());
    // A push lasts a second: the body is stopped between 1 and 2 s after the last hit.
    backTime += Time::deltaTime;
    if (backTime > 1.0f && backTime < 2.0f && rigidbody_) rigidbody_->velocity = Vector3::zero();
}

void SpecialEnemyTwo::Walk() {
    if (!beginMove) return;
    const Sys& sys = Sys::Instance();
    if (!sys.fightIsRun) {
        // The battle is over (or lost): it stands, except while the tutorial's second lesson runs.
        if (InLessonTwo()) return;
        beginMove = false;
        if (enemyAnim) enemyAnim->SetTrigger("stand");
        return;
    }
    Transform* t = transform();
    angle = SignedYaw(targetPos - t->position());   // the height difference counts here
    quaternion = Quaternion::Euler(0.0f, angle, 0.0f);
    t->SetRotation(Quaternion::Lerp(t->rotation(), quaternion, Time::deltaTime * kTurnRate));
    t->SetPosition(t->position() + t->forward() * (enemySpeed * sys.speedRate * Time::deltaTime));
    if (enemyAnim) enemyAnim->speed = sys.speedRate;
}

void SpecialEnemyTwo::OnTriggerStay(Collider& other) {
    // A robot decoy draws it in; close enough, it stops and attacks the robot until it blows up.
    if (!beginMove || enemySpeed <= 0.0f) return;
    if (battle::RobotTaunt(other, transform()->position(), targetPos)) {
        enemySpeed = 0.0f;
        if (enemyAnim) enemyAnim->SetBool("attack2", true);
    }
}

// ---- hits ----

void SpecialEnemyTwo::OnTriggerEnter(Collider& other) {
    if (!beginMove || dead_) return;
    if (other.CompareTag(kBulletSon) || other.CompareTag(kLightBullet) || other.CompareTag(kFireBullet)) {
        BulletHit(other);
        return;
    }
    if (other.CompareTag("Player")) {
        beginMove = false;
        if (enemyAnim) enemyAnim->SetTrigger("attack");
        cmessage_center::Post(msg::kGameFailed);
        if (kind_ && !kind_->touch.empty())
            battle::ShowEffect(kind_->touch, transform()->position() + Vector3(0, -0.5f, 0), transform()->rotation());
    }
}

void SpecialEnemyTwo::BulletHit(Collider& other) {
    Sys& sys = Sys::Instance();
    const Vector3 pos = transform()->position();
    const Quaternion rot = transform()->rotation();
    // 1. Effect and sound by kind of bullet.
    deadEffect = battle::ShowBulletHit(other.tag(), pos, rot);
    // 2. The damage travels in the name of the bullet's group.
    Transform* group = other.transform()->parent();
    const int32_t d = battle::DamageFromName(group ? std::string_view(group->gameObject()->name) : std::string_view());
    // 3. The number, larger for a critical hit.
    const bool high = static_cast<float>(sys.bulletDamage) * 1.5f < static_cast<float>(d);
    if (GameObject* label = battle::ShowEffect(high ? "UI/damageHighShow" : "UI/damageShow", pos, Quaternion::identity()))
        if (DamageShow* number = label->GetComponent<DamageShow>()) number->BeginMove(d);
    // 4. A small push along the bullet, hardest next to the hero.
    if (rigidbody_) {
        const float strength = Mathf::Clamp(kPushRange - Vector3::Distance(pos, Vector3::zero()), 0.0f, kPushRange) * kPushFactor;
        rigidbody_->AddForce(other.transform()->forward().normalized() * strength, ForceMode::Force);
    }
    // 5. The chosen weapon adds its special damage.
    HP -= BulletLoss(d, GameDate::Instance().date.specialInjury);
    // 6. The skill may start before the death check (the thresholds' own order).
    SkillCheck();
    backTime = 0.0f;
    // 7.
    if (HP <= 0) Die();
    else ShowHurt();
}

void SpecialEnemyTwo::ShowHurt() {
    if (enemyAnim) enemyAnim->Play("ZombieA_hited", -1, 0.0f);
    if (bloodShow) bloodShow->ShowBlood(HP);
}

void SpecialEnemyTwo::EnemyBeHurt(int32_t damage) {
    if (!Alive()) return;
    HP -= damage;
    deadEffect = battle::ShowOtherHit(transform()->position(), transform()->rotation());
    if (HP <= 0) {
        Die();
        return;
    }
    if (beginMove && enemyAnim) enemyAnim->Play("ZombieA_hited", -1, 0.0f);
    if (bloodShow) bloodShow->ShowBlood(HP);
}

// ---- skills ----

void SpecialEnemyTwo::SkillCheck() {
    if (skillId == 0 || triggerNum >= kSkillUses) return;
    if (triggerHps[static_cast<size_t>(triggerNum)] >= HP && !InLessonTwo()) {
        StartCoroutine(SkillSequence());
        triggerNum += 1;
    }
}

Co SpecialEnemyTwo::SkillSequence() {
    // 1. It stops: no walking, no hits, no harm.
    inSkill_ = true;
    beginMove = false;
    co_await WaitForSeconds(kSkillStop);
    if (dead_) co_return;
    // 2. The wind-up; the hero takes no "boss" as a new target meanwhile.
    gameObject()->tag = "boss";
    if (enemyAnim) enemyAnim->Play("skill", -1, 0.0f);
    co_await WaitForSeconds(kSkillWindUp);
    if (dead_) co_return;
    // 3. The skill; some hold still a while after it (the ape while its missile flies).
    ShowSkill();
    if (kind_ && kind_->skillHold > 0.0f) {
        co_await WaitForSeconds(kind_->skillHold);
        if (dead_) co_return;
    }
    // 4.
    beginMove = true;
    gameObject()->tag = "enemy";
    inSkill_ = false;
}

void SpecialEnemyTwo::ShowSkill() {
    switch (skillId) {
        case Enemys::kSkillSpiders: CallSpiders(); break;
        case Enemys::kSkillSceneEffect: cmessage_center::Post(msg::kScreenGreen); break;
        case Enemys::kSkillMissile: cmessage_center::Post(msg::kFriendShake); break;
        default: break;
    }
}

void SpecialEnemyTwo::CallSpiders() {
    const auto& rows = GameDate::Instance().enemys.enemyArray;
    const EnemyKind* spider = FindEnemyKind(kLittleSpiderId, EnemyRole::Summoned);
    if (rows.size() <= Enemys::kSummonRow || rows[Enemys::kSummonRow].skillPara.size() < 2 || !spider) {
        Log::Error("{}: enemyArray[{}].skillPara: no little spiders to call (expected a count and a share of the boss's health)",
                   Enemys::kAssetPath, Enemys::kSummonRow);
        return;
    }
    const std::vector<int32_t>& para = rows[Enemys::kSummonRow].skillPara;
    const int32_t n = std::max(para[0], 0);
    const int32_t hp = static_cast<int32_t>(static_cast<float>(totalHp) * static_cast<float>(para[1]) * 0.01f);
    for (const Vector3& at : wave::CirclePoints(transform()->position(), kSpiderCircle, n)) {
        GameObject* go = Sys::Instance().Get(spider->key, spider->path, GameParentManager::enemyParent.get());
        if (!go) continue;
        const Vector3 toHero = Vector3::zero() - at;
        go->transform()->SetPositionAndRotation(at, toHero.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(toHero) : Quaternion::identity());
        go->SetActive(true);
        if (SpecialEnemyTwo* s = go->GetComponent<SpecialEnemyTwo>()) s->EnemyInforGive(kLittleSpiderId, hp);
    }
    // The battle counts them from now on.
    auto added = std::make_shared<s_message>(msg::kTotalEnemyAdd);
    added->m_int = n;
    cmessage_center::Post(added);
}

// ---- lightning, messages, death ----

Co SpecialEnemyTwo::LightingLink(Vector3 strikePoint, float delay) {
    co_await WaitForSeconds(delay);
    if (!Alive()) co_return;
    const Vector3 toBoss = transform()->position() - strikePoint;
    if (GameObject* link = battle::ShowEffect("little/雷电枪链接雷电", strikePoint, Quaternion::Euler(0.0f, SignedYaw(toBoss), 0.0f))) {
        // The link is 5 units long at scale 1: stretched to reach the boss.
        const float s = toBoss.magnitude() * 0.2f;
        link->transform()->SetLocalScale(Vector3(s, s, s));
        lightingEffect = link;
    }
    EnemyBeHurt(Sys::Instance().bulletDamage);
}

Co SpecialEnemyTwo::WalkAgain() {
    co_await WaitForSeconds(kReviveDelay);
    if (!dead_ && !inSkill_) beginMove = true;
}

void SpecialEnemyTwo::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kEnemyAllDead) {
        if (Alive()) Die();
    } else if (type == msg::kLighting) {
        if (!Alive()) return;
        lightingDistance = Vector3::Distance(transform()->position(), m.m_pos);
        if (lightingDistance >= kLightingRange) return;
        lightTime = Random::Range(kLightingDelayMin, kLightingDelayMax);
        StartCoroutine(LightingLink(m.m_pos, lightTime));
    } else if (type == msg::kRobotExplode) {
        if (dead_) return;
        targetPos = Vector3::zero();
        if (enemyAnim) enemyAnim->SetBool("attack2", false);
        enemySpeed = kBaseSpeed;
        if (beginMove && Vector3::Distance(transform()->position(), m.m_pos) < m.m_float) EnemyBeHurt(m.m_int);
    } else if (type == msg::kHeroRevive) {
        if (!Alive()) return;
        // Back far enough that its own trigger volume is clear of the hero's body.
        float clearance = EnemyMove::kReviveClearance;
        if (const SphereCollider* volume = GetComponent<SphereCollider>()) {
            const Vector3 s = transform()->lossyScale();
            clearance = std::max(clearance, volume->radius() * std::max({s.x, s.y, s.z}) + kHeroBodyClearance);
        }
        EnemyMove::StepBackFromHero(transform(), rigidbody_, clearance);
        StartCoroutine(WalkAgain());
    }
}

void SpecialEnemyTwo::Die() {
    if (dead_) return;
    dead_ = true;
    GameObject* go = gameObject();
    Sys& sys = Sys::Instance();
    battle::PlaySound(Sound::EnemyDeath);
    beginMove = false;
    go->tag = "null";
    sys.deadEnemyNum += 1;
    cmessage_center::Post(msg::kEnemyDead);
    const Vector3 pos = transform()->position();
    const Quaternion rot = transform()->rotation();
    if (kind_ && !kind_->death.empty()) battle::ShowEffect(kind_->death, pos, rot);
    else battle::ShowEffect("little/enemyDeadEffect", pos + Vector3::up(), rot);
    battle::ShowEffect("skillEnergy", "Skill/energy", pos, Quaternion::identity());
    // Gone for everyone at once (targets, lightning, the bomb), destroyed at the end of the frame.
    go->SetActive(false);
    Destroy(go);
}

}  // namespace rh
