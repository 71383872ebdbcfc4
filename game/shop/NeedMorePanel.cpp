/*
 * Shows the gold or grenades on offer, asks the reward gate for them on a tap and pays when the
 * answer arrives on the message bus. OnEnable takes the kind from Sys and draws the panel for it,
 * so Sys::needMoreType must be set before the panel is enabled. requested_ links GetRequest to
 * message: it is raised with the request and dropped by the payment or the next showing.
 * Time::timeScale is shared with the rest of the game, which is why Cancel and the grenade grant
 * put it back to 1.
 */
#include "game/shop/NeedMorePanel.h"


#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/shop/DailyClaims.h"
#include "game/shop/ShopFx.h"

namespace rh {

namespace {
constexpr int kGold = 1, kGrenade = 2;   // Sys::needMoreType

// Swaps only the first '@' for `with`; a text without one comes back unchanged, so a translation
// that drops the mark still shows.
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
    if (registered_) UnregisterHandler(this);
}

void NeedMorePanel::OnEnable() {
    Sys& sys = Sys::Instance();
    type_ = sys.needMoreType;
    // The pooled panel comes back with its old fields, so a request left from an earlier showing
    // is forgotten here.
    requested_ = false;
    adOneNumKeepStr = claims::TodayCountKey(Shops::kFreeGoldRow);
    adTwoNumKeepStr = claims::TodayCountKey(Shops::kFreeGrenadeRow);
    adOneNum = claims::ReadCount(adOneNumKeepStr);
    adTwoNum = claims::ReadCount(adTwoNumKeepStr);
    const size_t picture = type_ == kGold ? 0 : 1;
    if (getImage && picture < getSprites.size()) getImage->sprite = getSprites[picture];

    if (type_ == kGold) {
        // Worked out once per showing and kept, so that Get pays the very amount shown.
        getGoldNum = sys.ShopCount(1);
        if (titleText) titleText->text = StrUtil::GetText("额外金币");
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
    shop::Turn(roundBg.get(), kRingSpeed, Time::unscaledDeltaTime);
}

void NeedMorePanel::GetRequest() {
    shop::ClickSound();
    if (requested_) return;
    // The flag goes up before the gate is called, so further taps ask for nothing until the grant
    // or a new showing.
    requested_ = true;
    shop::RequestReward(kRewardCode);
}

void NeedMorePanel::Cancel() {
    Time::timeScale = 1.0f;
    shop::ClickSound();
    Hide();
}

void NeedMorePanel::message(const s_message& m) {
    // Only the panel that asked takes the grant: a second panel elsewhere must not pay it twice.
    if (m.m_type == msg::kGiveMoreThing && requested_) Get();
}

void NeedMorePanel::Get() {
    // Lowered first, so a repeated message fails the test in message() and pays nothing.
    requested_ = false;
    shop::ClickSound();
    GameDate& g = GameDate::Instance();
    // The count goes to today's key as it is now (midnight may have passed since the panel showed).
    if (type_ == kGold) {
        g.DateNumChange(0, 0, getGoldNum);
        adOneNumKeepStr = claims::TodayCountKey(Shops::kFreeGoldRow);
        claims::AddClaim(adOneNumKeepStr);
        cmessage_center::Post(msg::kFriendPanelOpen);
        shop::PostBurst(msg::kCoinFlyEffect, getImage ? getImage->transform() : nullptr);
    } else if (type_ == kGrenade) {
        g.DateNumChange(3, kGrenades, 0.0);
        adTwoNumKeepStr = claims::TodayCountKey(Shops::kFreeGrenadeRow);
        claims::AddClaim(adTwoNumKeepStr);
        Time::timeScale = 1.0f;
        shop::PostBurst(msg::kHandboomEffect, getImage ? getImage->transform() : nullptr);
    }
    Hide();
}

// Hidden into the pool, so that the next top-up reuses this panel.
void NeedMorePanel::Hide() { Sys::Instance().Recycle(kPoolKey, gameObject()); }

}  // namespace rh
