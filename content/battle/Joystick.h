#pragma once
// The battle controls of the hero's half, for the battle interface layout to place:
//
// - BuildJoystick: the fire joystick "YaoGan" (YaoGanControl). Its whole rectangle is the touch
//   area: a finger (or the harness's Hold) on it fires while held. The desktop key "space"
//   holds it as a finger would. It also carries the battle's desktop pause keys (FightPauseKeys).
// - BuildBombButton: the round grenade button "bombButton"; the layout binds its Button's
//   onClick to FightManager::AllDestroy. The desktop key "b" presses it.
//
// Both answer the root, a 1080 x 1920 canvas widget anchored at the bottom of `parent` with a
// default place that the layout may change.
namespace rh {
class GameObject;
class Transform;
}  // namespace rh

namespace rh::content {

inline constexpr const char* kJoystickName = "YaoGan";
inline constexpr const char* kBombButtonName = "bombButton";

GameObject* BuildJoystick(Transform* parent);
GameObject* BuildBombButton(Transform* parent);

}  // namespace rh::content
