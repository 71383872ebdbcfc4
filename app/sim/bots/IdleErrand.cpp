// The idle tab: opened once a session has gone on for a while (and at its start), its reward
// collected when the tab says there is one (twice over through the reward gate as often as the
// game-over's tripled collect is taken), then back home.
#include "app/sim/bots/Errands.h"
#include "content/idle/IdleContent.h"
#include "content/menu/MenuContent.h"

namespace rh::sim {
namespace {

constexpr double kEvery = 600;   // simulated seconds between two looks at the idle tab

class IdleErrand : public Errand {
public:
    IdleErrand() : Errand("idle", std::nullopt) {}

    bool Due(Hands& h) override { return !lastVisit_ || h.Seconds() - *lastVisit_ >= kEvery; }
    void Begin(Hands& h) override {
        lastVisit_ = h.Seconds();
        waited_ = 0;
        collected_ = false;
    }

    Next Step(Hands& h) override {
        Fingers& f = h.fingers();
        if (!panel_.Visible()) {
            if (waited_++ > 3) return Next::Done;
            f.Press(tab_);
            return Next::Going;
        }
        PlayerMind& mind = h.mind();
        if (awardGet_.Pressable()) {
            f.Press(awardDouble_.Pressable() && mind.Chance(mind.habits.triple) ? awardDouble_ : awardGet_);
            return Next::Going;
        }
        if (!collected_ && canGet_.Visible() && collect_.Pressable()) {
            collected_ = true;
            f.Press(collect_);
            return Next::Going;
        }
        return h.PressHome() ? Next::Done : Next::Going;
    }

private:
    std::optional<double> lastVisit_;
    int waited_ = 0;
    bool collected_ = false;
    Sight tab_{content::kMenuTabs[4]};
    Sight panel_{content::kIdleCollectButton, true}, canGet_{content::kIdleCanGet, true}, collect_{content::kIdleCollectButton, true};
    Sight awardGet_{content::kIdleAwardGet, true}, awardDouble_{content::kIdleAwardDouble, true};
};

}  // namespace

std::unique_ptr<Errand> MakeIdleErrand() { return std::make_unique<IdleErrand>(); }

}  // namespace rh::sim
