// The small errands of the home view: the double attack, asked for when the furthest stage has
// beaten the player a few times in a row, and the battle that ends every round.
#include "app/sim/bots/Errands.h"
#include "content/menu/MenuContent.h"

namespace rh::sim {
namespace {

class BonusErrand : public Errand {
public:
    BonusErrand() : Errand("double attack", std::nullopt) {}

    // Only while no bonus runs (the button's idle label shows).
    bool Due(Hands& h) override { return h.mind().lossesInARow >= h.mind().habits.lossesBeforeBonus && idleLabel_.Visible(); }
    void Begin(Hands&) override { asked_ = false; }

    Next Step(Hands& h) override {
        Fingers& f = h.fingers();
        if (!panel_.Visible()) {
            if (asked_) return Next::Done;
            f.Press(open_);
            return Next::Going;
        }
        if (!asked_) {
            asked_ = f.Press(request_);
            if (asked_) h.mind().lossesInARow = 0;
            return Next::Going;
        }
        return h.Close(close_, panel_) ? Next::Done : Next::Going;
    }

private:
    bool asked_ = false;
    Sight open_{content::kMenuDoubleButton}, idleLabel_{content::kMenuDoubleLabels[0]};
    Sight panel_{content::kDoublePanel}, request_{content::kDoubleRequestButton}, close_{content::kDoubleCloseButton};
};

class BattleErrand : public Errand {
public:
    BattleErrand() : Errand("battle", std::nullopt) {}
    bool Due(Hands&) override { return true; }
    Next Step(Hands& h) override {
        h.fingers().Press(start_);
        return Next::Done;
    }

private:
    Sight start_{content::kMenuStartButton};
};

}  // namespace

std::unique_ptr<Errand> MakeBonusErrand() { return std::make_unique<BonusErrand>(); }
std::unique_ptr<Errand> MakeBattleErrand() { return std::make_unique<BattleErrand>(); }

}  // namespace rh::sim
