// The shop: the top bar's basket opens it; every free offer that can be taken is taken; then it
// is closed. Looked into every PlayerHabits::shopEvery seconds (its offers wait five minutes
// after a claim) and at the start of a session.
#include "app/sim/bots/Errands.h"
#include "content/battle/Presentation.h"
#include "content/menu/MenuContent.h"
#include "content/shop/ShopContent.h"

namespace rh::sim {
namespace {

std::string InShop(const char* part) { return std::string(content::kMenuNode) + "/" + content::kShopPanel + "/" + part; }

class ShopErrand : public Errand {
public:
    ShopErrand() : Errand("shop", std::nullopt) {}

    bool Due(Hands& h) override { return !lastVisit_ || h.Seconds() - *lastVisit_ >= h.mind().habits.shopEvery; }
    void Begin(Hands& h) override {
        lastVisit_ = h.Seconds();
        waited_ = 0;
    }

    Next Step(Hands& h) override {
        Fingers& f = h.fingers();
        if (!panel_.Visible()) {
            // Not open yet: press the basket, and give up if the shop does not come.
            if (waited_++ > 3) return Next::Done;
            f.Press(basket_);
            return Next::Going;
        }
        if (gold_.Pressable() && f.Press(gold_)) return Next::Going;
        if (grenades_.Pressable() && f.Press(grenades_)) return Next::Going;
        return h.Close(close_, panel_) ? Next::Done : Next::Going;
    }

private:
    std::optional<double> lastVisit_;
    int waited_ = 0;
    Sight basket_{std::string("Canvas/") + content::kTopBarShopButton};
    Sight panel_{std::string(content::kMenuNode) + "/" + content::kShopPanel, true};
    Sight gold_{InShop(content::kShopGoldButton), true}, grenades_{InShop(content::kShopGrenadeButton), true};
    Sight close_{InShop(content::kShopCloseButton), true};
};

}  // namespace

std::unique_ptr<Errand> MakeShopErrand() { return std::make_unique<ShopErrand>(); }

}  // namespace rh::sim
