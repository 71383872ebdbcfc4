#pragma once
// The bullet groups the guns fire, each a Bullet with its bullets (tags set here choose how an
// enemy reacts to the hit):
//   "little/bulletFather1" .. "bulletFather4"  1..4 normal bullets side by side ("bulletSon")
//   "little/bulletHeroFire"                    a flame shot that passes through ("firebullet")
//   "little/bulletFire"                        the partners' fire bullets ("firebullet")
//   "little/bulletHerolighting"                a lightning bolt ("lightbullet")
//   "little/bulletHeroStorm"                   a slow storm shell that passes through ("lightbullet")
// and the grenades, whose blast is a short-lived damaging volume tagged "firebullet": the
// partners' "little/handboom" (pool key "handboom", blast radius 3.5) is thrown 6.5 units ahead
// along its facing and blasts where it lands; the barrage's "skill/handboom" (pool key
// "skillHandboom"; blast radius 1 / 0.7, so that scaled like its warning ring, explosionRange x
// 0.7, it covers the ring) goes off where it is placed. And the screen-clearing bomb's blast
// "little/boob_big_new".
namespace rh::content {

inline constexpr int kMaxBulletNum = 4;   // bullets side by side in the widest normal group

void RegisterBullets();
void RegisterGrenades();

}  // namespace rh::content
