#pragma once
// A floating damage number (templates "UI/damageShow" and "UI/damageHighShow", the latter for
// critical hits): shown where an enemy was hit, it rises for 1.5 s and returns itself to the pool.
#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/render/Visual.h"

namespace rh {

class DamageShow : public Component {
public:
    static constexpr float kLifetime = 1.5f;   // seconds shown before it goes back to the pool
    static constexpr float kRise = 2.5f;       // world units it climbs over the "move" state

    Ref<Animator> animator;                    // state "move" (template)
    Ref<Visual> text;                          // the number, a Label shape (template)
    std::string keepStr = "damageShow";        // pool key the template is taken under (template)

    // Shows `damage`, plays "move" from its start, and 1.5 s later goes back to the pool.
    void BeginMove(int32_t damage);

    void LateUpdate() override;   // faces the camera, rises with the animation

private:
    Co ReturnLater();
    float baseOffsetY_ = 0.0f;    // the label's own height, read when first shown
    bool haveBase_ = false;
};

}  // namespace rh
