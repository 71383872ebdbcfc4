// The skill bar of the battle interface and the skills' dispatcher (SkillContent.h).
#include <cmath>
#include <memory>
#include <string>

#include "content/skills/SkillContent.h"
#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "content/ui/KeyToWidget.h"
#include "content/ui/Widgets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Visual.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/FightManager.h"
#include "game/skills/SkillFightManager.h"
#include "game/skills/SkillFightPanel.h"

namespace rh::content {

using style::Icon;
using style::Palette;
using namespace ui;

namespace {

// ---- layout, in canvas units ----
constexpr Vector2 kBarPlace{0, 200};       // the bar's centre above the bottom edge
constexpr Vector2 kBarSize{1040, 350};
constexpr float kBarHidden = -420.0f;      // how far below its place it waits for its entry
constexpr float kButtonSize = 150.0f;
constexpr float kButtonGap = 200.0f;       // centre to centre
constexpr float kButtonRow = -55.0f;       // the row's height in the bar
constexpr float kEnergyRow = 118.0f;       // the energy line's
constexpr Vector2 kEnergyIcon{-375, 0};   // in the energy line
constexpr Vector2 kCellSize{52, 38};
constexpr float kCellGap = 62.0f;
constexpr float kFirstCell = -185.0f;

// ---- animations (the engine's animator carries no curves: the looks below read its state) ----

// Trigger "move" (or Play("move")) runs a short pulse; then back to rest.
std::shared_ptr<const AnimatorController> PulseController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("skillPulse");
        c->AddTrigger("move");
        c->AddState("idle", 1.0f, true).AddState("move", 0.35f, false);
        c->AddTransition(AnimatorController::kAnyState, "move").If("move").ToSelf();
        c->AddTransition("move", "idle").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

// The bar waits below the screen; "move" (the helicopter's "技能动画") slides it in.
std::shared_ptr<const AnimatorController> EntryController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("skillBar");
        c->AddTrigger("move");
        c->AddState("hidden", 1.0f, true).AddState("move", 0.6f, false).AddState("shown", 1.0f, true);
        c->AddTransition("hidden", "move").If("move");
        c->AddTransition("move", "shown").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

// Swells `target` for the length of a "move" pulse.
class PulseLook : public Component {
public:
    Ref<Animator> anim;
    Ref<Transform> target;
    float swell = 0.22f;   // extra scale at the pulse's height

    void LateUpdate() override {
        if (!anim || !target) return;
        const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
        const float k = s.IsName("move") ? 1.0f + swell * std::sin(Mathf::PI * s.clipPosition()) : 1.0f;
        target->SetLocalScale(Vector3(k, k, 1));
    }
};

// Puts the bar below the screen until its entry, slides it up during it. With the animation
// switched off (6 s after the bar starts) the bar stays in its place.
class EntryLook : public Component {
public:
    Ref<Animator> anim;
    Vector2 place;

    void LateUpdate() override {
        auto* rect = static_cast<RectTransform*>(transform());
        float drop = 0.0f;
        if (anim && anim->enabled()) {
            const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
            if (s.IsName("hidden")) drop = kBarHidden;
            else if (s.IsName("move")) {
                const float t = s.clipPosition();
                drop = kBarHidden * (1.0f - t * t * (3.0f - 2.0f * t));   // eased in and out
            }
        }
        rect->SetAnchoredPosition({place.x, place.y + drop});
    }
};

// Bobs up and down (the pointing hand) or breathes (a ready highlight), on game time.
class Bob : public Component {
public:
    float lift = 0.0f;     // canvas units up and down
    float swell = 0.0f;    // extra scale
    float period = 0.8f;   // s

    void OnEnable() override {
        if (auto* rect = dynamic_cast<RectTransform*>(transform())) rest_ = rect->anchoredPosition();
    }
    void LateUpdate() override {
        const float w = std::sin(Time::time * 2.0f * Mathf::PI / period);
        if (auto* rect = dynamic_cast<RectTransform*>(transform())) rect->SetAnchoredPosition({rest_.x, rest_.y + lift * w});
        const float k = 1.0f + swell * (0.5f + 0.5f * w);
        transform()->SetLocalScale(Vector3(k, k, 1));
    }

private:
    Vector2 rest_;
};

// ---- sprites ----
SpriteRef CellSprite(bool full) {
    return full ? style::RoundRectSprite(Palette::Energy, 0.35f, Palette::Ink) : style::RoundRectSprite(Palette::CyanDeep, 0.35f);
}

// ---- pieces ----

void BuildEnergyLine(Transform* bar, SkillFightPanel& panel) {
    GameObject* line = Widget("energyBar", bar, {0.5f, 0.5f}, {0, kEnergyRow}, {860, 72});
    Pic(line, style::CounterSprite());
    Image* icon = IconAt("energyIcon", line->transform(), {0.5f, 0.5f}, kEnergyIcon, 96, Icon::Energy);
    Animator* iconAnim = icon->gameObject()->AddComponent<Animator>(PulseController());
    PulseLook* iconLook = icon->gameObject()->AddComponent<PulseLook>();
    iconLook->anim = iconAnim;
    iconLook->target = icon->transform();
    iconLook->swell = 0.35f;
    panel.getEnergyAnim = iconAnim;
    panel.energyText = Label("energyText", line->transform(), {0.5f, 0.5f}, {-272, 0}, {110, 64}, "30", 50, Palette::TextLight, false);

    panel.littleEnergySprites = {CellSprite(false), CellSprite(true)};
    for (int i = 0; i < SkillFightPanel::kCells; ++i) {
        const std::string name = "cell" + std::to_string(i);
        GameObject* slot = Widget(name, line->transform(), {0.5f, 0.5f}, {kFirstCell + kCellGap * static_cast<float>(i), 0}, kCellSize);
        Pic(slot, style::RoundRectSprite(Palette::Night, 0.35f, Palette::PanelEdge));
        GameObject* fill = Stretched("fill", slot->transform());
        Image* cell = Pic(fill, panel.littleEnergySprites[0]);
        cell->type = ImageType::Filled;
        cell->fillMethod = FillMethod::Horizontal;
        cell->fillOrigin = static_cast<int>(OriginHorizontal::Left);
        cell->SetFillAmount(0.0f);
        Animator* anim = slot->AddComponent<Animator>(PulseController());
        PulseLook* look = slot->AddComponent<PulseLook>();
        look->anim = anim;
        look->target = slot->transform();
        panel.littleEnergys.emplace_back(cell);
        panel.littleAnims.emplace_back(anim);
    }
}

// One button, laid out locked: the skill bar's reading of the levels unlocks it.
void BuildButton(Transform* row, int k, SkillFightPanel& panel) {
    const float x = kButtonGap * static_cast<float>(k - 2);
    GameObject* go = Widget(kSkillButtonNames[static_cast<size_t>(k)], row, {0.5f, 0.5f}, {x, 0}, {kButtonSize, kButtonSize * 1.04f});
    Image* face = Pic(go, panel.blackSkillImages[static_cast<size_t>(k)], Color::white(), true);
    Button* button = go->AddComponent<Button>();
    button->targetGraphic = face;
    button->colors.disabledColor = Color::white();   // the mask says what it cannot do
    button->interactable = false;
    Ref<SkillFightPanel> bar(&panel);
    button->onClick.AddListener([bar, k] {
        if (bar) bar->SKillButtonDown(k);
    });
    go->AddComponent<KeyToWidget>()->action = "skill" + std::to_string(k + 1);
    Animator* anim = go->AddComponent<Animator>(PulseController());
    PulseLook* look = go->AddComponent<PulseLook>();
    look->anim = anim;
    look->target = go->transform();

    GameObject* mask = Stretched("mask", go->transform());
    Pic(mask, panel.maskSprites[0]);
    GameObject* sweep = Stretched("timeDown", go->transform());
    Image* clock = Pic(sweep, style::CooldownSprite());
    clock->type = ImageType::Filled;
    clock->fillMethod = FillMethod::Radial360;
    clock->fillOrigin = static_cast<int>(Origin360::Top);
    clock->fillClockwise = false;
    clock->SetFillAmount(0.0f);
    Label("timeDownText", go->transform(), {0.5f, 0.5f}, {0, 6}, {130, 90}, "", 64, Palette::TextLight, false);
    IconAt("lock", go->transform(), {0.5f, 0.5f}, {0, 6}, 70, Icon::Lock);
    GameObject* price = Widget("skillCostImage", go->transform(), {0.5f, 0}, {0, 18}, {112, 44});
    Pic(price, style::CounterSprite());
    IconAt("energy", price->transform(), {0, 0.5f}, {22, 0}, 38, Icon::Energy);
    price->SetActive(false);
    Label("skillCost", go->transform(), {0.5f, 0}, {14, 18}, {76, 40}, "", 32, Palette::TextLight, false);
    GameObject* highlight = Widget("skillUse", go->transform(), {0.5f, 0.5f}, {0, 0}, {kButtonSize + 34, kButtonSize + 34});
    Pic(highlight, style::RingSprite(Palette::Gold, 0.08f));
    Bob* breathe = highlight->AddComponent<Bob>();
    breathe->swell = 0.06f;
    highlight->SetActive(false);

    panel.skillButtons.emplace_back(button);
    panel.buttonAnim.emplace_back(anim);
    panel.skillUseAnim.emplace_back(highlight);
}

}  // namespace

SkillFightPanel* BuildSkillBar(Transform* canvas, FightManager* fight) {
    GameObject* root = Widget("skillFightPanel", canvas, {0.5f, 0}, kBarPlace, kBarSize);
    SkillFightPanel* panel = root->AddComponent<SkillFightPanel>();
    Animator* entry = root->AddComponent<Animator>(EntryController());
    EntryLook* slide = root->AddComponent<EntryLook>();
    slide->anim = entry;
    slide->place = kBarPlace;
    panel->myAnim = entry;
    if (fight) fight->skillAnim = entry;
    // Where the orbs fly to: the energy icon's place once the bar is in. It stays there while
    // the bar waits below the screen for its entry (the ground under it is measured at 3 s).
    const Vector2 icon = kBarPlace + Vector2(0, kEnergyRow) + kEnergyIcon;
    panel->energyFlyPos = RectOf(Widget("energyFlyPos", canvas, {0.5f, 0}, icon, {96, 96}));

    for (int k = 0; k < SkillFightPanel::kSkills; ++k) {
        panel->colorSkillImages.push_back(style::SkillButtonSprite(k, true));
        panel->blackSkillImages.push_back(style::SkillButtonSprite(k, false));
    }
    panel->maskSprites = {style::CircleSprite(Palette::Night.WithAlpha(0.35f)), style::RingSprite(Palette::White.WithAlpha(0.35f), 0.04f)};

    BuildEnergyLine(root->transform(), *panel);
    // The buttons have a row of their own: a ready button is drawn above its neighbours, never
    // above the hand or the cover.
    GameObject* row = Widget("skillButtons", root->transform(), {0.5f, 0.5f}, {0, kButtonRow}, {kBarSize.x, kButtonSize * 1.3f});
    for (int k = 0; k < SkillFightPanel::kSkills; ++k) BuildButton(row->transform(), k, *panel);

    const float handX = kButtonGap * static_cast<float>(SkillFightPanel::kHandButton - 2) + 62.0f;
    GameObject* hand = Widget("handAnim", root->transform(), {0.5f, 0.5f}, {handX, kButtonRow + 78.0f}, {92, 92});
    Pic(hand, style::IconSprite(Icon::Hand));
    hand->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 155));   // pointing down at the button
    Bob* bob = hand->AddComponent<Bob>();
    bob->lift = 18.0f;
    hand->SetActive(false);
    panel->handAnim = hand;

    GameObject* cover = Stretched("skillMask", root->transform());
    Pic(cover, style::ShadeSprite(), Palette::Shade, true);
    cover->SetActive(false);
    panel->skillMask = cover;
    return panel;
}

void AddSkillFightManager() {
    GameObject* go = GameObject::Create("SkillFightManager");
    SkillFightManager* manager = go->AddComponent<SkillFightManager>();
    GameObject* marker = GameObject::Create("skillRange", go->transform());
    Visual* ring = marker->AddComponent<Visual>();
    ring->shape = VisualShape::Ring;
    ring->size = Vector3(3, 0, 3);
    ring->thickness = 0.25f;
    ring->color = Palette::Gold;
    marker->SetActive(false);
    manager->skillRange = marker;
    manager->skillPos = GameObject::Create("skillPos", go->transform())->transform();
    manager->boomPos = GameObject::Create("boomPos", go->transform())->transform();
}

}  // namespace rh::content
