/*
 * Carries one top-up from display to grant. OnEnable takes a snapshot of the requested kind, the
 * counter keys and the gold amount and fills the widgets; GetRequest hands the reward code to the
 * gate, and the answer returns through message to Get, which pays, counts and hides. The panel is
 * pooled, so the state of a showing is set afresh in OnEnable, while the message registration
 * lasts from Start to OnDestroy. The pause acts through the global Time::timeScale, so the ways
 * out of a grenade top-up must set it back to 1.
 */
#include "game/shop/NeedMorePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/services/AdVideoPlay.h"

namespace rh {

namespace {
constexpr int kGold = 1, kGrenade = 2;   // Sys::needMoreType

void Click() {
    if (AudioManager* a = AudioManager::Instance) a->ClickButtonMusic();
}

// The date is part of the key, so a new day begins with an unused counter and nothing has to be
// reset. A row outside the shop table gives an empty key, which Counter reads as 0 and Get does
// not write.
std::string CounterKey(size_t row) {
    const auto& shops = GameDate::Instance().shops.shopArray;
    return row < shops.size() ? KeepString::DailyShopKey(GameClock::TodayText(), shops[row].id) : std::string();
}

int Counter(const std::string& key) { return key.empty() ? 0 : PlayerPrefs::GetInt(key, 0); }

// Replaces the first '@' only; a text without one comes back unchanged.
std::string Replace(std::string text, std::string_view with) {
    if (size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, with);
    return text;
}
}  // namespace

void NeedMorePanel::Start() {
    RegisterHandler(this);
    registered_ = true;
}

void NeedMorePanel::OnDestroy() {
    // A panel destroyed before its Start ran was never registered, so there is nothing to undo.
    if (registered_) UnregisterHandler(this);
}

void NeedMorePanel::OnEnable() {
    Sys& sys = Sys::Instance();
    // Kept in the panel so that the grant pays the kind that was shown, even if Sys::needMoreType
    // changes in between.
    type_ = sys.needMoreType;
    // A reused panel must not carry over an unanswered request, or it would accept a grant meant
    // for another panel.
    requested_ = false;
    adOneNumKeepStr = CounterKey(Shops::kFreeGoldRow);
    adTwoNumKeepStr = CounterKey(Shops::kFreeGrenadeRow);
    adOneNum = Counter(adOneNumKeepStr);
    adTwoNum = Counter(adTwoNumKeepStr);
    const size_t picture = type_ == kGold ? 0 : 1;
    if (getImage && picture < getSprites.size()) getImage->sprite = getSprites[picture];

    if (type_ == kGold) {
        // Worked out once per showing, so the amount paid is the amount displayed.
        getGoldNum = sys.ShopCount(1);
        if (titleText) titleText->text = StrUtil::GetText("额外金币");
        // With 4 grants used, one is left and the fixed sentence is shown; with 2 used, the '@'
        // becomes 3.
        if (showText)
            showText->text = adOneNum == kDailyGrants - 1
                                 ? StrUtil::GetText("今日还可额外获得1次金币")
                                 : Replace(StrUtil::GetText("今日还可额外获得@次金币"), std::to_string(kDailyGrants - adOneNum));
        if (getNumText) getNumText->text = "X" + sys.NumToString(getGoldNum);
    } else if (type_ == kGrenade) {
        if (titleText) titleText->text = StrUtil::GetText("额外手雷");
        if (showText) showText->text = Replace(StrUtil::GetText("今日还可额外获得@次手雷"), std::to_string(kDailyGrants - adTwoNum));
        if (getNumText) getNumText->text = "X" + std::to_string(kGrenades);
        StartCoroutine(PauseBehind());
    }
}

Co NeedMorePanel::PauseBehind() {
    co_await WaitForSeconds(kPauseDelay);
    Time::timeScale = 0.0f;
}

void NeedMorePanel::Update() {
    // Real seconds: the ring keeps turning while the battle behind the panel is paused.
    if (roundBg) roundBg->Rotate(Vector3(0.0f, 0.0f, kRingSpeed * Time::unscaledDeltaTime));
}

void NeedMorePanel::GetRequest() {
    Click();
    // Further taps before the answer still click but ask for nothing, so one request brings one
    // grant.
    if (requested_) return;
    requested_ = true;
    if (AdVideoPlay* gate = AdVideoPlay::Instance()) {
        // The code has to be stored before PlayAdVideo, which reads it at once to choose the
        // message.
        gate->adNum = kRewardCode;
        gate->PlayAdVideo();
    }
}

void NeedMorePanel::Cancel() {
    Time::timeScale = 1.0f;
    Click();
    Hide();
}

void NeedMorePanel::message(const s_message& m) {
    // Only the panel that asked takes the grant: a second panel elsewhere must not pay it twice.
    if (m.m_type == msg::kGiveMoreThing && requested_) Get();
}

void NeedMorePanel::Get() {
    // Cleared before paying, so another grant message is ignored until the player asks again.
    requested_ = false;
    Click();
    GameDate& g = GameDate::Instance();
    std::string_view effect;
    if (type_ == kGold) {
        g.DateNumChange(0, 0, getGoldNum);
        // The counter is read again instead of using adOneNum, because the shop's free offer
        // shares this key and may have raised it since the panel was shown.
        if (!adOneNumKeepStr.empty()) PlayerPrefs::SetInt(adOneNumKeepStr, Counter(adOneNumKeepStr) + 1);
        cmessage_center::Post(msg::kFriendPanelOpen);
        effect = msg::kCoinFlyEffect;
    } else if (type_ == kGrenade) {
        g.DateNumChange(3, kGrenades, 0.0);
        if (!adTwoNumKeepStr.empty()) PlayerPrefs::SetInt(adTwoNumKeepStr, Counter(adTwoNumKeepStr) + 1);
        Time::timeScale = 1.0f;
        effect = msg::kHandboomEffect;
    }
    // A type that is neither gold nor grenades leaves the effect empty and posts no burst.
    // Otherwise the message carries the picture's position, when there is a picture.
    if (!effect.empty()) {
        auto burst = std::make_shared<s_message>(effect);
        if (getImage) burst->m_pos = getImage->transform()->position();
        cmessage_center::Post(burst);
    }
    Hide();
}

// Hidden into the pool, so that the next top-up reuses this panel.
void NeedMorePanel::Hide() { Sys::Instance().Recycle(kPoolKey, gameObject()); }

}  // namespace rh
