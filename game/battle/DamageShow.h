#pragma once
// A floating damage number (templates "UI/damageShow" and "UI/damageHighShow", the latter for
// critical hits): shown where an enemy was hit, it rises for 1.5 s and returns itself to the pool.
//
// Numbers shown in quick succession at one spot (an enemy hit several times in a row) would
// cover one another. All numbers rise alike, so two that do not overlap when the later one
// appears never do: a new number takes the free place nearest the spot, over it or beside a
// live number, in the spot's row or the one above, and keeps it while it rises.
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
    static constexpr float kGap = 0.15f;       // between two numbers, in heights of the number
    static constexpr float kRowCost = 1.5f;    // a row higher is as far as this many widths aside

    Ref<Animator> animator;                    // state "move" (template)
    Ref<Visual> text;                          // the number, a Label shape (template)
    std::string keepStr = "damageShow";        // pool key the template is taken under (template)

    // Shows `damage` in a free place at the spot, plays "move" from its start, and 1.5 s later
    // goes back to the pool.
    void BeginMove(int32_t damage);

    void LateUpdate() override;   // faces the camera, rises with the animation

    // The number's label as seen from the camera: centre along the view's right and up axes,
    // and size, in world units.
    struct Place {
        float x = 0, y = 0, width = 0, height = 0;
    };
    Place Seen() const;

private:
    Co ReturnLater();
    // Where the number goes: the offset beside (x) and above (y) its spot, in world units.
    Vector2 FreePlace() const;
    Vector2 base_;                // the label's own offset, read when first shown
    bool haveBase_ = false;
    Vector2 place_;               // the free place taken, added to base_
};

}  // namespace rh
