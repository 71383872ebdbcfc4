/*
 * On the first hit, posts a strike message carrying the bullet's position, but only while the
 * global attackType is 3.
 */
#include "game/battle/LightingBulletSon.h"

#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

void LightingBulletSon::OnFirstHit() {
    if (Sys::Instance().attackType != 3) return;
    auto strike = std::make_shared<s_message>(msg::kLighting);
    strike->m_pos = transform()->position();
    cmessage_center::Post(strike);
}

}  // namespace rh
