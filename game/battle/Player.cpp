/*
 * Runs the hero's fight as a small state machine around enemyTarget and canAttack. OnTriggerStay
 * picks a target while the joystick is held, and EnemyFind, called each frame from Update, follows
 * that target, drops it and starts or stops the attack to match. BeginAttack and StopAttack keep
 * the animation and the shared Sys::isEnemy flag in step with canAttack. Bus messages override
 * this from outside: they drop the target, put the hero down, revive him or swap his gun model.
 * The HangUp methods skip targeting and drive the animation and the child guns directly.
 */
#include "game/battle/Player.h"

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Gun.h"
#include "game/battle/KingMissile.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {
// Attack animation speed for a hero row: 180 / coolDown (ms), 1 for a row without one.
float AttackSpeedOf(int heroIndex) {
    const auto& heroes = GameDate::Instance().heroManager.heroArray;
    if (heroIndex < 0 || static_cast<size_t>(heroIndex) >= heroes.size()) return 1.0f;
    const int coolDown = heroes[static_cast<size_t>(heroIndex)].coolDown;
    // A cool-down of 90 gives speed 2 and one of 360 gives 0.5; zero or less falls back to 1
    // instead of being divided by.
    return coolDown > 0 ? 180.0f / static_cast<float>(coolDown) : 1.0f;
}
}  // namespace

void Player::OnEnable() {
    if (!battle::InMenuScene() || !playAnim) return;
    playAnim->speed = 1.0f;
    playAnim->Play("idle");
}

void Player::Start() {
    // 1. On the bus.
    RegisterHandler(this);
    // 2. The attack animation follows the hero's cool-down outside the menu.
    if (!battle::InMenuScene() && playAnim) {
        // maxHeroLv is used as the row index here. The result is also kept in attackSpeed, because
        // Update writes the animator's speed again on every frame of a running fight.
        playAnim->speed = AttackSpeedOf(GameDate::Instance().date.maxHeroLv);
        attackSpeed = playAnim->speed;
    }
    // 3. The shadow waits for the landing.
    if (Transform* s = transform()->Find("shadows")) {
        shadows = s->gameObject();
        shadows->SetActive(false);
    }
    // 4. The target sphere starts small.
    sphereCollider = GetComponent<SphereCollider>();
    if (sphereCollider) sphereCollider->SetRadius(kSphereRadius);
    // 5. The body that enemies touch to end the battle.
    if (GameObject* body = Sys::Instance().Get("heroCollider", "HeroModel/heroCollider", transform())) {
        body->transform()->SetLocalPosition(Vector3::zero());
        body->transform()->SetLocalRotation(Quaternion::identity());
        body->SetActive(true);
    }
    // 6. The chosen weapon's gun model.
    ChangeGun();
}

void Player::OnDestroy() { UnregisterHandler(this); }

void Player::Update() {
    EnemyFind();
    // Above a gauge of 90 the animation drops to a third, so 1.5 becomes 0.5. As this is rewritten
    // each frame, a speed set elsewhere lasts only while fightIsRun is false.
    if (Sys::Instance().fightIsRun && playAnim)
        playAnim->speed = Sys::Instance().redGunNum > 90.0f ? attackSpeed / 3.0f : attackSpeed;
}

void Player::BeginAttack() {
    canAttack = true;
    if (playAnim) {
        playAnim->SetBool("attack", true);
        playAnim->Play("attack", -1, 0.0f);
    }
    Sys::Instance().isEnemy = true;
}

void Player::StopAttack() {
    canAttack = false;
    Sys::Instance().isEnemy = false;
    if (playAnim) {
        playAnim->SetBool("attack", false);
        playAnim->Play("idle");
    }
    // Back at the rest radius, the next search grows outwards from close by and so meets near
    // enemies first.
    if (sphereCollider) sphereCollider->SetRadius(kSphereRadius);
}

void Player::Round(const Vector3& targetPos) {
    const Vector3 hero = transform()->position();
    dir = Vector3(targetPos.x - hero.x, 0.0f, targetPos.z - hero.z);
    angle = Vector3::Angle(Vector3::forward(), dir);
    normal = Vector3::Cross(Vector3::forward(), dir);
    // Angle is unsigned (0 to 180), so the cross product's y gives the side: a target at -x yields
    // y below 0 and turns 90 into -90, one at +x stays at +90.
    if (Vector3::Dot(normal, Vector3::up()) < 0.0f) angle = -angle;   // straight behind counts as +180
    quaternion = Quaternion::AngleAxis(angle, Vector3::up());
    transform()->SetRotation(quaternion);
    Sys::Instance().enemyDistance = Vector3::Distance(hero, targetPos);
}

void Player::EnemyFind() {
    // While the hero is down nothing below runs, so whoever sets down_ must clear the target and
    // isEnemy itself.
    if (battle::InMenuScene() || down_) return;
    // 1. Searching: the sphere grows (the last step may pass gunDis).
    if (!enemyTarget && sphereCollider && sphereCollider->radius() < gunDis)
        sphereCollider->SetRadius(sphereCollider->radius() + Time::deltaTime * kSphereGrowth);
    // 2. Following: aim one unit ahead of the enemy; drop it once it is gone.
    if (Transform* target = enemyTarget) {
        Round(target->position() + target->forward());
        // Tested after the turn, so the hero still faces the enemy's last place on the frame it is
        // dropped.
        if (!target->gameObject()->activeInHierarchy()) {
            enemyTarget = nullptr;
            StopAttack();
        }
    }
    // 3. Nothing to shoot at: stop; a target and a held joystick: shoot.
    YaoGanControl* stick = YaoGanControl::Instance();
    // Catches a target cleared by a message while canAttack was still set. The other branch
    // resumes shooting at a kept target once the joystick is held again.
    if (!enemyTarget && canAttack) StopAttack();
    else if (stick && stick->isturn && enemyTarget && !canAttack) BeginAttack();
}

void Player::OnTriggerStay(Collider& other) {
    YaoGanControl* stick = YaoGanControl::Instance();
    // With several enemies inside the sphere, the first call sets enemyTarget and this test turns
    // the rest away.
    if (down_ || !stick || !stick->isturn || enemyTarget) return;
    if (!other.CompareTag("enemy") && !other.CompareTag("enemy2")) return;
    Transform* target = other.transform();
    enemyTarget = target;
    enemyTargetPos = target->position();
    Round(target->position() + target->forward());
    if (!canAttack && Sys::Instance().fightIsRun) {
        BeginAttack();
        if (sphereCollider) sphereCollider->SetRadius(kSphereRadius);
    }
}

std::string Player::GunModelPath(int weaponId) { return "GunModel/Gun" + std::to_string(weaponId); }

int Player::HeldWeapon() {
    const int id = GameDate::Instance().date.chooseWeaponID;
    // Id 0 comes out as 0 whether or not a model exists for it.
    return Resources::Exists(GunModelPath(id)) ? id : 0;
}

void Player::ChangeGun() {
    const int weapon = HeldWeapon();
    // A model mounted earlier stays in newGun under the hidden mount; the next change to a weapon
    // other than 0 recycles it.
    if (weapon == 0) {
        if (originGun) originGun->SetActive(true);
        if (gunFather) gunFather->gameObject()->SetActive(false);
        return;
    }
    if (originGun) originGun->SetActive(false);
    if (gunFather) gunFather->gameObject()->SetActive(true);
    if (newGun) {
        // Must come before newGunKey_ is overwritten, since the old model goes back under the key
        // it was taken with.
        Sys::Instance().Recycle(newGunKey_, newGun);
        newGun = nullptr;
    }
    const std::string path = GunModelPath(weapon);
    newGunKey_ = battle::KeyOf(path);
    GameObject* model = Sys::Instance().Get(newGunKey_, path, gunFather);
    if (!model) return;
    // A model from the pool may still carry the placement and active state of its last use.
    model->transform()->SetLocalPosition(Vector3::zero());
    model->transform()->SetLocalRotation(Quaternion::identity());
    model->SetActive(true);
    newGun = model;
}

void Player::CallGuns(bool attack, int heroId) {
    // Either child may be absent or have no Gun; it is then skipped.
    for (const char* name : {"gun", "gun (1)"}) {
        Transform* child = transform()->Find(name);
        Gun* gun = child ? child->GetComponent<Gun>() : nullptr;
        if (!gun) continue;
        if (attack) gun->HangUpAttack(heroId);
        else gun->StopAttack();
    }
}

void Player::HangUpAttack(int heroId) {
    // This lasts only where EnemyFind returns early, as in the menu scene; elsewhere its no-target
    // step would stop the attack again.
    canAttack = true;
    Sys::Instance().isEnemy = true;
    if (playAnim) {
        playAnim->SetBool("attack", true);
        playAnim->Play("attack", -1, 0.0f);
        // Uses the row of the hero passed in, not the player's maxHeroLv, so each hero can attack
        // at a different pace.
        playAnim->speed = AttackSpeedOf(heroId);
    }
    CallGuns(true, heroId);
}

void Player::HangUpStopAttack() {
    canAttack = false;
    Sys::Instance().isEnemy = false;
    if (playAnim) {
        playAnim->SetBool("attack", false);
        playAnim->speed = 1.0f;
        playAnim->Play("idle");
    }
    CallGuns(false, 0);
}

void Player::WinPlay() {
    canAttack = false;
    if (playAnim) {
        playAnim->speed = 1.0f;
        playAnim->Play("win");
    }
    transform()->SetRotation(Quaternion::identity());
}

void Player::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kFire) {
        BeginAttack();
    } else if (type == msg::kStopFire) {
        if (playAnim) {
            playAnim->SetBool("attack", false);
            playAnim->Play("idle");
        }
        enemyTarget = nullptr;   // canAttack stays until the next targeting step stops it
    } else if (type == msg::kBeingAttack) {
        // Only the animation is interrupted: canAttack and the target stay as they were.
        if (playAnim) {
            playAnim->SetBool("attack", false);
            playAnim->Play("idle");
        }
    } else if (type == msg::kGameFailed) {
        canAttack = false;
        down_ = true;
        enemyTarget = nullptr;
        // Cleared by hand because EnemyFind does nothing once down_ is set. StopAttack would clear
        // it too, but would also play "idle" on a fallen hero.
        Sys::Instance().isEnemy = false;
        if (playAnim) {
            playAnim->speed = 1.0f;
            playAnim->SetBool("dead", true);
        }
    } else if (type == msg::kHeroGameOverAnim) {
        const int end = Sys::Instance().endState;
        // Any other end state leaves the animation alone.
        if (playAnim && (end == 1 || end == 2)) {
            playAnim->speed = 1.0f;
            playAnim->Play(end == 1 ? "die" : "win");
        }
    } else if (type == msg::kOpenShadow) {
        if (shadows) shadows->SetActive(true);
    } else if (type == msg::kFriendShake) {
        if (gameObject()->activeInHierarchy()) StartCoroutine(MissileHit());
    } else if (type == msg::kHeroRevive) {
        // Targeting starts again from scratch: with down_ cleared, EnemyFind and OnTriggerStay
        // work once more.
        canAttack = false;
        down_ = false;
        enemyTarget = nullptr;
        if (playAnim) {
            playAnim->SetBool("dead", false);
            playAnim->SetBool("attack", false);
            playAnim->Play("idle");
        }
        cmessage_center::Post(msg::kReleaseFireStick);
    } else if (type == msg::kGunModelChange) {
        ChangeGun();
    }
}

void Player::ShowEffect(std::string_view path, const Vector3& position) {
    battle::ShowEffect(path, position, transform()->rotation());
}

// A boss missile lands on the hero: the missile 1 s after the launch, the blast and the
// dizziness 0.4 s later. Slowing the gun is the gun's own reaction to the same message.
Co Player::MissileHit() {
    co_await WaitForSeconds(1.0f);
    // The position is read anew after each wait, so the missile comes down where the hero stands
    // at 1 s and the blast appears where he stands at 1.4 s.
    ShowEffect("little/King Kong/kingkong_guided missile_dd", transform()->position());
    co_await WaitForSeconds(KingMissile::kFallSeconds);
    battle::PlaySound(Sound::Explosion, 1.0f);
    ShowEffect("little/King Kong/boss_dizziness_kingkong", transform()->position() + Vector3(0, 2, 0));
    ShowEffect("little/King Kong/boss_blast_baozha 1", transform()->position() + Vector3(0, -0.5f, 0));
}

}  // namespace rh
