/*
 * Runs a partner that takes its numbers from the partner table at its stored level, turns to an
 * enemy in range and fires at a fixed interval. Physics callbacks take and drop the target and
 * switch canAttack through BeginAttack and StopAttack; Update counts time only while that flag is
 * set, then calls Shoot. While `targeting_` is set no other target is taken, which the stun uses
 * by making the partner its own target. LoadInfor has to come before the first shot, since it sets
 * the interval, damage and attack kind.
 */
#include "game/battle/FriendControl.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Gun.h"
#include "game/battle/HandBoomControl.h"
#include "game/battle/KingMissile.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {
constexpr std::string_view kFlamePath = "little/喷火枪_主角";
using namespace partner_kind;
}  // namespace

// ---- the partner's row ----

const Partner& FriendControl::PartnerReturn(int id, int lv) { return GameDate::Instance().partners.PartnerReturn(id, lv); }

// The level is stored under the partnerNameEng of the level 1 row. A missing entry and a stored 0
// both mean not owned and pass without a warning, so a level that is returned is at least 1.
std::optional<int> FriendControl::StoredLevel(int id) {
    const std::string& key = PartnerReturn(id, 1).partnerNameEng;
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // An entry of another type answers the fallback, whichever it is.
    const int low = PlayerPrefs::GetInt(key, INT_MIN), high = PlayerPrefs::GetInt(key, INT_MAX);
    if (low != high) {
        Log::Warning("partner {}: the stored level \"{}\" is not an integer; the partner is not owned in this battle", id, key);
        return std::nullopt;
    }
    if (low < 0) {
        Log::Warning("partner {}: the stored level \"{}\" is {}; the partner is not owned in this battle", id, key, low);
        return std::nullopt;
    }
    if (low == 0) return std::nullopt;
    return low;
}

// One pass keeps both the exact level and the highest one. With rows 1, 2 and 5, level 7 gets row
// 5 and a warning, while level 3 gets nullptr, as does an id without rows; LoadInfor then asks
// PartnerReturn.
const Partner* FriendControl::RowFor(int id, int level) {
    const Partner* exact = nullptr;
    const Partner* top = nullptr;
    for (const Partner& p : GameDate::Instance().partners.partnerArray) {
        if (p.id != id) continue;
        if (p.level == level) exact = &p;   // the last match, as the table's lookup answers
        if (!top || p.level > top->level) top = &p;
    }
    if (exact || !top) return exact;
    if (level > top->level) {
        Log::Warning("partner {}: stored level {} is beyond its top level {}; it fights at level {}", id, level, top->level, top->level);
        return top;
    }
    return nullptr;
}

void FriendControl::LoadInfor() {
    // 1.-2. Owned at all?
    const std::optional<int> level = StoredLevel(friendId);
    if (!level) {
        // Start goes on after this return and registers the hidden partner too, which is why
        // message() checks for activity before it starts a stun.
        gameObject()->SetActive(false);
        return;
    }
    // 3. The level's numbers (a partner the table lacks plays the table's first row).
    const Partner* found = RowFor(friendId, *level);
    const Partner& row = found ? *found : PartnerReturn(friendId, *level);
    // coolDown is in milliseconds: 1500 becomes 1.5 s between shots.
    bornNeedTime = static_cast<float>(row.coolDown) / 1000.0f;
    bulletNum = row.bulletNum;
    damge = row.attack;
    collideRadius = static_cast<float>(row.range);
    if (sphereCollider) sphereCollider->SetRadius(collideRadius);
    attackType = row.attackType;
    // 4. The flamethrower's flame, on the first muzzle and hidden until it fires.
    if (attackType == kFlame && !fireEffect && !gun.empty() && gun.front()) {
        if (GameObject* flame = Sys::Instance().Get(battle::KeyOf(kFlamePath), kFlamePath, gun.front())) {
            flame->transform()->SetLocalPosition(Vector3::zero());
            flame->transform()->SetRotation(transform()->rotation());
            flame->SetActive(false);
            fireEffect = flame;
        }
    }
}

void FriendControl::Start() {
    LoadInfor();
    RegisterHandler(this);
    registered_ = true;
}

void FriendControl::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

// ---- targets ----

void FriendControl::FixedUpdate() {
    turnedHome_ = false;
    if (!targeting_) return;
    // Run every step, whatever stays in range: a target gone (died, returned to the pool or
    // destroyed) is dropped.
    Transform* target = enemyTarget;
    if (!target || !target->gameObject()->activeInHierarchy()) {
        enemyTarget = nullptr;
        targeting_ = false;
        StopAttack();
        return;
    }
    // Aims one unit ahead of the target along its facing: an enemy at (0, 0, 10) facing (0, 0, -1)
    // is aimed at as (0, 0, 9).
    Round(target->position() + target->forward());
}

void FriendControl::OnTriggerStay(Collider& other) {
    if (targeting_) return;
    // The first enemy reported in range, not the nearest.
    if (other.CompareTag("enemy") || other.CompareTag("enemy2")) {
        Transform* t = other.transform();
        enemyTarget = t;
        targeting_ = true;
        enemyTargetPos = t->position();
        if (!canAttack && Sys::Instance().fightIsRun) BeginAttack();
    }
    // Until then it looks to the hero (once a step, however many colliders stay).
    if (!turnedHome_) {
        Round(Vector3::zero());
        turnedHome_ = true;
    }
}

// Turns about the vertical axis only, as the height difference is dropped. Vector3::Angle has no
// sign, so the cross product supplies it: its y equals dir.x, and a dir of (-1, 0, 0) gives 90,
// flipped to -90. Each call covers a fraction of the angle left, so the turn slows as it closes
// in.
void FriendControl::Round(const Vector3& targetPos) {
    const Vector3 p = transform()->position();
    dir = Vector3(targetPos.x - p.x, 0.0f, targetPos.z - p.z);
    angle = Vector3::Angle(Vector3::forward(), dir);
    normal = Vector3::Cross(Vector3::forward(), dir);
    if (Vector3::Dot(normal, Vector3::up()) < 0.0f) angle = -angle;
    quaternion = Quaternion::AngleAxis(angle, Vector3::up());
    transform()->SetRotation(Quaternion::Lerp(transform()->rotation(), quaternion, Time::deltaTime * kTurnRate));
}

// ---- firing ----

void FriendControl::BeginAttack() {
    canAttack = true;
    if (attackType == kBullets && shootEffect) shootEffect->Play();
    if (fireEffect) fireEffect->SetActive(true);
}

void FriendControl::StopAttack() {
    canAttack = false;
    if (attackType == kBullets && shootEffect) shootEffect->Stop();
    if (fireEffect) fireEffect->SetActive(false);
}

// StopAttack does not clear countTime, so time gathered on one target counts towards the first
// shot at the next. The reset to zero drops any excess over the interval, and a long frame still
// gives one shot.
void FriendControl::Update() {
    if (!canAttack || !Sys::Instance().fightIsRun) return;
    countTime += Time::deltaTime;
    if (countTime <= bornNeedTime) return;
    countTime = 0.0f;
    Shoot();
}

// Bullets, fire bullets and grenades carry the damage of the partner's row; flame and lightning
// carry the hero's current bulletDamage. The first two kinds fire from each muzzle that is set, so
// three muzzles release three groups under one sound; the others use only the first.
void FriendControl::Shoot() {
    auto attack = [this] {
        if (friendAnim) friendAnim->Play("attack", -1, 0.0f);
    };
    Transform* first = gun.empty() ? nullptr : gun.front().get();
    const int32_t heroDamage = Sys::Instance().bulletDamage;
    switch (attackType) {
        case kBullets: {
            const std::string path = Gun::BulletPath(1, bulletNum);
            for (const Ref<Transform>& m : gun)
                if (m) {
                    FireGroup(battle::KeyOf(path), path, m, damge);
                    attack();
                }
            battle::PlaySound(Sound::GunShot, 0.3f);
            break;
        }
        case kFireBullets:
            for (const Ref<Transform>& m : gun)
                if (m) {
                    FireGroup("bulletFire", "little/bulletFire", m, damge);
                    attack();
                }
            if (shootBoomEffect) shootBoomEffect->Play();
            battle::PlaySound(Sound::EnemyHitByFlame, 0.6f);
            break;
        case kGrenades:
            // After a stun the partner attacks with no target; a grenade kind then throws nothing,
            // though its interval is spent.
            if (!enemyTarget) break;
            attack();
            StartCoroutine(GrenadeLater());
            break;
        case kFlame:
            if (!first) break;
            FireGroup("bulletHeroFire", "little/bulletHeroFire", first, heroDamage);
            attack();
            battle::PlaySound(Sound::EnemyHitByFlame, 0.4f);
            break;
        case kLightning:
            if (!first) break;
            FireGroup("bulletHerolighting", "little/bulletHerolighting", first, heroDamage);
            if (GameObject* fx = battle::ShowEffect("little/雷电枪", first->position(), first->rotation())) shooutEffect = fx;
            attack();
            battle::PlaySound(Sound::LightningShot, 0.6f);
            break;
        default: break;
    }
}

// Writes the damage into the group's name as text, so 25 becomes "25". Name and pose are set
// before SetActive(true), so code run by that call finds them ready. Returns nullptr when Sys
// gives no group.
GameObject* FriendControl::FireGroup(std::string_view key, std::string_view path, Transform* muzzle, int damage) {
    GameObject* group = Sys::Instance().Get(key, path, GameParentManager::bulletParent.get());
    if (!group) return nullptr;
    group->name = std::to_string(damage);
    group->transform()->SetPositionAndRotation(muzzle->position(), muzzle->rotation());
    group->SetActive(true);
    Buttlet = group;
    return group;
}

Co FriendControl::GrenadeLater() {
    co_await WaitForSeconds(kGrenadeDelay);
    HandBoomShow();
}

// The muzzle is read again after the delay, so the grenade starts from where the partner points
// now, not from where it pointed when the throw began.
void FriendControl::HandBoomShow() {
    Transform* first = gun.empty() ? nullptr : gun.front().get();
    if (!first) return;
    GameObject* grenade = FireGroup("handboom", "little/handboom", first, damge);
    if (!grenade) return;
    if (HandBoomControl* boom = grenade->GetComponent<HandBoomControl>()) boom->EndPos();
    battle::PlaySound(Sound::GrenadeLand, 0.7f);
}

// ---- messages ----

void FriendControl::message(const s_message& m) {
    if (m.m_type == msg::kFriendShake) {
        if (gameObject()->activeInHierarchy()) StartCoroutine(Stun());
    } else if (m.m_type == msg::kHeroGameOverAnim) {
        StopAttack();
    }
}

// A boss missile: it comes down on the partner 1 s after the launch and stuns it when its fall is
// over, 0.4 s later.
Co FriendControl::Stun() {
    co_await WaitForSeconds(kMissileDelay);
    const Quaternion rot = transform()->rotation();
    battle::ShowEffect("little/King Kong/kingkong_guided missile_dd", transform()->position(), rot);
    co_await WaitForSeconds(KingMissile::kFallSeconds);
    // Its own target, so that it takes no enemy.
    enemyTarget = transform();
    // With itself as target, OnTriggerStay returns at once and FixedUpdate turns it towards its
    // own forward, so it holds its heading until WakeUp.
    targeting_ = true;
    stunned_ = true;
    StopAttack();
    StartCoroutine(WakeUp(++stunSerial_));
    battle::ShowEffect("little/King Kong/boss_dizziness_kingkong", transform()->position() + Vector3(0, 2, 0), rot);
    battle::ShowEffect("little/King Kong/boss_blast_baozha 1", transform()->position() + Vector3(0, -0.5f, 0), rot);
}

Co FriendControl::WakeUp(uint64_t stun) {
    co_await WaitForSeconds(kStunTime);
    // If a second missile lands during the first stun, stunSerial_ goes from 1 to 2: the wake-up
    // holding 1 ends here and the one holding 2 clears the stun.
    if (stun != stunSerial_) co_return;   // a later missile keeps it down: its own wake-up ends the stun
    enemyTarget = nullptr;
    targeting_ = false;
    stunned_ = false;
    // Straight ahead until it takes a new target.
    if (Sys::Instance().fightIsRun) BeginAttack();
}

}  // namespace rh
