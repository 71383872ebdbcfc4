#pragma once
// The drop-in helicopter "Skill/helicopter" (pool key "helicopter"): its body, rotor, the
// lowering rig with the triggers "move" and "back", and the hanging point where the hero rides
// down.
namespace rh::content {

void RegisterHelicopter();

}  // namespace rh::content
