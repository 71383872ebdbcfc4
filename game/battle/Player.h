#pragma once
// The hero model's fighting half: it picks the nearest enemy through a growing target sphere,
// turns to it in one step, drives the hero's animation and tells the gun whether it has a target
// (Sys::isEnemy). It also mounts the chosen weapon's gun model. The same component sits on the
// hero shown in the main menu ("beingUI"), where it only idles, and on the idle squad's heroes,
// which their view drives through HangUpAttack / HangUpStopAttack.
//
// Target sphere: a trigger sphere on the hero's own object. Without a target it grows by 60 units
// per second up to `gunDis`; the first enemy it holds while the joystick is held becomes the
// target (in effect the nearest) and it shrinks back to radius 3. The target is kept until its
// object is deactivated or a message drops it.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/IMessage.h"

namespace rh {

class Player : public Component, public IMessage {
public:
    static constexpr float kSphereRadius = 3.0f;    // the target sphere's radius at rest
    static constexpr float kSphereGrowth = 60.0f;   // units per second while searching

    Ref<Animator> playAnim;         // bools "attack", "dead"; states "idle", "attack", "die", "win" (template)
    Ref<Transform> enemyTarget;     // the enemy being shot at; null without a target
    Vector3 enemyTargetPos;         // its position when it was chosen
    Ref<SphereCollider> sphereCollider;   // the target sphere, found on this object at start
    float gunDis = 20.0f;           // largest radius of the target sphere
    bool canAttack = false;         // in the attacking state
    float attackSpeed = 1.0f;       // animation speed of the attacking state (180 / coolDown)
    Vector3 dir;                    // working values of Round
    Vector3 normal;
    float angle = 0.0f;
    Quaternion quaternion;
    Ref<GameObject> shadows;        // the child "shadows", hidden until the landing is over
    Ref<GameObject> originGun;      // the hero's own gun model (template)
    Ref<Transform> gunFather;       // the mount of a chosen weapon's gun model (template)
    Ref<GameObject> newGun;         // the weapon gun model mounted now

    void BeginAttack();
    void StopAttack();
    // Turns the hero at once to face `targetPos` across the ground (height ignored) and stores
    // the straight-line distance in Sys::enemyDistance.
    void Round(const Vector3& targetPos);
    void EnemyFind();
    void ChangeGun();
    // The model template of weapon `weaponId` (1 and up; weapon 0 is the gun the model holds).
    static std::string GunModelPath(int weaponId);
    // The weapon whose model the hero holds, in battle and on the menu's stand: the equipped one,
    // or the rifle (always owned) for a stored id that names no weapon, as the weapons panel
    // equips the rifle for it when it is next shown.
    static int HeldWeapon();
    void HangUpAttack(int heroId);
    void HangUpStopAttack();
    void WinPlay();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    Co MissileHit();
    // Between "gameFailed" and "英雄复活" the hero is down: he takes no target, so neither he nor
    // any gun (which fire on Sys::isEnemy) shoots on while the revive offer or the game-over
    // panel is up.
    bool down_ = false;
    // Effect `path` under the shared effect parent at `position`, turned as the hero, shown.
    void ShowEffect(std::string_view path, const Vector3& position);
    void CallGuns(bool attack, int heroId);
    std::string newGunKey_;   // pool key `newGun` was taken under
};

}  // namespace rh
