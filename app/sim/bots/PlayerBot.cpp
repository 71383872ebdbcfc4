#include "app/sim/bots/PlayerBot.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/sim/PressCheck.h"
#include "app/sim/bots/BattleBots.h"
#include "app/sim/bots/Errands.h"
#include "app/sim/bots/Eyes.h"
#include "content/battle/BattleUi.h"
#include "content/cards/CardsContent.h"
#include "content/idle/IdleContent.h"
#include "content/menu/MenuContent.h"
#include "content/shop/ShopContent.h"
#include "content/weapons/WeaponsContent.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiQuery.h"

namespace rh::sim {

const char* AccountName(Account a) {
    switch (a) {
        case Account::Heroes: return "heroes";
        case Account::Skills: return "skills";
        case Account::Weapons: return "weapons";
        case Account::Partners: return "partners";
    }
    return "heroes";
}

// ---- the purse ----

void Purse::See(double gold, std::optional<Account> spending) {
    const double change = gold - seen_.value_or(0.0);   // the first look shares out what is there
    seen_ = gold;
    if (change > 0) {
        for (int k = 0; k < kAccounts; ++k) wallet_[k] += change * habits_.shares[k];
    } else if (change < 0) {
        double& w = wallet_[static_cast<int>(spending.value_or(Account::Heroes))];
        w = std::max(0.0, w + change);
    }
    // Shortened numbers and charges to the wrong account must never promise more than there is.
    double sum = 0;
    for (double w : wallet_) sum += w;
    if (sum > gold && sum > 0)
        for (double& w : wallet_) w *= gold / sum;
}

// ---- hands ----

std::optional<double> Hands::Gold() {
    if (!gold_.Visible()) return std::nullopt;
    return ReadAmount(gold_.Text());
}

bool Hands::AtHome() {
    if (!start_.Visible() || container_.Visible()) return false;
    for (const std::string& p : OpenPanels())
        if (p.rfind("Canvas/home", 0) != 0) return false;
    return true;
}

bool Hands::PressHome() { return fingers_.Press(home_); }

bool Hands::Close(Spot& close, Spot& panel) {
    if (!fingers_.Press(close)) return false;
    closing_ = &panel;
    closingPath_ = panel.path();
    closePressed_ = fingers_.frame();
    return true;
}

std::string Hands::Unclosed() {
    if (!closing_) return {};
    if (!closing_->Visible()) {
        closing_ = nullptr;
        return {};
    }
    return fingers_.frame() - closePressed_ > static_cast<long>(PlayerBot::kPanelClose * 60) ? closingPath_ : std::string();
}

bool Hands::TabLocked(int index) {
    static const char* const kLocks[5] = {nullptr, nullptr, nullptr, content::kMenuWeaponsLock, content::kMenuIdleLock};
    if (index < 0 || index >= 5 || !kLocks[index]) return false;
    GameObject* lock = FindWidget(kLocks[index]);
    return lock != nullptr;
}

std::vector<std::unique_ptr<Errand>> MakeErrands() {
    std::vector<std::unique_ptr<Errand>> e;
    e.push_back(MakeShopErrand());
    e.push_back(MakeIdleErrand());
    e.push_back(MakeSkillsErrand());
    e.push_back(MakePartnersErrand());
    e.push_back(MakeWeaponsErrand());
    e.push_back(MakeBoardErrand());
    e.push_back(MakeBonusErrand());
    e.push_back(MakeBattleErrand());
    return e;
}

// ---- the bot ----

namespace {

// What pops up in the menu on its own and is answered before anything else.
class Dialogs {
public:
    // True while one is up (answered when the fingers are ready).
    bool Frame(Hands& h, std::string& doing) {
        PlayerMind& mind = h.mind();
        if (signDouble_.Visible() || signCommon_.Visible()) {
            doing = "sign-in";
            if (h.fingers().Ready()) {
                if (signDouble_.Pressable() && mind.Chance(mind.habits.signDouble)) h.fingers().Press(signDouble_);
                else h.fingers().Press(signCommon_);
            }
            return true;
        }
        if (topUpGet_.Visible()) {
            doing = "top-up";
            if (h.fingers().Ready()) h.fingers().Press(topUpGet_);
            return true;
        }
        for (Spot& s : lessons_)
            if (s.Pressable()) {
                doing = "lesson";
                if (h.fingers().Ready()) h.fingers().Press(s);
                return true;
            }
        // The idle lesson's pointers, each at the button it asks for.
        for (auto& [pointer, target] : idleLesson_)
            if (pointer.Visible() && target.Pressable()) {
                doing = "lesson";
                if (h.fingers().Ready()) h.fingers().Press(target);
                return true;
            }
        // The stage map's lesson: its pointer on the home view leads to the stage card, and on
        // the map its hand points at a stage, which is pressed.
        if (Spot* node = PointedStage()) {
            doing = "lesson";
            if (h.fingers().Ready()) h.fingers().Press(*node);
            return true;
        }
        if (mapPointer_.Visible() && !map_.Visible()) {
            doing = "lesson";
            if (h.fingers().Ready()) h.fingers().Press(stageCard_);
            return true;
        }
        return false;
    }

private:
    // The stage node nearest the map lesson's hand, while the hand shows.
    Spot* PointedStage() {
        if (!map_.Visible()) return nullptr;
        for (size_t page = 0; page < mapHands_.size(); ++page) {
            if (!mapHands_[page].Visible()) continue;
            const Transform* hand = mapHands_[page].Get()->transform();
            if (hand->children().empty()) return nullptr;
            const Vector2 at = WidgetScreenCenter(hand->children().front()->gameObject());
            Spot* nearest = nullptr;
            float least = 0;
            for (int k = 0; k < kStagesPerPage; ++k) {
                Spot& node = stageNodes_[page * kStagesPerPage + static_cast<size_t>(k)];
                if (!node.Pressable()) continue;
                const float d = (WidgetScreenCenter(node.Get()) - at).sqrMagnitude();
                if (!nearest || d < least) nearest = &node, least = d;
            }
            return nearest;
        }
        return nullptr;
    }

    static std::vector<std::pair<Spot, Spot>> IdleLesson() {
        std::vector<std::pair<Spot, Spot>> steps;
        const std::string targets[] = {content::kIdleSquadButton, content::IdleTile(0), content::kIdleTeamConfirm, content::kIdleCollectButton};
        for (int i = 0; i < 4; ++i) steps.emplace_back(Spot(content::IdleLessonPointer(i), true), Spot(targets[i], true));
        return steps;
    }
    std::vector<std::pair<Spot, Spot>> idleLesson_ = IdleLesson();

    static constexpr int kStagesPerPage = 10;
    static constexpr int kMapPages = 8;
    Spot mapPointer_{content::kTeacherEights[1]}, stageCard_{content::kMenuStageButton}, map_{content::kStageMap, true};
    std::array<Spot, kMapPages> mapHands_ = MapHands();
    std::vector<Spot> stageNodes_ = StageNodes();
    static std::array<Spot, kMapPages> MapHands() {
        auto hand = [](int p) { return Spot(std::string(content::kStageMapPages) + "/bigStage" + std::to_string(p) + "/teacherPanel0", true); };
        return {hand(0), hand(1), hand(2), hand(3), hand(4), hand(5), hand(6), hand(7)};
    }
    static std::vector<Spot> StageNodes() {
        std::vector<Spot> nodes;
        for (int s = 0; s < kMapPages * kStagesPerPage; ++s) nodes.emplace_back(content::StageNodeButton(s), true);
        return nodes;
    }
    Spot signCommon_{std::string(content::kMenuNode) + "/" + content::kSignPanel + "/" + content::kSignCommonButton, true};
    Spot signDouble_{std::string(content::kMenuNode) + "/" + content::kSignPanel + "/" + content::kSignDoubleButton, true};
    // The top-up opens under the panel that ran short; a player takes the free gold.
    Spot topUpGet_{std::string(content::kTopUpPanel) + "/" + content::kTopUpGetButton, true};
    // The menu's lesson pointers and the lesson buttons inside the panels they open (the skill
    // cards', the partners', the weapons' and the stage map's), each pressed as soon as it shows.
    std::array<Spot, 10> lessons_{Spot(content::kIdleLessonButton, true), Spot(content::kTeacherSevenButton),      Spot(content::kTeacherSixButton),
                                 Spot(content::kTeacherNineButton),       Spot(content::kTeacherTenButton),
                                 Spot(content::kSkillLessonButton, true), Spot(content::kFriendLessonUnlock, true),
                                 Spot(content::kFriendLessonDoneButton, true), Spot(content::kWeaponLessonButton, true),
                                 Spot(content::kStageTeacherButton, true)};
};

}  // namespace

class PlayerBot::Impl {
public:
    explicit Impl(PlayerMind& mind)
        : mind_(mind),
          hands_(fingers_, mind),
          battle_(BattleChoices{[&mind] { return mind.Chance(mind.habits.triple); }, true}),
          errands_(MakeErrands()) {}

    PlayerMind& mind_;
    Fingers fingers_;
    Hands hands_;
    BattleHands battle_;
    Dialogs dialogs_;
    std::vector<std::unique_ptr<Errand>> errands_;
    Errand* current_ = nullptr;
    size_t next_ = 0;             // the next errand of the round to consider
    long errandStart_ = 0;
    long battleStart_ = -1;       // frame the battle scene opened, -1 outside one
    std::string doing_;
    enum class Result { None, Won, Lost };
    Result result_ = Result::None;   // of the battle on screen, once its result page showed
    Spot winPage_{content::kCollectButton}, lossPage_{content::kLossCollectButton};
    bool roundDone_ = false;      // after WindDown: the round is over, nothing more to do
    int homePresses_ = 0;         // home tab presses that have not led home

    std::string Scene() const { return SceneManager::GetActiveScene().name(); }

    // Frame of the bot; answers a stuck report when it finds itself stuck.
    std::optional<StuckReport> Frame(bool windDown, bool& resting) {
        fingers_.Frame();
        resting = false;
        const std::string scene = Scene();
        const bool inBattle = scene != flowMenu && scene != "beginLogo" && scene != "beginLoading";
        if (inBattle) {   // a stage, or the tutorial's battle ("teacher"), which the battle hands know
            if (battleStart_ < 0) battleStart_ = fingers_.frame();
            doing_ = scene == "teacher" ? "tutorial" : "battle";
            current_ = nullptr;
            if (winPage_.Visible()) result_ = Result::Won;
            if (lossPage_.Visible()) result_ = Result::Lost;
            if (battle_.Frame()) fingers_.Acted();
            if (fingers_.frame() - battleStart_ > static_cast<long>(kBattleLimit * 60)) return Stuck("the battle has not ended");
            return NothingToPress();
        }
        battleStart_ = -1;
        Tally();
        if (scene != flowMenu) {   // the logo and the loading screen need no finger
            fingers_.Acted();
            doing_.clear();
            return std::nullopt;
        }
        if (std::string open = hands_.Unclosed(); !open.empty()) return Stuck("the panel " + open + " stays open after its close was pressed");
        if (std::optional<double> gold = hands_.Gold()) mind_.purse.See(*gold, current_ ? current_->account() : std::nullopt);
        std::string dialog;
        if (dialogs_.Frame(hands_, dialog)) {
            doing_ = dialog;
            return NothingToPress();
        }
        if (current_) {
            doing_ = current_->name();
            if (fingers_.frame() - errandStart_ > static_cast<long>(kErrandLimit * 60))
                return Stuck(fmt::format("the errand \"{}\" has not ended in {:.0f} s", current_->name(), kErrandLimit));
            if (fingers_.Ready() && current_->Step(hands_) == Errand::Next::Done) current_ = nullptr;
            return NothingToPress();
        }
        doing_.clear();
        if (!hands_.AtHome())
            for (const std::unique_ptr<Errand>& e : errands_)
                if (e->PanelOpen()) {
                    Start(*e);
                    return NothingToPress();
                }
        if (!fingers_.Ready() || !hands_.AtHome()) {
            // Between screens: a panel still closing, a tab still sliding. Back home if it lasts;
            // a screen that the home tab does not leave either is one the bot cannot get out of.
            if (fingers_.Ready() && fingers_.frame() - fingers_.lastAction() > 3 * 60 && hands_.PressHome() && ++homePresses_ > 5)
                return Stuck("the home tab does not lead back to the home view");
            return NothingToPress();
        }
        homePresses_ = 0;
        if (roundDone_) {
            resting = true;
            fingers_.Acted();
            return std::nullopt;
        }
        // The round: the next errand that is due; the battle closes it.
        for (; next_ < errands_.size(); ++next_) {
            Errand& e = *errands_[next_];
            const bool battle = next_ + 1 == errands_.size();
            if (battle && windDown) {
                roundDone_ = true;
                resting = true;
                return std::nullopt;
            }
            if (!e.Due(hands_)) continue;
            Start(e);
            ++next_;
            if (next_ == errands_.size()) next_ = 0;
            break;
        }
        if (next_ >= errands_.size()) next_ = 0;
        return NothingToPress();
    }

    void Start(Errand& e) {
        current_ = &e;
        errandStart_ = fingers_.frame();
        e.Begin(hands_);
        doing_ = e.name();
    }

    // A battle just left: the defeats in a row and the grants earned by a win.
    void Tally() {
        if (result_ == Result::Won) {
            mind_.lossesInARow = 0;
            mind_.rewardGrants += mind_.habits.grantsPerWin;
        } else if (result_ == Result::Lost) {
            ++mind_.lossesInARow;
        }
        result_ = Result::None;
    }

    std::optional<StuckReport> NothingToPress() {
        if (fingers_.frame() - fingers_.lastAction() > static_cast<long>(kNothingToPress * 60))
            return Stuck(fmt::format("nothing to press for {:.0f} s", kNothingToPress));
        return std::nullopt;
    }

    StuckReport Stuck(std::string why) const {
        StuckReport r;
        r.why = std::move(why);
        r.scene = Scene();
        r.panels = OpenPanels();
        r.errand = current_ ? current_->name() : doing_;
        r.lastPressed = fingers_.lastPressed();
        if (r.lastPressed.rfind("Canvas", 0) == 0) r.lastPressedNow = WhyNotPressable(r.lastPressed);
        r.seconds = static_cast<double>(fingers_.frame()) / 60.0;
        return r;
    }

    static constexpr const char* flowMenu = "beingUI";
};

PlayerBot::PlayerBot(PlayerMind& mind) : impl_(std::make_unique<Impl>(mind)) {}
PlayerBot::~PlayerBot() = default;

void PlayerBot::Frame() {
    if (stuck_) return;
    stuck_ = impl_->Frame(windDown_, resting_);
}

std::optional<Account> PlayerBot::Spending() const { return impl_->current_ ? impl_->current_->account() : std::nullopt; }

std::string PlayerBot::Doing() const { return impl_->doing_; }

}  // namespace rh::sim
