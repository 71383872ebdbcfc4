// The merge board (the heroes tab): answer its dialogs, catch the flying gift, merge every pair
// of equal heroes (the lowest level first), buy heroes while the heroes' account pays for them
// and a cell is free, sell a hero below the buy level when the board is full of unpaired ones,
// and go home. The board's lesson is played on the way (its buy button, the merge, its close).
#include <algorithm>
#include <map>

#include "app/sim/bots/Errands.h"
#include "content/menu/MenuContent.h"
#include "content/roster/RosterContent.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiQuery.h"

namespace rh::sim {
namespace {

constexpr int kCells = 12;
constexpr int kHeroesTab = 1;

std::string OnBoard(const std::string& part) { return std::string(content::kMenuContainer) + "/" + content::kBoardPanelName + "/" + part; }

struct Tile {
    int cell;
    int level;       // as the badge shows it (1-based)
    GameObject* go;
};

class BoardErrand : public Errand {
public:
    BoardErrand() : Errand("heroes", Account::Heroes) {
        for (int i = 0; i < kCells; ++i) cells_.emplace_back(OnBoard(content::BoardCell(i)), true);
    }

    bool Due(Hands& h) override {
        auto price = h.mind().lastPrice.find(name());
        return price == h.mind().lastPrice.end() || h.mind().purse.Allowance(Account::Heroes) >= price->second;
    }
    bool PanelOpen() override { return panel_.Visible(); }
    void Begin(Hands&) override {
        waited_ = 0;
        unmergeable_.clear();
        lastDrag_.reset();
    }

    Next Step(Hands& h) override {
        Fingers& f = h.fingers();
        PlayerMind& mind = h.mind();
        if (!panel_.Visible()) {
            if (waited_++ > 3) return Next::Done;
            f.Press(tab_);
            return Next::Going;
        }
        // Dialogs of the board first.
        if (newHeroClose_.Visible()) return Press(f, lessonDone_.Pressable() ? lessonDone_ : newHeroClose_);
        if (offerAccept_.Visible()) return Press(f, mind.Chance(mind.habits.boardOffer) ? offerAccept_ : offerDecline_);
        if (autoDecline_.Visible()) return Press(f, autoDecline_);
        if (giftTake_.Visible()) return Press(f, giftTake_);
        if (lessonBuy_.Pressable()) return Press(f, lessonBuy_);
        if (lessonDone_.Pressable()) return Press(f, lessonDone_);
        if (GiftFlying() && f.Press(gift_)) return Next::Going;

        const std::vector<Tile> tiles = Tiles();
        // A drag that changed nothing (two heroes at the top level) is not tried again.
        if (lastDrag_ && Board(tiles) == lastDrag_->board) unmergeable_.push_back(lastDrag_->level);
        lastDrag_.reset();
        if (const auto pair = Pair(tiles)) {
            const std::string before = Board(tiles);
            if (f.Drag(WidgetScreenCenter(pair->first.go), WidgetScreenCenter(pair->second.go)))
                lastDrag_ = Drag{before, pair->first.level};
            return Next::Going;
        }
        const std::optional<double> price = ReadAmount(price_.Text());
        const std::optional<double> buyLevel = ReadAmount(buyLevel_.Text());
        if (price) mind.lastPrice[name()] = *price;
        const std::optional<double> gold = h.Gold();
        const bool roomLeft = static_cast<int>(tiles.size()) < kCells;
        if (roomLeft && price && gold && *price <= *gold && *price <= mind.purse.Allowance(Account::Heroes)) return Press(f, buy_);
        if (!roomLeft && buyLevel) {
            // Full of heroes without a partner: the lowest one below the buy level goes.
            const Tile* low = nullptr;
            for (const Tile& t : tiles)
                if (t.level < *buyLevel && (!low || t.level < low->level)) low = &t;
            if (low) {
                f.Drag(WidgetScreenCenter(low->go), WidgetScreenCenter(delete_.Get()));
                return Next::Going;
            }
        }
        h.PressHome();
        return Next::Done;
    }

private:
    struct Drag {
        std::string board;
        int level;
    };

    static Next Press(Fingers& f, Spot& s) {
        f.Press(s);
        return Next::Going;
    }

    // The flying gift, while it is on screen (it rests off the board between flights).
    bool GiftFlying() {
        if (!gift_.Pressable()) return false;
        const Vector2 at = WidgetScreenCenter(gift_.Get());
        return at.x > 0 && at.y > 0 && at.x < static_cast<float>(Screen::width) && at.y < static_cast<float>(Screen::height);
    }

    std::vector<Tile> Tiles() {
        std::vector<Tile> out;
        for (int i = 0; i < kCells; ++i) {
            GameObject* cell = cells_[i].Get();
            if (!cell || cell->transform()->childCount() < 3) continue;
            GameObject* tile = cell->transform()->GetChild(2)->gameObject();
            if (!tile->activeInHierarchy()) continue;
            if (std::optional<double> level = ReadAmount(ShownText(FindBelow(tile, "fishText"))))
                out.push_back({i, static_cast<int>(*level), tile});
        }
        return out;
    }

    static std::string Board(const std::vector<Tile>& tiles) {
        std::string s;
        for (const Tile& t : tiles) s += std::to_string(t.cell) + ":" + std::to_string(t.level) + " ";
        return s;
    }

    // Two tiles of the lowest level that has two (the later one is dragged onto the earlier).
    std::optional<std::pair<Tile, Tile>> Pair(const std::vector<Tile>& tiles) const {
        std::map<int, std::vector<const Tile*>> byLevel;
        for (const Tile& t : tiles)
            if (std::find(unmergeable_.begin(), unmergeable_.end(), t.level) == unmergeable_.end()) byLevel[t.level].push_back(&t);
        for (auto& [level, group] : byLevel)
            if (group.size() >= 2) return std::make_pair(*group[1], *group[0]);
        return std::nullopt;
    }

    int waited_ = 0;
    std::vector<int> unmergeable_;
    std::optional<Drag> lastDrag_;
    std::vector<Sight> cells_;
    Sight tab_{content::kMenuTabs[kHeroesTab]};
    Sight panel_{std::string(content::kMenuContainer) + "/" + content::kBoardPanelName, true};
    Sight buy_{OnBoard(content::kBoardBuyButton), true};
    Sight price_{OnBoard(content::kBoardBuyPrice), true};
    Sight buyLevel_{OnBoard(content::kBoardBuyLevel), true};
    Sight delete_{OnBoard(content::kBoardDeleteButton), true};
    Sight gift_{OnBoard(content::kBoardGiftButton), true};
    Sight newHeroClose_{OnBoard(content::kNewHeroClose), true};
    Sight offerAccept_{OnBoard(content::kOfferAccept), true}, offerDecline_{OnBoard(content::kOfferDecline), true};
    Sight autoDecline_{OnBoard(content::kAutoDecline), true};
    Sight giftTake_{OnBoard(content::kGiftTake), true};
    Sight lessonBuy_{OnBoard(content::kLessonBuyButton), true}, lessonDone_{OnBoard(content::kLessonDoneButton), true};
};

}  // namespace

std::unique_ptr<Errand> MakeBoardErrand() { return std::make_unique<BoardErrand>(); }

}  // namespace rh::sim
