#pragma once
// An effect that returns itself to the object pool: each time its object is shown it plays
// `Effect`, and `needTime` seconds (scaled) later it stops it and recycles the object under
// `keepStr`. Hiding the object before then cancels the return (the next show starts anew).
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"

namespace rh {

class AllEffect : public Component {
public:
    Ref<ParticleSystem> Effect;   // the main particle effect (template); may be none
    std::string keepStr;          // the pool key of this template
    float needTime = 3.0f;        // seconds the effect lives after each show, >= 0

    void OnEnable() override;

private:
    Co Life();
};

}  // namespace rh
