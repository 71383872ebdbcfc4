#pragma once
// The hero's assets: the hero models "HeroModel/hero1" .. "hero40" (one per hero level, each with
// its Player, gun, target sphere, shadow and animation), the hero's body "HeroModel/heroCollider",
// and the outline materials that the battle shows the overheat state on.
#include <string>
#include <vector>

#include "engine/anim/Material.h"

namespace rh::content {

// Everything of the hero's half of the battle: heroes, guns and shot effects, bullets and
// grenades, the helicopter. Call once per engine.
void RegisterBattleHero();

void RegisterHeroModels();

// The battle's outline materials (FightManager::heroMaterials), 30 of them, made once per
// engine. Hero models draw their body, head, helmet, pack and gun with materials 0..4, the
// weapon models theirs with 5; indexes 20..29 are left to the partners and keep their colours
// when the gun overheats.
const std::vector<MaterialRef>& HeroMaterials();

// How many hero levels have a model (and a portrait, content/roster).
inline constexpr int kHeroModelCount = 40;

// Hero level index (0-based) -> the model's resource path, "HeroModel/hero" + (index + 1).
std::string HeroModelPath(int heroIndex);

}  // namespace rh::content
