// The weapons tab (from stage 10): buy the weapon sold for gold once the weapons' account pays
// for it, carry the best weapon unlocked (the highest quality; choosing a weapon equips it) and
// raise it while the account pays for the next level.
#include <array>

#include "app/sim/bots/Errands.h"
#include "content/menu/MenuContent.h"
#include "content/weapons/WeaponsContent.h"

namespace rh::sim {
namespace {

constexpr int kWeaponsTab = 3;
constexpr int kWeapons = 4;   // the slots after them are still to come

class WeaponsErrand : public Errand {
public:
    WeaponsErrand() : Errand("weapons", Account::Weapons) {
        for (int i = 0; i < kWeapons; ++i) {
            const std::string slot = content::WeaponSlot(i);
            slots_[i].emplace(slot, true);
            locks_[i].emplace(slot + "/lock", true);
            goldLocks_[i].emplace(slot + "/lock/needText", true);
            chosen_[i].emplace(slot + "/choose", true);
        }
    }

    bool Due(Hands& h) override {
        if (h.TabLocked(kWeaponsTab)) return false;
        auto price = h.mind().lastPrice.find(name());
        return price == h.mind().lastPrice.end() || h.mind().purse.Allowance(Account::Weapons) >= price->second;
    }
    void Begin(Hands&) override { waited_ = 0; }

    Next Step(Hands& h) override {
        Fingers& f = h.fingers();
        PlayerMind& mind = h.mind();
        if (!panel_.Visible()) {
            if (waited_++ > 3) return Next::Done;
            f.Press(tab_);
            return Next::Going;
        }
        const std::optional<double> gold = h.Gold();
        const double allowance = mind.purse.Allowance(Account::Weapons);
        // The weapon sold for gold, when the account has saved its price.
        for (int i = 0; i < kWeapons; ++i) {
            if (!goldLocks_[i]->Visible()) continue;
            const std::optional<double> price = ReadAmount(goldLocks_[i]->Text());
            if (!price || !gold || *price > allowance || *price > *gold) continue;
            if (!chosen_[i]->Visible()) f.Press(*slots_[i]);
            else f.Press(up_);
            return Next::Going;
        }
        // The best weapon unlocked is carried and raised.
        int best = 0;
        for (int i = 0; i < kWeapons; ++i)
            if (slots_[i]->Visible() && !locks_[i]->Visible()) best = i;
        if (!chosen_[best]->Visible()) {
            f.Press(*slots_[best]);
            return Next::Going;
        }
        const std::optional<double> price = ReadAmount(price_.Text());   // none at the top level ("MAX")
        mind.lastPrice[name()] = price ? *price : 1e300;
        if (price && gold && *price <= allowance && *price <= *gold) {
            f.Press(up_);
            return Next::Going;
        }
        h.PressHome();
        return Next::Done;
    }

private:
    int waited_ = 0;
    std::array<std::optional<Sight>, kWeapons> slots_, locks_, goldLocks_, chosen_;
    Sight tab_{content::kMenuTabs[kWeaponsTab]};
    Sight panel_{content::kWeaponPanel, true};
    Sight up_{content::kWeaponUpButton, true}, price_{content::kWeaponPrice, true};
};

}  // namespace

std::unique_ptr<Errand> MakeWeaponsErrand() { return std::make_unique<WeaponsErrand>(); }

}  // namespace rh::sim
