#pragma once
// One gun of a hero model ("gun", and "gun (1)" on models with two): while the hero has a target
// (Sys::isEnemy) it fires bullet groups of its kind at its fire interval. Each shot takes a group
// from the pool, names it with the shot's damage (enemies read the name), places it at the gun
// and shows it, plays the kind's sound and shows the shot effect.
//
// Kinds (attackType): 1 normal bullets, 2 flame, 3 lightning, 4 storm. The overheat gauge
// Sys::redGunNum at 100 or more makes the interval 3 times as long (4 times for the flame).
// Speed changes by message multiply `attackTime` and are undone by the inverse factor when their
// own time ends, so overlapping ones compose.
#include <string>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/IMessage.h"

namespace rh {

class Gun : public Component, public IMessage {
public:
    static constexpr float kIdleCountCap = 0.1f;   // s: countTime kept at most this while there is no target
    static constexpr float kFlameHold = 0.2f;      // s the flame shows after the last shot

    int damage = 1;              // base damage of a shot before the factors
    int bulletNum = 3;           // suffix of the normal bullet group template
    int attackType = 1;          // bullet kind, 1..4
    float attackTime = 0.2f;     // s between shots before overheating
    float bornNeedTime = 0.2f;   // s between shots in force this frame
    float countTime = 0.0f;      // s since the last shot
    float critRate = 0.0f;       // percent chance, 0..100, of a critical shot
    float countCritRate = 0.0f;  // the latest critical roll, 0..100
    int addNum = 1;              // 2 on a critical roll, else 1
    bool canAttack = false;      // in the firing state
    Ref<GameObject> fireEffect;  // the flame of kind 2, made on first use and kept on the gun
    float fireTime = 0.0f;       // s since the flame was last fed by a shot
    Ref<GameObject> shooutEffect;   // the latest shot effect

    // Battle values from the best hero and the equipped weapon (also Sys::bulletDamage and
    // Sys::attackType).
    void InforLoad();
    void BeginAttack();
    void StopAttack();
    // The idle view's set-up for hero level `heroId`: starts firing at Sys::hangUpGunTime.
    void HangUpAttack(int heroId);
    void HangUpStopAttack(int heroId);

    // doubleAttack x threeAttack x damage x addNum x (1 + r) in single precision, in that order,
    // rounded to the nearest integer, halves to even.
    static int ShotDamage(float doubleAttack, float threeAttack, int damage, int addNum, float r);
    // Template path of the bullet group a kind fires ("little/bulletFather" + bulletNum for kind
    // 1); it is pooled under its name.
    static std::string BulletPath(int attackType, int bulletNum);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    void FireStep();
    void Shoot();
    // Effect `path` under the shared effect parent at the gun, shown and kept as shooutEffect.
    GameObject* ShotEffect(std::string_view path);
    Co MissileSlowDown();
    Co ReviveBurst();
};

}  // namespace rh
