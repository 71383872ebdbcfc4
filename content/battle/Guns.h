#pragma once
// The weapon models "GunModel/Gun0" .. "Gun3" (mounted on the hero's gun mount and shown in the
// weapons panel) and the guns' shot effects: the muzzle flash "effects/普通机关枪特效", the
// lightning bolt "little/雷电枪" and the flame "little/喷火枪_主角" that stays on the gun.
#include <vector>

#include "engine/anim/Material.h"

namespace rh::content {

void RegisterGunModels();
// One material per weapon model, by weapon id: a model's shapes are tinted by its "_Color"
// (untinted while it is unset), so that the weapons panel shows a locked weapon dark.
const std::vector<MaterialRef>& WeaponMaterials();
void RegisterShotEffects();

}  // namespace rh::content
