#pragma once
// Looks shared by the merge board's templates: interface pieces that grow and shrink with their
// animator's state (the engine's animator carries no curves), and the hero portraits drawn by code.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rh::content {

// Scales `target` by a curve per animator state, each a function of the state's clip position
// (0..1); states without a curve leave it at `rest` times `lift()` (when set).
class StateScale : public Component {
public:
    Ref<Animator> anim;
    Ref<Transform> target;
    std::vector<std::pair<std::string, std::function<float(float t)>>> curves;
    std::function<float()> lift;   // an extra factor, e.g. a lifted tile
    float rest = 1.0f;

    void LateUpdate() override;
};

// Curves for StateScale.
float GrowIn(float t);        // from 0.6 through 1.08 to 1: a panel or a new tile appears
float Bounce(float t);       // 1 -> 0.9 -> 1.06 -> 1: a pressed button
float Squash(float t);       // a merge: a quick shrink, then a swell that settles

// An animator controller of one resting state "rest" (looping) and timed one-shot states that
// go back to it, each started by Play and, when `trigger` is named, by that trigger from any state.
struct TimedState {
    std::string name;
    float length;
    std::string trigger;     // empty: started by Play only
};
std::shared_ptr<const AnimatorController> OneShotController(const std::string& name, const std::string& rest,
                                                            const std::vector<TimedState>& states);

// The portrait sprite of hero level index `level` (registered as "Heros/hero" + (level + 1)).
SpriteRef HeroPortraitSprite(int level);
// Registers the portraits of `count` hero levels.
void RegisterHeroPortraits(int count);

}  // namespace rh::content
