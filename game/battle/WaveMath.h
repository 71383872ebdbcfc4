#pragma once
// The numbers behind a stage's enemies: how many come in each wave, how the stage's hit points
// are shared out among them, and where on the ring around the hero they appear. The battle's
// spawner (EnemyBorn) and the idle view's spawner draw them the same way. Every random draw goes
// through Random, in a fixed order, so a seed replays the battle.
//
// Each function finishes on any input: the stage table is data, and data that cannot be shared
// out the way the designers meant (fewer than two enemies per wave, a minimum above twice the
// average, a wave too crowded to keep its enemies a unit apart) still gives a playable battle.
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace rh::wave {

// Enemies per wave: `enemyNum` spread evenly over `enemyWave` waves (the remainder one by one to
// random waves), then, pairing waves from the outside in, a random share of each early wave is
// moved to its partner late wave while the early one keeps at least `minNum`. The total is kept.
// A wave that already has fewer than `minNum` gives nothing away. `enemyWave` below 1 counts as
// one wave and a negative `enemyNum` as none.
std::vector<int32_t> SplitWaves(int32_t enemyNum, int32_t enemyWave, int32_t minNum);

// The hit points of enemy `index` of `enemyNum` in the share-out of a stage's total: a draw in
// [minHp, 2 x (remaining / enemyNum)) taken from `remaining`, and for the last enemy whatever
// remains (which may be small or even negative). When that range is empty (a minimum of twice the
// average or more) the draw gives `minHp`.
int32_t DrawHp(int32_t& remaining, int32_t index, int32_t enemyNum, int32_t minHp);

// How far out the far points of a ring lie: a draw in [0, 10) at or above `farFrom` puts a point
// at bornRange + `farOffset` on both axes. The battle's ring has 2 chances in 10 of +5, the idle
// view's 4 in 10 of +10.
inline constexpr float kFarRingExtra = 5.0f;   // the battle's far ring points lie this far beyond bornRange
struct RingShape {
    int32_t farFrom = 8;
    float farOffset = kFarRingExtra;
};
inline constexpr RingShape kBattleRing{8, kFarRingExtra};

// A point on the spawn ring around the origin: a whole-degree angle; the far case of `shape`, or
// otherwise radii of bornRange plus a draw in [0, 2] each.
Vector3 RingPoint(float bornRange, RingShape shape = kBattleRing);
// The same without the far case (radii bornRange + [0, 2]).
Vector3 NearRingPoint(float bornRange);

// `n` ring points; a candidate within 1 unit of a point already chosen is drawn again (at most
// kMaxRedraws times per comparison, then kept: a wave larger than the ring holds still appears).
std::vector<Vector3> WavePoints(int32_t n, float bornRange, RingShape shape = kBattleRing);
// A near ring point for a special group, drawn again once for each point of `wave` it lies
// within 1 unit of (compared in order, once each).
Vector3 SpecialPoint(const std::vector<Vector3>& wave, float bornRange);

// `n` points on a circle of `radius` around `centre`, at its height, each at a whole-degree angle
// in [0, 360). A candidate is compared with the points already chosen, in order, and drawn again
// while it lies within 1 unit of the point being compared; after a redraw the comparison goes on
// with that point and the later ones. One point at a time always leaves room on a circle of radius
// above 0.5, so the draw ends for any `n` (the points then crowd: a circle of 3 holds about 18
// points a unit apart); on a smaller circle the points are taken as drawn.
std::vector<Vector3> CirclePoints(const Vector3& centre, float radius, int32_t n);

inline constexpr int kMaxRedraws = 32;
inline constexpr float kMinSpacing = 1.0f;   // world units between two enemies of one wave

}  // namespace rh::wave
