#pragma once
// The menu's pictures, drawn by code: the stage atlas (chapter pictures "chapter1".."chapter8"
// and stage pictures "stageNormal", "stageElite", "stageBoss") and the menu backdrops by
// Stage::backGroundNum (0 city, 1 wood, 2 snow, 3 lava).
#include <vector>

#include "engine/assets/Sprite.h"

namespace rh::content {

inline constexpr const char* kStageAtlas = "stageAtlas";

// Registers the stage atlas. Call once per engine.
void RegisterMenuArt();

// The 3D backdrop behind the hero, by Stage::backGroundNum.
std::vector<SpriteRef> MenuBackdrops();

}  // namespace rh::content
