#pragma once
// The shop's templates: "UI/shopPanel" (the two free offers), "UI/signPanel" (the seven-day
// sign-in) and "UI/needMoreAdPanel" (the gold or grenade top-up). The shop and the sign-in leave
// the top bar in sight, so that the coins they pay fly to it; the top-up covers the screen.
namespace rh::content {

// The panels' copies, as they are named under the parent they open in, and their widgets
// (paths below the copy).
inline constexpr const char* kShopPanel = "shopPanel(Clone)";
inline constexpr const char* kShopGoldButton = "card/goldOffer/buyButton";
inline constexpr const char* kShopGrenadeButton = "card/grenadeOffer/buyButton";
inline constexpr const char* kShopGoldStatus = "card/goldOffer/statusText";
inline constexpr const char* kShopGrenadeStatus = "card/grenadeOffer/statusText";
inline constexpr const char* kShopCloseButton = "card/closeButton";

inline constexpr const char* kSignPanel = "signPanel(Clone)";
inline constexpr const char* kSignCommonButton = "card/commonButton";
inline constexpr const char* kSignDoubleButton = "card/doubleButton";
inline constexpr const char* kSignDayMask = "card/day{}/mask";   // day 1..7

inline constexpr const char* kTopUpPanel = "needMoreAdPanel(Clone)";
inline constexpr const char* kTopUpGetButton = "card/getButton";
inline constexpr const char* kTopUpCancelButton = "cancelButton";

void RegisterShop();

}  // namespace rh::content
