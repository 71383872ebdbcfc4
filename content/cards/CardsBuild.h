#pragma once
// The pieces the skills tab's builders share inside content/cards.
namespace rh::content {

void RegisterSkillCards();   // "UI/cardPanel"; it holds "UI/friendPanel", registered first
void RegisterPartners();     // "UI/friendPanel"

}  // namespace rh::content
