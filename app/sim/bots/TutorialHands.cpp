/*
 * Stands in for a new player's finger in the tutorial's battle, going by what is visible. KeepOff
 * advances the frame counter, updates the heat-lesson flag and presses at most one lesson button,
 * so it has to run once per frame for the press gap to count frames. Gauge reads the heat bar and
 * leaves that state alone.
 */
#include "app/sim/bots/TutorialHands.h"

#include "app/sim/PressCheck.h"
#include "content/tutorial/TutorialContent.h"
#include "engine/ui/Image.h"
#include "game/battle/RedGunShow.h"

namespace rh::sim {

namespace {
constexpr int kPressGap = 20;   // frames between two presses
}  // namespace

TutorialHands::TutorialHands()
    : scene_(content::kTeacherPanels[0]),
      panels_{Spot(content::kTeacherPanels[0]), Spot(content::kTeacherPanels[1]), Spot(content::kTeacherPanels[2]),
              Spot(content::kTeacherPanels[3])},
      heatPanels_{Spot(content::kRedTeacherPanels[0]), Spot(content::kRedTeacherPanels[1]), Spot(content::kRedTeacherPanels[2])},
      skillLesson_(content::kSkillTeacher),
      won_(content::kTeacherGameOver),
      mask_(content::kRedTeacherMask),
      gauge_(content::kTeacherGaugeFill),
      buttons_{Spot(content::kTeacherPanelClose[0]), Spot(content::kTeacherPanelClose[1]), Spot(content::kTeacherPanelClose[2]),
               Spot(content::kTeacherPanelClose[3]), Spot(content::kRedTeacherButton), Spot(content::kRedGunTeacherThreeButton),
               Spot(content::kSkillClickButton), Spot(content::kGameOverPanelButton)} {}

bool TutorialHands::KeepOff() {
    ++frame_;
    // The flag latches: it outlasts panel 0 and falls only when panel 1 shows.
    if (heatPanels_[0].Visible()) heatLesson_ = true;
    if (heatPanels_[1].Visible()) heatLesson_ = false;
    bool up = skillLesson_.Visible() || won_.Visible() || heatPanels_[0].Visible() || heatPanels_[2].Visible();
    for (Spot& p : panels_) up = up || p.Visible();
    // lastPress_ starts at -1000, so the first press need not wait; after a press at frame 100 the
    // next can come at frame 120.
    if (up && frame_ - lastPress_ >= kPressGap)
        for (Spot& b : buttons_)
            if (b.Visible() && WhyNotPressable(b.path()).empty()) {
                b.Press();
                lastPress_ = frame_;
                break;
            }
    // The mask alone holds the finger back but triggers no press.
    return up || mask_.Visible();
}

float TutorialHands::Gauge() {
    GameObject* fill = gauge_.Get();
    const Image* bar = fill ? fill->GetComponent<Image>() : nullptr;
    if (!bar || !fill->activeInHierarchy()) return -1.0f;
    return (bar->fillAmount() - RedGunShow::kFillEmpty) / RedGunShow::kFillSpan * 100.0f;
}

}  // namespace rh::sim
