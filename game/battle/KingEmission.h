#pragma once
// The ape boss's missile launcher: when the boss fires its missile ("friendShake") the launch
// effect flares on its back, after a random 0 to 0.4 s.
#include "engine/anim/ParticleSystem.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "game/core/IMessage.h"

namespace rh {

class KingEmission : public Component, public IMessage {
public:
    static constexpr float kDelayMax = 0.4f;   // s, the longest wait before the flare

    Ref<ParticleSystem> Effect;   // the launch effect (template)

    void Start() override;        // stops the effect, registers on the bus
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    Co Launch(float delay);
    bool registered_ = false;
};

}  // namespace rh
