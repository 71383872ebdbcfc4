#pragma once
// The physics layers of the battle's templates. Everything else stays on layer 0 (enemies, the
// hero and his body, robots). Only pairs of layers that can matter are tested each step:
//   ground    meets nothing; only ray queries find it (where a skill is aimed)
//   bullets   bullets, fire bursts and grenade blasts: they meet enemies, never each other or a
//             partner's range
//   partners  the partners' range spheres: they look for enemies, not for bullets or each other
namespace rh::content {

inline constexpr int kGroundLayer = 8;
inline constexpr int kBulletLayer = 9;
inline constexpr int kPartnerLayer = 10;

// Sets which layer pairs the battle's physics ignores (called when a battle scene is built).
void IgnoreBattleLayerPairs();

}  // namespace rh::content
