#pragma once
// The bosses and the little spider: one template per boss or summoned row of the kind description
// (game/core/EnemyKinds.h), each a SpecialEnemyTwo with its trigger volume, a body that a push
// moves (with drag, so a push fades within about a second), and an animation with the states
// "m_weapon_idle_A" (coming up, 1.5 s), "ZombieA_walk", "ZombieA_hited", "skill" (the wind-up),
// "ZombieA_stand", "ZombieA_attack", "ZombieA_attack2" and the triggers "move", "stand",
// "attack", bool "attack2":
//   "little/enemy1001"     the spider: a violet body on eight legs, red eyes; it rears up to call
//   "little/enemy1002"     the fat zombie: a bloated green belly that swells before its green cloud
//   "little/enemy1003"     the ape: a brown giant with a missile pod on its back (KingEmission's
//                          flare), which beats its chest before it fires
//   "little/littleSpider"  a little violet spider
// and the effects they leave ("little/boss_蜘蛛死亡", "little/boss_爆炸_胖子",
// "little/King Kong/boss_death_King Kong", "little/小蜘蛛死亡", and the ape's ground slam on the
// hero "little/King Kong/boss_attack_King Kong_zadi").
#include <optional>

#include "engine/assets/Resources.h"
#include "game/core/EnemyKinds.h"

namespace rh::content {

// The template of a boss or summoned kind's path; none for a path this file has no look for.
std::optional<Prefab> BossTemplate(const EnemyKind& kind);
void RegisterBossEffects();

inline constexpr float kEnemyDrag = 3.0f;   // per second: a push keeps e^-3 (5 %) of its speed after a second

}  // namespace rh::content
