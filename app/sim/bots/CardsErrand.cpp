// The skills tab: its skill cards (raise the cheapest skill the skills' account pays for, once or
// twice through the reward gate) and, below them, the partners (raise the cheapest partner paid
// in gold the partners' account pays for; give the reward-priced partner the grants its wins
// have earned). Two errands, each opening the tab and going home.
#include <algorithm>
#include <array>

#include "app/sim/bots/Errands.h"
#include "content/cards/CardsContent.h"
#include "content/menu/MenuContent.h"

namespace rh::sim {
namespace {

constexpr int kSkillsTab = 0;
constexpr int kSkills = 5;
constexpr int kPartners = 4;

// True while the errand may go on: the tab is open, or was just asked for (then Going).
bool OpenTab(Hands& h, Spot& panel, Spot& tab, int& waited) {
    if (panel.Visible()) return true;
    if (waited++ <= 3) h.fingers().Press(tab);
    return false;
}

bool Affordable(Hands& h, Account a, double price, bool strictly) {
    const std::optional<double> gold = h.Gold();
    if (!gold || price <= 0 || price > h.mind().purse.Allowance(a)) return false;
    return strictly ? *gold > price : *gold >= price;
}

class SkillsErrand : public Errand {
public:
    SkillsErrand() : Errand("skills", Account::Skills) {
        for (int k = 0; k < kSkills; ++k) {
            const std::string card = content::SkillCardButton(k);
            cards_[k].emplace(card, true);
            locks_[k].emplace(card + "/lock", true);
            lights_[k].emplace(card + "/light", true);
            levels_[k].emplace(card + "/level/text", true);
        }
    }

    bool Due(Hands& h) override {
        auto price = h.mind().lastPrice.find(name());
        return price == h.mind().lastPrice.end() || h.mind().purse.Allowance(Account::Skills) >= price->second;
    }
    void Begin(Hands&) override {
        waited_ = 0;
        looked_ = 0;
        prices_.fill(-1);
        blocked_.fill(false);
        raising_.reset();
    }

    Next Step(Hands& h) override {
        Fingers& f = h.fingers();
        PlayerMind& mind = h.mind();
        if (!OpenTab(h, panel_, tab_, waited_)) return waited_ > 4 ? Next::Done : Next::Going;
        // The choice of one or two levels for the price of one.
        if (twice_.Visible()) {
            f.Press(mind.Chance(mind.habits.skillTwice) ? twice_ : once_);
            return Next::Going;
        }
        // A raise pressed: did the level move? A skill that did not move is held back by the
        // best hero's level (the card's notice says so) and is not tried again this visit.
        if (raising_) {
            const int k = raising_->first;
            if (Level(k) == raising_->second) blocked_[k] = true;
            prices_[k] = -1;
            raising_.reset();
        }
        // Each unlocked card is looked at once for its price (the price shows for the chosen card).
        for (; looked_ < kSkills; ++looked_) {
            if (locks_[looked_]->Visible() || prices_[looked_] >= 0) continue;
            if (!Chosen(looked_)) {
                f.Press(*cards_[looked_]);
                return Next::Going;
            }
            prices_[looked_] = Price();
        }
        // The cheapest raise the account pays for.
        int best = -1;
        for (int k = 0; k < kSkills; ++k)
            if (prices_[k] > 0 && !blocked_[k] && (best < 0 || prices_[k] < prices_[best])) best = k;
        if (best >= 0) mind.lastPrice[name()] = prices_[best];
        if (best >= 0 && Affordable(h, Account::Skills, prices_[best], false)) {
            if (!Chosen(best)) {
                f.Press(*cards_[best]);
                return Next::Going;
            }
            if (f.Press(up_)) {
                raising_ = {best, Level(best)};
                looked_ = best;   // its new price is read again
            }
            return Next::Going;
        }
        if (best < 0) mind.lastPrice[name()] = 1e300;   // nothing to raise until the hero grows
        h.PressHome();
        return Next::Done;
    }

private:
    int Level(int k) { return static_cast<int>(ReadAmount(levels_[k]->Text()).value_or(0)); }
    // The card shown in the detail (its highlight is on): the button shows its price.
    bool Chosen(int k) { return lights_[k]->Visible(); }
    double Price() {
        const std::optional<double> p = ReadAmount(price_.Text());
        return p ? *p : 0;
    }

    int waited_ = 0;
    int looked_ = 0;
    std::array<double, kSkills> prices_{};
    std::array<bool, kSkills> blocked_{};
    std::optional<std::pair<int, int>> raising_;   // skill and its level before the press
    std::array<std::optional<Sight>, kSkills> cards_, locks_, lights_, levels_;
    Sight tab_{content::kMenuTabs[kSkillsTab]};
    Sight panel_{content::kCardPanel, true};
    Sight up_{content::kSkillUpButton, true}, price_{content::kSkillPrice, true};
    Sight once_{content::kSkillUpOneButton, true}, twice_{content::kSkillTwoButton, true};
};

class PartnersErrand : public Errand {
public:
    PartnersErrand() : Errand("partners", Account::Partners) {
        for (int i = 0; i < kPartners; ++i) {
            up_[i].emplace(content::FriendUpButton(i), true);
            price_[i].emplace(content::FriendUpButton(i) + "/upLvNumText", true);
        }
    }

    bool Due(Hands& h) override {
        if (h.mind().rewardGrants > 0) return true;
        auto price = h.mind().lastPrice.find(name());
        return price == h.mind().lastPrice.end() || h.mind().purse.Allowance(Account::Partners) >= price->second;
    }
    void Begin(Hands&) override { waited_ = 0; }

    Next Step(Hands& h) override {
        Fingers& f = h.fingers();
        PlayerMind& mind = h.mind();
        if (!OpenTab(h, panel_, tab_, waited_)) return waited_ > 4 ? Next::Done : Next::Going;
        if (newPartnerClose_.Visible()) {
            f.Press(newPartnerClose_);
            return Next::Going;
        }
        int cheapest = -1;
        double cheapestPrice = 0;
        for (int i = 0; i < kPartners; ++i) {
            if (!up_[i]->Pressable()) continue;   // at the top level
            const std::string text = price_[i]->Text();
            if (text.find('/') != std::string::npos) {
                // Paid in grants: one press asks the reward gate for one.
                if (mind.rewardGrants > 0 && f.Press(*up_[i])) {
                    --mind.rewardGrants;
                    return Next::Going;
                }
                continue;
            }
            const std::optional<double> price = ReadAmount(text);
            if (price && *price > 0 && (cheapest < 0 || *price < cheapestPrice)) {
                cheapest = i;
                cheapestPrice = *price;
            }
        }
        mind.rewardGrants = 0;   // none is paid in grants (or all are at the top)
        if (cheapest >= 0) {
            mind.lastPrice[name()] = cheapestPrice;
            if (Affordable(h, Account::Partners, cheapestPrice, true)) {
                f.Press(*up_[cheapest]);
                return Next::Going;
            }
        }
        h.PressHome();
        return Next::Done;
    }

private:
    int waited_ = 0;
    std::array<std::optional<Sight>, kPartners> up_, price_;
    Sight tab_{content::kMenuTabs[kSkillsTab]};
    Sight panel_{content::kFriendPanel, true};
    Sight newPartnerClose_{content::kNewFriendClose, true};
};

}  // namespace

std::unique_ptr<Errand> MakeSkillsErrand() { return std::make_unique<SkillsErrand>(); }
std::unique_ptr<Errand> MakePartnersErrand() { return std::make_unique<PartnersErrand>(); }

}  // namespace rh::sim
