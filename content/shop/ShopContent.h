#pragma once
// The shop's templates: so far "UI/needMoreAdPanel", the top-up panel.
namespace rh::content {

// The top-up panel's copy, as it is named under the parent it opens in, and its buttons.
inline constexpr const char* kTopUpPanel = "needMoreAdPanel(Clone)";
inline constexpr const char* kTopUpGetButton = "card/getButton";
inline constexpr const char* kTopUpCancelButton = "cancelButton";

void RegisterShop();

}  // namespace rh::content
