#pragma once
// The pictures of the skills tab, drawn by code:
//   - the skill atlas: one icon per skill, named by the skill table's `icon` ("skillRobot",
//     "skillSoldier", "skillWave", "skillBarrage", "skillIce"), and the attribute arrows "zeng"
//     (the next level improves) and "empty" (no change);
//   - partner portraits "friends/friend1" .. "friends/friend4" (a partner row's avatar) and the
//     same faces as "friends/0" .. "friends/3" (the new-partner dialog names a partner by id);
//   - the partner tiles' button faces, price icons and backgrounds (FriendUI::buyIcons).
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"

namespace rh::content {

inline constexpr const char* kSkillAtlas = "skillCards";
inline constexpr int kPartnerLooks = 4;   // portraits drawn: partners 0..3

// Registers the atlas and the portraits. Call once per engine.
void RegisterCardArt();

// FriendUI::buyIcons, ten entries by FriendUI::Icon.
std::vector<SpriteRef> PartnerBuyIcons();

}  // namespace rh::content
