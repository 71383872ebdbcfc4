#include "game/shop/SignPanel.h"

#include <limits>

#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"
#include "game/shop/DailyClaims.h"
#include "game/shop/ShopFx.h"

namespace rh {

void SignPanel::Start() {
    RegisterHandler(this);
    registered_ = true;
}

void SignPanel::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

// Each showing starts from what is stored, so a panel kept from an earlier day shows today's.
void SignPanel::OnEnable() {
    signNum = claims::ReadCount(KeepString::signNumStr);
    claimed_ = false;
    requested_ = false;
    MarkDays();
    ShowButtons(true);
    // The seventh day pays its amount once, without the double.
    if (signNum == kDays - 1)
        if (GameObject* d = doubleButton.get()) d->SetActive(false);
}

void SignPanel::MarkDays() {
    for (size_t i = 0; i < masks.size(); ++i)
        if (GameObject* mask = masks[i].get()) mask->SetActive(static_cast<int>(i) < signNum);
}

void SignPanel::ShowButtons(bool on) {
    if (GameObject* d = doubleButton.get()) d->SetActive(on);
    if (GameObject* c = commonButton.get()) c->SetActive(on);
}

void SignPanel::ButtonClick(int num) {
    if (claimed_ || requested_) return;   // claimed, or the doubled claim is on its way
    claimed_ = true;
    ShowButtons(false);
    shop::ClickSound();
    if (const double gold = num * DayGold(signNum); gold > 0) {
        GameDate::Instance().DateNumChange(0, 0, gold);
        shop::PostBurst(msg::kCoinFlyEffect, commonButton ? commonButton->transform() : nullptr);
    }
    if (signNum < std::numeric_limits<int>::max()) signNum += 1;   // a hand-edited count cannot wrap
    PlayerPrefs::SetInt(KeepString::signNumStr, signNum);
    PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
    MarkDays();
    gameObject()->SetActive(false);
}

void SignPanel::AdButton() {
    shop::ClickSound();
    if (claimed_ || requested_) return;
    requested_ = true;
    ShowButtons(false);   // one claim per showing: the grant claims it
    shop::RequestReward(kRewardCode);
}

void SignPanel::message(const s_message& m) {
    if (m.m_type != msg::kSignAD || !requested_) return;
    requested_ = false;
    ButtonClick(2);
}

}  // namespace rh
