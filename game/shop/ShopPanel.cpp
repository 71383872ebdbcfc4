/*
 * Shows two free offers, takes a tap as a request to the reward gate and pays when the answer
 * comes back on the message bus. LoadOffer turns the stored claims into state, texts, buttons and
 * countdown; a payment therefore writes the store first and then loads again. shopId carries the
 * offer from ShopBuyRequest to message, and 0 means no answer is awaited. A countdown that runs
 * out makes its offer available without reading the store.
 */
#include "game/shop/ShopPanel.h"

#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/shop/ShopFx.h"

namespace rh {

namespace {
// Answers null for a missing entry, so a panel laid out with fewer texts still works; callers test
// the result.
Text* At(const std::vector<Ref<Text>>& texts, size_t i) { return i < texts.size() ? texts[i].get() : nullptr; }
constexpr size_t kLeftText = 0, kStatusText = 1, kAmountText = 2;

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void ShopPanel::Start() {
    for (const Ref<RectTransform>& ui : uis) Sys::Instance().HeighChange(ui.get());
    RegisterHandler(this);
    registered_ = true;
}

void ShopPanel::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

// Hiding stops the countdowns with the panel's other sequences; showing works them out again.
void ShopPanel::OnEnable() { InforLoad(); }

void ShopPanel::Update() {
    if (!roundBgs.empty()) shop::Turn(roundBgs[0].get(), kRingSpeed, Time::deltaTime);
}

void ShopPanel::SetStatus(int id, const std::string& text) const {
    if (Text* status = At(Texts(id), kStatusText)) status->text = text;
}

void ShopPanel::Load(bool showWait) {
    LoadOffer(kGoldOffer, showWait);
    LoadOffer(kGrenadeOffer, showWait);
}

void ShopPanel::LoadOffer(int id, bool showWait) {
    const size_t row = Row(id);
    OfferSlot& slot = offers_[Index(id)];
    // 1. Today's claims (the key is today's, made now), created at 0 on the day's first look.
    const std::string countKey = claims::TodayCountKey(row);
    // An existing value stays, even a malformed one: ReadCount below treats that as 0.
    if (!countKey.empty() && !PlayerPrefs::HasKey(countKey)) PlayerPrefs::SetInt(countKey, 0);
    const int count = claims::ReadCount(countKey);
    const int limit = claims::DailyLimit(row);
    slot.state = OfferState::Of(count, limit, claims::SecondsSinceClaim(claims::LastClaimKey(row)));
    // 2.
    if (Text* left = At(Texts(id), kLeftText))
        left->text = StrUtil::GetText("剩余次数:") + " " + std::to_string(slot.state.left) + "/" + std::to_string(limit);
    // 3. and 4. The status, the button and the wait (one countdown per offer, restarted).
    if (slot.countdown) {
        // Without this stop, a second load would leave two countdowns writing to the same status
        // text.
        StopCoroutine(slot.countdown);
        slot.countdown = {};
    }
    switch (slot.state.kind) {
        case OfferState::Kind::Available:
            SetStatus(id, StrUtil::GetText("可获取"));
            Show(Button(id), true);
            break;
        case OfferState::Kind::Exhausted:
            SetStatus(id, StrUtil::GetText("无剩余次数"));
            Show(Button(id), false);
            break;
        case OfferState::Kind::Waiting:
            Show(Button(id), false);
            if (showWait) SetStatus(id, shop::Countdown(slot.state.waitSeconds));
            slot.countdown = StartCoroutine(AdTimeCountDown(id, slot.state.waitSeconds));
            break;
    }
    // 5. The amount: gold grows with the best hero; grenades are the row's number.
    Text* amount = At(Texts(id), kAmountText);
    if (id == kGoldOffer) {
        // Kept as well as shown, since ShopBuySuccess pays this field.
        addGoldNum = Sys::Instance().ShopCount(1);
        if (amount) amount->text = "X" + Sys::Instance().NumToString(addGoldNum);
    } else if (amount) {
        const auto& shops = GameDate::Instance().shops.shopArray;
        if (row < shops.size()) amount->text = "X" + std::to_string(shops[row].num);
    }
}

// One step a second of real time, as the clock the wait is measured by runs.
Co ShopPanel::AdTimeCountDown(int id, int seconds) {
    // A wait of 300 gives its first text after one second, "04:59"; the step from 1 to 0 writes no
    // "00:00" because the available text follows at once.
    for (int left = seconds; left > 0;) {
        co_await WaitForSecondsRealtime(1.0f);
        if (--left > 0) SetStatus(id, shop::Countdown(left));
    }
    OfferSlot& slot = offers_[Index(id)];
    // The finished sequence drops its own handle, so a later LoadOffer has nothing to stop.
    slot.countdown = {};
    slot.state.kind = OfferState::Kind::Available;
    slot.state.waitSeconds = 0;
    SetStatus(id, StrUtil::GetText("可获取"));
    Show(Button(id), true);
}

void ShopPanel::ShopBuyRequest(int id) {
    shop::ClickSound();
    // Index and Row take any id but 2 as gold, so other ids have to be turned away here.
    if (id != kGoldOffer && id != kGrenadeOffer) return;
    // Only an available offer, and one grant at a time: the answer comes on the next bus step.
    if (Offer(id).kind != OfferState::Kind::Available || shopId != 0) return;
    shopId = id;
    shop::RequestReward(id == kGoldOffer ? kGoldRewardCode : kGrenadeRewardCode);
}

void ShopPanel::message(const s_message& m) {
    if (m.m_type != msg::kAdSuccessPlay || shopId == 0) return;
    const int id = shopId;
    // Cleared before paying, so a repeated answer finds 0 and is ignored.
    shopId = 0;
    ShopBuySuccess(id);
}

void ShopPanel::ShopBuySuccess(int id) {
    const size_t row = Row(id);
    GameDate& g = GameDate::Instance();
    if (id == kGoldOffer) {
        // Pays the amount on show; Load further down works addGoldNum out anew.
        g.DateNumChange(0, 0, addGoldNum);
    } else {
        const auto& shops = g.shops.shopArray;
        g.DateNumChange(3, row < shops.size() ? shops[row].num : 0, 0.0);
    }
    claims::AddClaim(claims::TodayCountKey(row));
    claims::StampClaim(claims::LastClaimKey(row));
    // Must come before Load: a waiting offer keeps this text for its first second, while an
    // exhausted one has it replaced by its own.
    SetStatus(id, shop::Countdown(0));
    Show(Button(id), false);
    Load(/*showWait=*/false);
    const std::vector<Ref<Text>>& texts = Texts(id);
    const Text* status = At(texts, kStatusText);
    shop::PostBurst(id == kGoldOffer ? msg::kCoinFlyEffect : msg::kHandboomEffect, status ? status->transform() : nullptr);
}

void ShopPanel::ShopPanelClose() {
    gameObject()->SetActive(false);
    shop::ClickSound();
    cmessage_center::Post(msg::kBackToHome);
}

}  // namespace rh
