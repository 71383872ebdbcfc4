// The weapons tab "UI/weaponPanel". The top of the tab stays open on the menu's 3D view, so that
// the chosen weapon's model shows beside the hero (dark while it is locked) and turns under the
// finger; the weapon's name, quality and level sit in its top-left corner. The card below holds
// the slots, the numbers now and at the next level, the description and the button.
#include <string>

#include "content/battle/Guns.h"
#include "content/cards/CardLooks.h"
#include "content/menu/MenuBuild.h"
#include "content/style/Palette.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "content/weapons/WeaponsContent.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/WeaponPanel.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

constexpr Vector2 kCardSize{1040, 720};
constexpr float kCardY = 370.0f;                // the card's centre, from the tab's bottom
constexpr Vector2 kSlotSize{158, 200};
constexpr float kSlotStep = 168.0f;
constexpr float kUpButtonY = 95.0f;             // from the card's bottom
constexpr Vector2 kUpButtonSize{540, 130};
constexpr Vector2 kModelAt{930, 970};           // the weapon's model on screen, from the tab's bottom-left
constexpr Vector2 kModelArea{300, 300};

// The quality colours behind the slots (B, A, S, SS).
constexpr Color kQualityColors[4] = {Color::Hex(0x5C6E94), Color::Hex(0x3E8E4A), Color::Hex(0x7A4FC4), Color::Hex(0xC48A1E)};

Text* Plain(Text* t) {
    t->GetComponent<Outline>()->effectColor = Color::clear();
    return t;
}

// Slot `i`: a weapon's picture, quality and level, the lock with what opens it, the marks of the
// equipped and the chosen weapon; from slot 4 on, a weapon still to come.
GameObject* BuildSlot(Transform* slots, int i, WeaponPanel& panel) {
    GameObject* slot = MakeChosenSlot("WeaponButtonClick" + std::to_string(i), slots, {0.5f, 0.5f},
                                      {kSlotStep * (static_cast<float>(i) - (kWeaponSlots - 1) * 0.5f), 0}, kSlotSize,
                                      Call(panel, &WeaponPanel::WeaponButtonClick, i), "choose")
                           .slot;
    Transform* t = slot->transform();
    if (i >= WeaponPanel::kWeapons) {
        GameObject* soon = Stretched("qidai", t);
        IconAt("icon", soon->transform(), {0.5f, 0.5f}, {0, 22}, 90, Icon::Question);
        Label("text", soon->transform(), {0.5f, 0}, {0, 34}, {146, 46}, "敬请期待!", 28, Palette::TextMuted);
        soon->SetActive(false);
        return slot;
    }
    Pic(Widget("icon", t, {0.5f, 1}, {0, -82}, {118, 118}), style::WeaponIcon(i + 1))->preserveAspect = true;
    Label("qualityText", t, {0, 1}, {30, -30}, {52, 48}, "", 38, Palette::TextGold, false);
    Label("weaponLvText", t, {0.5f, 0}, {0, 30}, {146, 46}, "", 34, Palette::TextLight, false);
    GameObject* equip = Widget("equip", t, {1, 1}, {-26, -26}, {52, 52});
    Pic(equip, style::CircleSprite(Palette::Green, Palette::Ink));
    IconAt("check", equip->transform(), {0.5f, 0.5f}, {0, 0}, 36, Icon::Check);
    equip->SetActive(false);
    GameObject* lock = Stretched("lock", t);
    Pic(lock, style::RoundRectSprite(Palette::PanelEdge.WithAlpha(0.74f), 0.16f));
    IconAt("icon", lock->transform(), {0.5f, 1}, {0, -70}, 76, Icon::Lock);
    Text* stage = Label("unlockText", lock->transform(), {0.5f, 0}, {0, 48}, {146, 76}, "", 26, Palette::TextLight, false);
    stage->resizeTextMinSize = 16;
    stage->gameObject()->SetActive(false);
    GameObject* need = Label("needText", lock->transform(), {0.5f, 0}, {14, 40}, {110, 46}, "", 32, Palette::TextGold, false)->gameObject();
    IconAt("coin", need->transform(), {0, 0.5f}, {-22, 0}, 38, Icon::Coin);
    need->SetActive(false);
    return slot;
}

// The chosen weapon's quality, name and level, at the top of the view between the menu's
// settings and double-attack buttons.
void BuildInfo(Transform* root, WeaponPanel& panel) {
    GameObject* info = Widget("weaponInfor", root, {0, 1}, {455, -105}, {470, 180});
    Pic(info, style::RoundRectSprite(Palette::Panel.WithAlpha(0.85f), 0.18f, Palette::PanelEdge));
    GameObject* badge = Widget("quality", info->transform(), {0, 0.5f}, {78, 0}, {112, 112});
    Pic(badge, style::CircleSprite(Palette::Gold, Palette::Ink));
    Text* quality = Plain(Label("qualityText", badge->transform(), {0.5f, 0.5f}, {0, 2}, {94, 76}, "", 56, Palette::TextDark, false));
    Text* name = LeftLabel("nameText", info->transform(), {80, 34}, {290, 66}, 48, Palette::TextLight);
    Text* level = LeftLabel("lvText", info->transform(), {80, -38}, {290, 52}, 40, Palette::TextGold);
    panel.weaponInforText = {Ref<Text>(quality), Ref<Text>(level), Ref<Text>(), Ref<Text>(name)};
    panel.upLvWeaponAnim.emplace_back(AnimaImage(info->transform()));
}

void BuildCard(Transform* root, WeaponPanel& panel) {
    GameObject* card = Widget("weaponCard", root, {0.5f, 0}, {0, kCardY}, kCardSize);
    Pic(card, style::PanelSprite(), Color::white(), true);
    Transform* c = card->transform();
    GameObject* slots = Widget("slots", c, {0.5f, 1}, {0, -130}, {1000, kSlotSize.y});
    for (int i = 0; i < kWeaponSlots; ++i) panel.weaponGrids.emplace_back(BuildSlot(slots->transform(), i, panel)->transform());
    for (const Color& q : kQualityColors) panel.weaponBgSprites.push_back(style::RoundRectSprite(q, 0.16f, Palette::Ink));

    // Now and at the next level.
    GameObject* stats = Widget("stats", c, {0.5f, 1}, {0, -330}, {1000, 130});
    Pic(stats, style::RoundRectSprite(Palette::PanelLight, 0.2f));
    for (int row = 0; row < 2; ++row) {
        const float y = 30.0f - 62.0f * static_cast<float>(row);
        panel.nowShowTexts.emplace_back(LeftLabel("now" + std::to_string(row), stats->transform(), {-260, y}, {400, 56}, 38, Palette::TextLight));
        panel.nextShowTexts.emplace_back(LeftLabel("next" + std::to_string(row), stats->transform(), {250, y}, {400, 56}, 38, Palette::TextGood));
    }
    IconAt("arrow", stats->transform(), {0.5f, 0.5f}, {-10, 0}, 70, Icon::ArrowRight);
    Text* describe = Label("describe", c, {0.5f, 1}, {0, -455}, {960, 96}, "", 32, Palette::TextMuted, false);
    describe->resizeTextMinSize = 22;
    panel.weaponInforText[2] = describe;

    // The button: "Unlock" or "Upgrade" with the gold price, or the stage a weapon needs.
    Button* up = MakeButton("WeaponUpLvButton", c, {0.5f, 0}, {0, kUpButtonY}, kUpButtonSize, ButtonStyle::Primary, "",
                            Call(panel, &WeaponPanel::WeaponUpLvButton));
    Text* caption = Label("caption", up->transform(), {0.5f, 0.55f}, {-135, 0}, {240, 84}, "", 50, Palette::TextLight, false);
    GameObject* coin = IconAt("goldButtonImage", up->transform(), {0.5f, 0.55f}, {35, 0}, 64, Icon::Coin)->gameObject();
    Text* price = LeftLabel("price", up->transform(), {165, 8}, {190, 80}, 46, Palette::TextGold);
    Text* stage = LeftLabel("lvShowText", up->transform(), {135, 8}, {250, 80}, 42, Palette::TextLight);
    stage->gameObject()->SetActive(false);
    panel.unLockButtonText = {Ref<Text>(caption), Ref<Text>(price)};
    panel.goldButtonImage = coin;
    panel.lvShowText = stage;
    panel.upLvWeaponAnim.emplace_back(AnimaImage(up->transform()));
}

// The lesson: the tab dimmed, the lesson's own button over the upgrade button.
void BuildLesson(Transform* root, WeaponPanel& panel) {
    GameObject* lesson = Shade("teacherPanel", root);
    lesson->GetComponent<Image>()->color = Palette::Shade.WithAlpha(0.35f);
    const float y = kCardY - kCardSize.y * 0.5f + kUpButtonY;
    Button* b = MakeButton("TeacherButtonClick", lesson->transform(), {0.5f, 0}, {0, y}, kUpButtonSize, ButtonStyle::Primary, "升级",
                           Call(panel, &WeaponPanel::TeacherButtonClick));
    LessonButton(b->gameObject());
    LessonHand(b->transform(), {kUpButtonSize.x * 0.5f + 70, kUpButtonSize.y + 80}, {-0.3f, -1}, 0);
    lesson->SetActive(false);
    panel.teacherPanel = lesson;
}

GameObject* BuildWeaponPanel(Transform* parent) {
    // Above the card the home view stays in sight and at hand: the hero, the menu's settings and
    // double-attack buttons.
    GameObject* root = Stretched("weaponPanel", parent);
    WeaponPanel* panel = root->AddComponent<WeaponPanel>();
    panel->weaponMaterials = WeaponMaterials();
    GameObject* model = Widget("weaponModel", root->transform(), {0, 0}, kModelAt, kModelArea);
    Pic(model, style::ShadeSprite(), Color::clear(), true);
    EventTrigger* drag = model->AddComponent<EventTrigger>();
    drag->AddListener(EventTriggerType::PointerDown, [f = Call(*panel, &WeaponPanel::WeaponModelRoundDown)](PointerEventData&) { f(); });
    drag->AddListener(EventTriggerType::PointerUp, [f = Call(*panel, &WeaponPanel::WeaponModelRoundUp)](PointerEventData&) { f(); });
    BuildInfo(root->transform(), *panel);
    BuildCard(root->transform(), *panel);
    BuildLesson(root->transform(), *panel);
    return root;
}

}  // namespace

std::string WeaponSlot(int i) { return std::string(kWeaponPanel) + "/weaponCard/slots/WeaponButtonClick" + std::to_string(i); }

void RegisterWeapons() { Resources::Register("UI/weaponPanel", Prefab{"weaponPanel", BuildWeaponPanel}); }

}  // namespace rh::content
