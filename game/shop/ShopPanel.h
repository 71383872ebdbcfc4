#pragma once
// The shop ("UI/shopPanel"), opened from the main menu or the top bar: two free offers, gold
// (offer 1, shop row 0) and grenades (offer 2, shop row 1), each claimed through the reward gate
// (codes 1 and 8, both answered by "adSuccessPlay"), with a daily limit (the row's
// purchaseLimit, shared with the top-up panel of the same kind) and five minutes between claims.
//
// Each offer is available, waiting (a countdown "mm:ss" in its status text, one step a second) or
// exhausted for the day. The state is worked out from the stored claims (DailyClaims.h) whenever
// the panel shows and after each claim; a claim shows "00:00" for a second and then counts down
// from 04:59. A request is taken only while its offer is available and no grant is on its way,
// and a grant pays only the request that asked for it.
#include <array>
#include <string>
#include <vector>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"
#include "game/shop/DailyClaims.h"

namespace rh {

class ShopPanel : public Component, public IMessage {
public:
    static constexpr int kGoldOffer = 1;            // ShopBuyRequest ids
    static constexpr int kGrenadeOffer = 2;
    static constexpr int kGoldRewardCode = 1;
    static constexpr int kGrenadeRewardCode = 8;
    static constexpr float kRingSpeed = 20.0f;      // degrees per second

    // ---- panel layout ----
    std::vector<Ref<Transform>> roundBgs;           // [0] a ring that turns
    std::vector<Ref<Text>> adOneText, adTwoText;    // per offer: [0] claims left, [1] status, [2] amount
    Ref<GameObject> adOneButton, adTwoButton;       // the claim buttons, shown while available
    std::vector<Ref<RectTransform>> uis;            // stretched to tall screens once

    // ---- its own ----
    int shopId = 0;             // offer whose grant is awaited (1 or 2); 0 when none is
    double addGoldNum = 1000;   // gold of offer 1, Sys::ShopCount(1) at the last load

    // ---- bound to the panel's buttons ----
    void ShopBuyRequest(int id);   // 1 or 2; other ids do nothing
    void ShopPanelClose();

    // Works out both offers afresh: texts, buttons, countdowns (a running one restarts).
    void InforLoad() { Load(/*showWait=*/true); }
    // Where offer `id` (1 or 2) stands, as the panel shows it.
    const OfferState& Offer(int id) const { return offers_[Index(id)].state; }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    struct OfferSlot {
        OfferState state;
        CoHandle countdown;
    };
    static size_t Index(int id) { return id == kGrenadeOffer ? 1 : 0; }
    static size_t Row(int id) { return id == kGrenadeOffer ? Shops::kFreeGrenadeRow : Shops::kFreeGoldRow; }
    const std::vector<Ref<Text>>& Texts(int id) const { return id == kGrenadeOffer ? adTwoText : adOneText; }
    GameObject* Button(int id) const { return (id == kGrenadeOffer ? adTwoButton : adOneButton).get(); }
    void SetStatus(int id, const std::string& text) const;

    // showWait: a waiting offer shows its wait at once (else its status keeps what it shows).
    void Load(bool showWait);
    void LoadOffer(int id, bool showWait);
    void ShopBuySuccess(int id);
    Co AdTimeCountDown(int id, int seconds);

    std::array<OfferSlot, 2> offers_;
    bool registered_ = false;
};

}  // namespace rh
