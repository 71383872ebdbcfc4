#include "game/battle/Gun.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/battle/BattleFx.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {
constexpr std::string_view kFlamePath = "little/喷火枪_主角";
}  // namespace

int Gun::ShotDamage(float doubleAttack, float threeAttack, int damage, int addNum, float r) {
    float v = doubleAttack * threeAttack;
    v = v * static_cast<float>(damage);
    v = v * static_cast<float>(addNum);
    v = v * (1.0f + r);
    return Mathf::RoundToInt(v);
}

std::string Gun::BulletPath(int attackType, int bulletNum) {
    switch (attackType) {
        case 2: return "little/bulletHeroFire";
        case 3: return "little/bulletHerolighting";
        case 4: return "little/bulletHeroStorm";
        default: return "little/bulletFather" + std::to_string(bulletNum);
    }
}

void Gun::Start() {
    RegisterHandler(this);
    InforLoad();
}

void Gun::OnDestroy() { UnregisterHandler(this); }

void Gun::InforLoad() {
    const Date& date = GameDate::Instance().date;
    Sys& sys = Sys::Instance();
    const Hero* hero = battle::HeroRow(date.maxHeroLv);
    // 1. Damage: the hero's attack plus the weapon's, cut to a whole number.
    damage = static_cast<int>(static_cast<float>(hero ? hero->attack : 0) + date.weaponAttack);
    sys.bulletDamage = damage;
    // 2. Bullets side by side: which normal group template is used.
    if (hero) bulletNum = hero->bulletNum;
    // 3. The weapon's fire interval (the hero's coolDown only sets his animation speed).
    if (date.weaponBorn != 0.0f) bornNeedTime = date.weaponBorn;
    attackTime = bornNeedTime;
    // 4. The kind follows the weapon: no weapon (id 0) fires normal bullets.
    attackType = date.chooseWeaponID + 1;
    sys.attackType = attackType;
    // 5. Critical chance.
    critRate = date.weaponCritRate;
}

void Gun::HangUpAttack(int heroId) {
    const Date& date = GameDate::Instance().date;
    Sys& sys = Sys::Instance();
    const Hero* hero = battle::HeroRow(heroId);
    damage = static_cast<int>(static_cast<float>(hero ? hero->attack : 0) + date.weaponAttack);
    bulletNum = 1;
    bornNeedTime = sys.hangUpGunTime;
    attackType = hero ? hero->attackType : 1;
    sys.attackType = attackType;
    critRate = date.weaponCritRate;
    canAttack = true;
    countTime = 0.0f;
}

void Gun::HangUpStopAttack(int) { canAttack = false; }

void Gun::BeginAttack() {
    canAttack = true;
    if (attackType != 2) return;
    if (!fireEffect) {
        fireEffect = Sys::Instance().Get(battle::KeyOf(kFlamePath), kFlamePath, transform());
        if (fireEffect) {
            fireEffect->transform()->SetLocalPosition(Vector3::zero());
            fireEffect->transform()->SetRotation(transform()->rotation());
        }
    }
    if (fireEffect) fireEffect->SetActive(true);
    battle::PlayLoop(Sound::FlameLoop, 1.0f);
}

void Gun::StopAttack() {
    canAttack = false;
    if (attackType == 2 && fireEffect) {
        fireEffect->SetActive(false);
        battle::StopLoop(Sound::FlameLoop);
    }
}

void Gun::Update() {
    FireStep();
    // Interval: the overheated gun fires three times slower (the flame four times).
    const float overheat = attackType == 2 ? 4.0f : 3.0f;
    bornNeedTime = Sys::Instance().redGunNum >= 100.0f ? attackTime * overheat : attackTime;
    // The flame shows only while shots keep feeding it.
    if (attackType == 2) {
        fireTime += Time::deltaTime;
        if (fireTime > kFlameHold && fireEffect) {
            fireEffect->SetActive(false);
            fireTime = 0.0f;
        }
    }
}

void Gun::FireStep() {
    Sys& sys = Sys::Instance();
    // 1. No target: hold the count near zero, so a new target is shot at within one interval.
    if (!sys.isEnemy) {
        countTime = std::min(countTime, kIdleCountCap);
        if (canAttack) StopAttack();
        return;
    }
    // 2.-4. Firing: count, and roll for a critical shot every frame.
    if (!canAttack) BeginAttack();
    countTime += Time::deltaTime;
    countCritRate = Random::Range(0.0f, 100.0f);
    addNum = countCritRate < critRate ? 2 : 1;
    // 5. A shot is due (lightning and storm only while the fight runs).
    const bool needsFight = attackType == 3 || attackType == 4;
    if (countTime > bornNeedTime && canAttack && (!needsFight || sys.fightIsRun)) Shoot();
}

void Gun::Shoot() {
    Sys& sys = Sys::Instance();
    countTime = 0.0f;
    if (attackType == 1 || attackType == 4) battle::PlaySound(Sound::GunShot, 0.3f);
    else if (attackType == 3) battle::PlaySound(Sound::LightningShot, 1.0f);

    const std::string path = BulletPath(attackType, bulletNum);
    if (GameObject* group = sys.Get(battle::KeyOf(path), path, GameParentManager::bulletParent)) {
        const float r = Random::Range(-0.05f, 0.05f);
        group->name = std::to_string(ShotDamage(sys.doubleAttack, sys.threeAttack, damage, addNum, r));
        group->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
        group->SetActive(true);
    }

    switch (attackType) {
        case 2:
            if (fireEffect) {
                const float s = std::clamp(sys.enemyDistance * 0.1f, 1.0f, 3.0f);
                fireEffect->transform()->SetLocalScale(Vector3(s, s, s));
                fireTime = 0.0f;
                fireEffect->SetActive(true);
            }
            break;
        case 3:
            if (GameObject* fx = ShotEffect("little/雷电枪")) {
                const float s = sys.enemyDistance * 0.1f;
                fx->transform()->SetLocalScale(Vector3(s, s, s));
            }
            break;
        default:
            ShotEffect("effects/普通机关枪特效");
            break;
    }
}

GameObject* Gun::ShotEffect(std::string_view path) {
    GameObject* fx = battle::ShowEffect(path, transform()->position(), transform()->rotation());
    if (fx) shooutEffect = fx;
    return fx;
}

// A boss missile hit slows the gun from 1.4 s after the launch for 5 s.
Co Gun::MissileSlowDown() {
    co_await WaitForSeconds(1.4f);
    attackTime *= 1.5f;
    co_await WaitForSeconds(5.0f);
    attackTime /= 1.5f;
}

// After a revive the gun fires twice as fast for 5 s.
Co Gun::ReviveBurst() {
    attackTime *= 0.5f;
    co_await WaitForSeconds(5.0f);
    attackTime *= 2.0f;
}

void Gun::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kFire) BeginAttack();
    else if (type == msg::kGameFailed || type == msg::kHeroGameOverAnim || type == msg::kStopFire) StopAttack();
    else if (type == msg::kAttackSpeedUp) attackTime /= 1.3f;
    else if (type == msg::kAttackSpeedDown) attackTime *= 1.3f;
    else if (type == msg::kFriendShake) StartCoroutine(MissileSlowDown());
    else if (type == msg::kHeroRevive) StartCoroutine(ReviveBurst());
}

}  // namespace rh
