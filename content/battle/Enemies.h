#pragma once
// The enemies of the battle: one template for each path of each row of the kind description
// (game/core/EnemyKinds.h), each an EnemyMove with its body, trigger volume, physics body and
// animation (states "m_weapon_idle_A", "ZombieA_walk", "ZombieA_hited", triggers "move" and
// "attack", bool "attack2"):
//   "little/enemy"       the walker: green, purple rags; walks with a navigation agent
//   "little/enemy_2"     the crawler: hunched, orange shirt; steers itself, shrugs hits off
//   "little/enemy_3"     the brute: grey-blue and broad; steers itself
//   "little/enemy101"    a pack of nine runners in a block (group members, pool key "enemy101")
//   "little/enemy102"    fourteen runners on a ring around the hero (group members)
//   "little/enemy103", "little/enemy103_2"   a big zombie, counted one by one (two looks)
//   "little/enemy104"    an armoured zombie that bullets do not push back
// and the bosses and the little spider (content/battle/Bosses.h, with their effects). Enemies are
// about 3 units tall; their root is scaled so that the health bar's place, (0, 7, 0) in the
// enemy's own units, sits just above the head. Their bodies have a drag (kEnemyDrag), so that a
// push fades within about a second even while hits keep coming.
namespace rh::content {

void RegisterEnemies();

inline constexpr float kEnemyScale = 0.5f;   // root scale of an ordinary enemy

}  // namespace rh::content
