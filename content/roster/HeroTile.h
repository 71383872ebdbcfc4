#pragma once
// The hero tile template "UI/heroGrid" (see RosterContent.h).
namespace rh::content {

inline constexpr float kTileSize = 210.0f;   // canvas units, a board cell's size

void RegisterHeroTile();

}  // namespace rh::content
