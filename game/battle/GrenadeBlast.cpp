/*
 * Shows and hides a child object on two animation events; without an animator it stays hidden once
 * enabled.
 */
#include "game/battle/GrenadeBlast.h"

namespace rh {

void GrenadeBlast::Awake() {
    if (!anim) return;
    anim->OnEvent("blast", this, [this] { Show(true); });
    anim->OnEvent("blastEnd", this, [this] { Show(false); });
}

void GrenadeBlast::OnEnable() { Show(false); }

void GrenadeBlast::Show(bool on) {
    if (range) range->SetActive(on);
}

}  // namespace rh
