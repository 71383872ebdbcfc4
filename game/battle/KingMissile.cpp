#include "game/battle/KingMissile.h"

namespace rh {

void KingMissile::OnEnable() {
    if (Anim) Anim->Play("kingMissile", -1, 0.0f);
}

}  // namespace rh
