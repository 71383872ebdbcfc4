/*
 * Shows how a battle ended, pays its gold once and leaves for the menu. Start picks animation,
 * sound and background from Sys::endState. FirstButtonClick has to run before a payout, because it
 * computes the getNum that both payouts use. Collecting pays directly, while the triple payout
 * waits until the message kGameOverUIAD reaches AdSuccess. Both end in Pay, which sets paid_
 * against further payouts and starts the coroutine that loads the menu.
 */
#include "game/battle/GameOverUI.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/battle/BattleFx.h"
#include "game/battle/FightManager.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/AnalyseSDK.h"

namespace rh {

namespace {
// The Sys::endState value of a win; any other value is treated as a loss here.
constexpr int kWon = 2;

void Spin(Transform* t, float degreesPerSecond) {
    if (t) t->Rotate(Vector3(0.0f, 0.0f, degreesPerSecond * Time::deltaTime));
}

// The stage this battle played. After a win the record has already moved on, except on the last
// stage, where it stays: the battle controller knows which stage it played.
int32_t PlayedStage(bool won) {
    if (const FightManager* fight = FightManager::Instance()) return fight->fightLv;
    const int32_t nowLv = GameDate::Instance().date.nowLv;
    // With nowLv at 8, a win gives stage 7 and a loss gives stage 8.
    return won ? nowLv - 1 : nowLv;
}

void PostBurst(std::string_view type, const Button* from) {
    auto m = std::make_shared<s_message>(type);
    if (from) m->m_pos = from->transform()->position();
    cmessage_center::Post(m);
}
}  // namespace

void GameOverUI::Start() {
    const int state = Sys::Instance().endState;
    // 1.
    if (winOrLostAnim) winOrLostAnim->SetInteger("win", state);
    // 2. The result's sound and background, and the result reported with the stage just played.
    const bool won = state == kWon;
    const size_t bg = won ? 1 : 0;
    battle::PlaySound(won ? Sound::BattleWon : Sound::BattleLost);
    if (roundBg && bg < bgSprites.size())
        if (Image* image = roundBg->GetComponent<Image>()) image->sprite = bgSprites[bg];
    if (won) AnalyseSDK::Instance()->GameWin(PlayedStage(won));
    else AnalyseSDK::Instance()->GameFail(PlayedStage(won));
    // 3.
    RegisterHandler(this);
    registered_ = true;
}

void GameOverUI::OnDestroy() {
    // A panel destroyed before its Start ran was never registered.
    if (registered_) UnregisterHandler(this);
}

void GameOverUI::Update() {
    Spin(adRound, -30.0f);
    Spin(adRound2, 30.0f);
    Spin(adRound3, 30.0f);
    Spin(roundBg, 50.0f);
}

void GameOverUI::FirstButtonClick() {
    Sys& sys = Sys::Instance();
    const GameDate& g = GameDate::Instance();
    // 1.
    if (firstPanel) firstPanel->SetActive(false);
    totalEnemyNum = sys.totalEnemyNum;
    // 2. The stage just played.
    const bool won = sys.endState == kWon;
    const int32_t index = PlayedStage(won);
    const auto& stages = g.stages.stageArray;
    // The index is clamped to the table: with 50 stages, index 50 reads row 49 and -1 reads row 0.
    // An empty table gives an award of 0.
    const int32_t awards = stages.empty()
                               ? 0
                               : stages[static_cast<size_t>(std::clamp(index, 0, static_cast<int32_t>(stages.size()) - 1))].awardsSum;
    // 3.
    getNum = battle::KilledShareReward(sys.deadEnemyNum, totalEnemyNum, awards);
    // 4.
    if (won && secondPanel) secondPanel->SetActive(true);
    if (!won && threePanle) threePanle->SetActive(true);
    if (getNumText) getNumText->text = sys.NumToString(getNum);
    if (threeNumText) threeNumText->text = sys.NumToString(getNum * 3.0);
    if (threePanelGetNumText && getNumText) threePanelGetNumText->text = getNumText->text;
    // 5.
    battle::ClickSound();
}

void GameOverUI::LockButtons() {
    for (const Ref<Button>& b : secondButtons)
        if (b) b->interactable = false;
}

void GameOverUI::Pay(double amount) {
    // Set first, so that a later click or gate message finds it and cannot pay again.
    paid_ = true;
    LockButtons();
    GameDate::Instance().DateNumChange(0, 0, amount);
    StartCoroutine(BackToMenu());
}

void GameOverUI::SecondPanelClick() {
    battle::ClickSound();
    if (paid_) return;
    PostBurst(msg::kCoinFlyEffect, secondButtons.empty() ? nullptr : secondButtons[0].get());
    // Turns the interstitial back on if an earlier, unfinished triple request had switched it off.
    insAdShow = true;
    Pay(getNum);
}

void GameOverUI::AdButtonClick() {
    battle::ClickSound();
    if (paid_) return;
    adRequested_ = true;
    insAdShow = false;
    if (AdVideoPlay* gate = AdVideoPlay::Instance()) {
        gate->adNum = kTripleCode;
        gate->PlayAdVideo();
    }
}

void GameOverUI::AdSuccess() {
    // A message that no click on the triple button preceded pays nothing, nor does one after a
    // payout. A getNum of 120 pays 360.
    if (paid_ || !adRequested_) return;
    PostBurst(msg::kCoinFlyEffectBig, secondButtons.size() > 1 ? secondButtons[1].get() : nullptr);
    Pay(getNum * 3.0);
}

void GameOverUI::JumpPanel(int num) {
    // Checked before the tab is stored, so a click during the leave delay cannot change the tab
    // already chosen.
    if (paid_) return;
    Sys::Instance().jumpPanelNum = num;
    SecondPanelClick();
}

Co GameOverUI::BackToMenu() {
    co_await WaitForSeconds(kLeaveDelay);
    for (Sound loop : kRobotLoops) battle::StopLoop(loop);
    flow::ClearSceneObjects();
    // Read after the wait; it is false after a triple payout, so that path asks for no
    // interstitial.
    if (insAdShow)
        if (AdVideoPlay* gate = AdVideoPlay::Instance()) gate->PlayInsAdVideo();
    flow::LoadThroughLoading(flow::kMenuScene);
}

void GameOverUI::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kGameOverUIAD) {
        AdSuccess();
    } else if (type == msg::kHeroRevive || type == msg::kReviveConfirm) {
        gameObject()->SetActive(false);
    }
}

}  // namespace rh
