#include "app/sim/bots/BattleBots.h"

#include "app/sim/bots/Eyes.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/sim/bots/Spot.h"
#include "app/sim/bots/TutorialHands.h"
#include "content/battle/BattleUi.h"
#include "content/menu/MenuContent.h"
#include "content/shop/ShopContent.h"
#include "content/skills/SkillContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiQuery.h"
#include "game/battle/RedGunShow.h"
#include "game/skills/SkillObjects.h"

namespace rh::sim {
namespace {

constexpr int kPressGap = 20;          // frames between two presses of the panels' buttons
constexpr int kUncountedPress = 30;    // frames a held joystick may show no firing before a new press

// The panels every player deals with: the revive offer, the game-over pages, the grenade top-up
// and the boss lesson's hint. The choices say which reward-gate offers are taken.
class PanelHands {
public:
    explicit PanelHands(BattleChoices choices) : choices_(std::move(choices)) {}

    // True while a panel is up (the battle is not being fought then).
    bool Frame() {
        ++frame_;
        const bool revive = revivePanel_.Visible();
        const bool over = overPanel_.Visible();
        const bool topUp = topUpCancel_.Visible();
        const bool hint = hintClose_.Visible();
        if (!over) triple_.reset();
        if (!revive && !over && !topUp && !hint) return false;
        if (frame_ - lastPress_ < kPressGap) return true;
        bool pressed = false;
        if (topUp) pressed = choices_.takeGrenades ? PressFirst({&topUpGet_, &topUpCancel_}) : PressFirst({&topUpCancel_});
        else if (hint) pressed = PressFirst({&hintClose_});
        else if (revive) pressed = PressFirst({&reviveButton_});
        else {
            if (!triple_) triple_ = !choices_.triple || choices_.triple();
            pressed = *triple_ ? PressFirst({&resultButton_, &tripleButton_, &lossCollect_})
                               : PressFirst({&resultButton_, &collectButton_, &lossCollect_});
        }
        if (pressed) lastPress_ = frame_;
        return true;
    }

private:
    BattleChoices choices_;
    std::optional<bool> triple_;   // the choice for the game-over panel on screen
    Spot revivePanel_{content::kRevivePanel}, overPanel_{content::kGameOverPanel}, reviveButton_{content::kReviveButton};
    Spot resultButton_{content::kResultButton}, tripleButton_{content::kTripleButton};
    Spot collectButton_{content::kCollectButton}, lossCollect_{content::kLossCollectButton};
    Spot topUpCancel_{std::string("Canvas/uiParent/") + content::kTopUpPanel + "/" + content::kTopUpCancelButton, true};
    Spot topUpGet_{std::string("Canvas/uiParent/") + content::kTopUpPanel + "/" + content::kTopUpGetButton, true};
    Spot hintClose_{content::kHintCloseButton};
    long frame_ = 0;
    long lastPress_ = -kPressGap;
};

// The screens between battles, as a player goes through them: the daily sign-in closed, then
// the menu's start button (the furthest unlocked stage).
class MenuHands {
public:
    void Frame() {
        if (++frame_ - lastPress_ < kPressGap) return;
        if (PressFirst({&signClaim_, &start_})) lastPress_ = frame_;
    }

private:
    Spot signClaim_{content::kSignClaimButton}, start_{content::kMenuStartButton};
    long frame_ = 0;
    long lastPress_ = -kPressGap;
};

// The ready highlight of skill button `k`.
std::string Highlight(size_t k) { return std::string(content::kSkillButtons[k]) + "/skillUse"; }

}  // namespace

class BattleHands::Play {
public:
    explicit Play(BattleChoices choices) : hands_(std::move(choices)) {}
    ~Play() { LetGo(); }   // a player who stops lifts the finger

    bool Frame() {
        GameObject* stick = stick_.Visible() ? stick_.Get() : nullptr;
        if (!stick) {   // not fighting
            LetGo();
            bombed_ = false;
            return hands_.Frame();
        }
        if (hands_.Frame() || (tutorial_.Here() && tutorial_.KeepOff())) {
            LetGo();
            return true;
        }
        Fire(stick);
        Bomb();
        Skills();
        return true;
    }

private:
    // The overheat gauge as the bar shows it (0..100), or -1 while no bar is on screen.
    float Gauge() {
        if (tutorial_.Here()) return tutorial_.Gauge();
        if (!gauge_ && --gaugeWait_ <= 0) {
            gaugeWait_ = kLookAgain;
            if (GameObject* parent = effects_.Get())
                for (Transform* child : parent->transform()->children())
                    if (RedGunShow* show = child->GetComponent<RedGunShow>()) gauge_ = show;
        }
        const RedGunShow* show = gauge_;
        const Image* bar = show ? show->redGunSlider.get() : nullptr;
        if (!bar || !bar->gameObject()->activeInHierarchy()) return -1.0f;
        return (bar->fillAmount() - RedGunShow::kFillEmpty) / RedGunShow::kFillSpan * 100.0f;
    }

    void Fire(GameObject* stick) {
        const float gauge = Gauge();
        if (holding_) {
            // A press the joystick shows no firing for (one the revive let go of, or one still
            // waiting out the hero's landing): lift the finger and press again.
            const Animator* look = stick->GetComponent<Animator>();
            const bool firing = look && look->GetBool("move");
            if (firing) sinceFiring_ = 0;
            else ++sinceFiring_;
            const bool hot = gauge >= kReleaseGauge && !tutorial_.HoldThroughHeat();
            if (hot || sinceFiring_ > kUncountedPress) {
                cooling_ = hot;
                LetGo();
            }
            return;
        }
        if (cooling_ && gauge > kResumeGauge) return;
        cooling_ = false;
        if (HoldWidget(content::kJoystick, kStickFinger).ok) {
            holding_ = true;
            sinceFiring_ = 0;
        }
    }

    void LetGo() {
        if (!holding_) return;
        ReleasePointer(kStickFinger);
        holding_ = false;
    }

    // One grenade a battle, when an enemy is about to reach the hero.
    void Bomb() {
        if (bombed_ || !bomb_.Visible() || !EnemyWithin(kBombDistance)) return;
        bomb_.Press();
        bombed_ = true;
    }

    // A skill whose button shows it ready, one press at a time; the sound wave waits until an
    // enemy is close enough to be worth pushing back.
    void Skills() {
        if (++skillFrame_ - lastSkill_ < kPressGap) return;
        for (size_t k = 0; k < skillReady_.size(); ++k) {
            if (!skillReady_[k].Visible()) continue;
            if (k == kSkillSoundWave && !EnemyWithin(kWaveDistance)) continue;
            if (skillButton_[k].Press()) {
                lastSkill_ = skillFrame_;
                return;
            }
        }
    }

    bool EnemyWithin(float distance) {
        GameObject* enemies = enemies_.Get();
        if (!enemies) return false;
        bool close = false;
        ForEachEnemy(enemies->transform(), [&](const Transform* t) {
            const Vector3 p = t->position();
            close = close || (p.x * p.x + p.z * p.z < distance * distance);
        });
        return close;
    }

    template <class F>
    static void ForEachEnemy(const Transform* parent, F&& f) {
        for (const Transform* child : parent->children()) {
            const GameObject* go = child->gameObject();
            if (!go->activeInHierarchy()) continue;
            if (go->CompareTag("enemy") || go->CompareTag("enemy2")) f(child);
            else ForEachEnemy(child, f);   // a group's members sit under its root
        }
    }

    PanelHands hands_;
    TutorialHands tutorial_;
    Spot stick_{content::kJoystick}, bomb_{content::kBombButton};
    Spot effects_{"EffectParent"}, enemies_{"EnemyParent"};
    std::array<Spot, 5> skillButton_{Spot(content::kSkillButtons[0]), Spot(content::kSkillButtons[1]), Spot(content::kSkillButtons[2]),
                                     Spot(content::kSkillButtons[3]), Spot(content::kSkillButtons[4])};
    std::array<Spot, 5> skillReady_{Spot(Highlight(0)), Spot(Highlight(1)), Spot(Highlight(2)), Spot(Highlight(3)), Spot(Highlight(4))};
    long skillFrame_ = 0;
    long lastSkill_ = -kPressGap;
    Ref<RedGunShow> gauge_;
    int gaugeWait_ = 0;
    bool holding_ = false;
    bool cooling_ = false;
    int sinceFiring_ = 0;
    bool bombed_ = false;
};

BattleHands::BattleHands(BattleChoices choices) : play_(std::make_unique<Play>(std::move(choices))) {}
BattleHands::~BattleHands() = default;
bool BattleHands::Frame() { return play_->Frame(); }

namespace {

class FighterBot : public Bot {
public:
    void Frame() override {
        if (!battle_.Frame()) menu_.Frame();
    }

private:
    BattleHands battle_{BattleChoices{[] { return true; }, false}};
    MenuHands menu_;
};

// Never fires in a battle; the tutorial's battle it plays as the fighter does (its lessons cannot
// be passed without firing).
class IdleBot : public Bot {
public:
    void Frame() override {
        if (tutorial_.Here()) {
            if (!tutor_) tutor_ = std::make_unique<FighterBot>();
            tutor_->Frame();
            return;
        }
        tutor_.reset();   // lifts its finger
        if (!hands_.Frame()) menu_.Frame();
    }

private:
    PanelHands hands_{BattleChoices{[] { return false; }, false}};
    MenuHands menu_;
    TutorialHands tutorial_;
    std::unique_ptr<FighterBot> tutor_;
};

}  // namespace

std::unique_ptr<Bot> MakeFighterBot() { return std::make_unique<FighterBot>(); }
std::unique_ptr<Bot> MakeIdleBot() { return std::make_unique<IdleBot>(); }

}  // namespace rh::sim
