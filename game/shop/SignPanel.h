#pragma once
// The daily sign-in ("UI/signPanel"), opened by the main menu once per calendar day while fewer
// than seven days are claimed: a ladder of seven growing gold amounts, one step per claimed day
// ("signNumString"), claimed once or doubled through the reward gate (code 4, answered by
// "SignAD"); the seventh day has no double. A claim stores the day (today at 00:00:00) under
// "SignTimeString", marks the day and hides the panel.
//
// The panel reads the claimed days each time it shows, and one showing pays at most one claim.
// A claim past the seventh day pays nothing but still counts.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/IMessage.h"

namespace rh {

class SignPanel : public Component, public IMessage {
public:
    static constexpr int kRewardCode = 4;
    static constexpr int kDays = 7;
    static constexpr std::array<double, kDays> kDayGold = {100, 1000, 10000, 100000, 1000000, 2000000, 5000000};

    // ---- panel layout ----
    std::vector<Ref<GameObject>> masks;   // seven "claimed" overlays, one per day
    Ref<GameObject> doubleButton, commonButton;

    // ---- its own ----
    int signNum = 0;   // days claimed, read when the panel shows

    // The gold of the claim made with `claimed` days already claimed: 0 outside 0..6.
    static double DayGold(int claimed) { return claimed >= 0 && claimed < kDays ? kDayGold[static_cast<size_t>(claimed)] : 0.0; }

    // ---- bound to the panel's buttons ----
    void ButtonClick(int num);   // claims num x the day's gold (1 for the normal claim)
    void AdButton();             // the doubled claim, through the reward gate

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    void MarkDays();   // the masks of the days claimed shown, the others hidden
    void ShowButtons(bool on);

    bool claimed_ = false;     // this showing has paid (or is about to)
    bool requested_ = false;   // the doubled claim was asked for and has not arrived
    bool registered_ = false;
};

}  // namespace rh
