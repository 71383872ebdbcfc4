#pragma once
// The panel that closes a battle ("UI/gameOverPanel"), opened by the battle controller once the
// battle has ended and no revive is taken. The first page shows the result; its button turns to
// the reward page, which pays the killed share of the stage's award once, or three times through
// the reward gate, and then goes back to the main menu (optionally to a chosen menu tab).
//
// The reward is paid once per battle, whichever button pays it. The result goes to the analytics
// (GameWin / GameFail) with the stage just played, also when the last stage is won and the record
// stays on it.
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"

namespace rh {

class GameOverUI : public Component, public IMessage {
public:
    static constexpr int kTripleCode = 3;         // the reward gate's code for the triple payout
    static constexpr float kLeaveDelay = 1.5f;    // s from the payout to the loading scene

    // ---- panel layout ----
    Ref<Animator> winOrLostAnim;                  // integer "win" = Sys::endState
    Ref<Transform> roundBg;                       // turning background; its image shows bgSprites
    std::vector<SpriteRef> bgSprites;             // [0] after a loss, [1] after a win
    Ref<Transform> adRound, adRound2, adRound3;   // more turning images
    Ref<GameObject> firstPanel;                   // the result page
    Ref<GameObject> secondPanel;                  // the reward page after a win
    Ref<GameObject> threePanle;                   // the reward page after a loss
    Ref<Text> getNumText, threeNumText;           // the reward and three times it (win page)
    Ref<Text> threePanelGetNumText;               // the reward (loss page)
    std::vector<Ref<Button>> secondButtons;       // [0] collect, [1] collect three times

    // ---- its own ----
    double getNum = 0;                            // the reward in gold
    int32_t totalEnemyNum = 0;                    // the battle's total, from Sys::totalEnemyNum
    bool insAdShow = true;                        // leaving asks for an interstitial

    // ---- bound to the panel's buttons ----
    void FirstButtonClick();      // result page -> reward page
    void SecondPanelClick();      // collect
    void AdButtonClick();         // collect three times (reward gate, code 3)
    void JumpPanel(int num);      // collect and open a menu tab: 1 skills, 2 merge board, 3 weapons

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

    bool paid() const { return paid_; }

private:
    void AdSuccess();
    void Pay(double amount);
    Co BackToMenu();
    void LockButtons();

    bool registered_ = false;
    bool paid_ = false;
    bool adRequested_ = false;
};

}  // namespace rh
