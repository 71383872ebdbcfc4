#pragma once
// The effects the battle flow takes from the pool, each returning itself when its time is up
// (pool key = the template's name):
//   "little/enemyHurtEffect", "little/雷击受击", "little/喷火受击"   hits (bullet, lightning, flame)
//   "little/enemyDeadEffect", "little/喷火枪死亡"                    deaths (any, flame)
//   "little/僵尸爬出土"                                              an enemy crawling out (the stages' born effect)
//   "little/雷电枪链接雷电"                                          a lightning link, 5 units long along +z
//   "little/boss_蜘蛛登场", "little/boss_on", "little/King Kong/boss_on_kingkong"   boss entrances
//   "UI/damageShow", "UI/damageHighShow"                            floating damage numbers
//   "UI/bloodShow"                                                   the three-layer health bar
//   "Skill/energy"                                                   the energy orb an enemy drops (a
//                                                                    placeholder that pops and fades
//                                                                    until the skill bar collects orbs)
namespace rh::content {

void RegisterBattleEffects();

}  // namespace rh::content
