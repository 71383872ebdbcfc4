#pragma once
// The game's "assets": every scene, prefab, sprite and sound the game loads by name, registered
// with the running engine. Both front ends and the test harness call this once per engine.
namespace rh::content {

void RegisterAll();

}  // namespace rh::content
