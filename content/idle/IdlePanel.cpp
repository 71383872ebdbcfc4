// The idle tab's panel, built top to bottom in canvas units of its container (1080 x 1530
// between the menu's top bar and its tabs): the window on the fight, the card with the rates,
// the squad and the collect button, then the two dialogs and the lesson's pointers.
#include <string>

#include "content/idle/IdleContent.h"
#include "content/idle/IdleLooks.h"
#include "content/menu/MenuBuild.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "game/idle/HangUpPanel.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

constexpr Vector2 kWindow{1080, 840};         // the window on the fight, at the top
constexpr Vector2 kCard{1040, 660};           // the card below it
constexpr float kCardY = 10 + kCard.y / 2;    // its centre above the container's bottom
constexpr Vector2 kPortrait{190, 190};
constexpr int kTiles = 12;                    // one per cell of the merge board

// Binds a button to one of the panel's operations.
template <class F>
std::function<void()> Call(HangUpPanel& panel, F operation) {
    Ref<HangUpPanel> self(&panel);
    return [self, operation] {
        if (HangUpPanel* p = self) (p->*operation)();
    };
}

// A lesson's hand alone, over `parent` (which it covers without taking presses), pointing at
// `at` (canvas units from the bottom-left of `parent`) from above.
GameObject* Pointer(const std::string& name, Transform* parent, Vector2 at) {
    GameObject* pointer = Stretched(name, parent);
    LessonHand(pointer->transform(), at + Vector2(50, 190), {-0.25f, -1}, 0);
    pointer->SetActive(false);
    return pointer;
}

// A dark pill with an icon and a text (the time accrued, the rates).
Text* Pill(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Icon icon, const std::string& textName,
           int fontSize, Color color) {
    GameObject* pill = Widget(name, parent, anchor, pos, size);
    Pic(pill, style::CounterSprite());
    IconAt("icon", pill->transform(), {0, 0.5f}, {size.y * 0.55f, 0}, size.y * 0.9f, icon);
    return Label(textName, pill->transform(), {0.5f, 0.5f}, {size.y * 0.45f, 0}, {size.x - size.y * 1.3f, size.y * 0.8f}, "", fontSize,
                 color, false);
}

// ---- the window on the fight ----

void BuildWindow(Transform* root, HangUpPanel& panel) {
    GameObject* window = Widget("window", root, {0.5f, 1}, {0, -kWindow.y / 2}, kWindow);
    panel.sceneSprites = IdleLands();
    panel.sceneBg = Pic(Stretched("sceneBg", window->transform()), panel.sceneSprites.front());
    GameObject* fight = Stretched("fight", window->transform());
    fight->AddComponent<RawImage>()->color = Color::clear();   // until the fight's picture is found
    fight->AddComponent<FightWindow>();
    // The window's edge and the time accrued across its top.
    Pic(Widget("frame", window->transform(), {0.5f, 0.5f}, {0, 0}, kWindow), style::RoundRectSprite(Color::clear(), 0.02f, Palette::Ink));
    Label("title", window->transform(), {0.5f, 1}, {0, -50}, {600, 70}, "挂机时间", 44, Palette::TextMuted);
    panel.showAwardTexts.resize(3);
    panel.showAwardTexts[2] = Pill("clock", window->transform(), {0.5f, 1}, {0, -135}, {460, 100}, Icon::Clock, "showAwardText2", 60,
                                   Palette::TextLight);
}

// ---- the card: rates, squad, collect ----

// Squad place `i`: an empty slot, the ring of a taken place and the hero's live portrait.
void BuildPortrait(Transform* squad, int i, Vector2 pos, HangUpPanel& panel) {
    GameObject* slot = Widget("portrait" + std::to_string(i), squad, {0.5f, 0.5f}, pos, kPortrait);
    Pic(slot, style::SlotSprite());
    IconAt("empty", slot->transform(), {0.5f, 0.5f}, {0, 0}, 70, Icon::Plus)->color = Palette::TextMuted.WithAlpha(0.5f);
    // A taken place: the ring, and a plate over the empty slot's plus for the portrait to stand on.
    GameObject* ring = Widget("huan", slot->transform(), {0.5f, 0.5f}, {0, 0}, kPortrait + Vector2(16, 16));
    Pic(ring, style::RingSprite(Palette::Gold, 0.07f));
    Pic(Widget("plate", ring->transform(), {0.5f, 0.5f}, {0, 0}, kPortrait - Vector2(8, 8)), style::CircleSprite(Palette::PanelLight));
    ring->SetActive(false);
    GameObject* picture = Widget(HangUpPanel::kFreeSlot, slot->transform(), {0.5f, 0.5f}, {0, 0}, kPortrait - Vector2(10, 10));
    RawImage* image = picture->AddComponent<RawImage>();   // fed by the menu's portrait renderer
    picture->SetActive(false);
    panel.heroRawImage.emplace_back(image);
    panel.huan.emplace_back(ring);
}

void BuildCard(Transform* root, HangUpPanel& panel) {
    GameObject* card = Widget("card", root, {0.5f, 0}, {0, kCardY}, kCard);
    Pic(card, style::PanelSprite());
    Transform* c = card->transform();

    // The rates: gold and the second award per minute.
    GameObject* rates = Widget("rates", c, {0.5f, 1}, {0, -85}, {1000, 110});
    panel.showAwardTexts[0] = Pill("goldRate", rates->transform(), {0.5f, 0.5f}, {-245, 0}, {470, 100}, Icon::Coin, "showAwardText0", 54,
                                   Palette::TextGold);
    panel.showAwardTexts[1] = Pill("secondRate", rates->transform(), {0.5f, 0.5f}, {245, 0}, {470, 100}, Icon::Gem, "showAwardText1", 54,
                                   Palette::TextLight);

    // The squad: four places and the button that opens the squad dialog.
    GameObject* squad = Widget("squad", c, {0.5f, 0.5f}, {-95, 20}, {820, 220});
    for (int i = 0; i < 4; ++i) BuildPortrait(squad->transform(), i, {-300.0f + 200.0f * static_cast<float>(i), 0}, panel);
    Button* team = MakeButton("TeamButtonClick", c, {0.5f, 0.5f}, {410, 20}, {190, 220}, ButtonStyle::Secondary, "",
                              Call(panel, &HangUpPanel::TeamButtonClick));
    IconAt("icon", team->transform(), {0.5f, 0.5f}, {0, 40}, 100, Icon::Hero);
    Label("caption", team->transform(), {0.5f, 0}, {0, 70}, {170, 50}, "挂机队伍", 34);
    panel.upHeroNumText = Label("upHeroNumText", team->transform(), {0.5f, 0}, {0, 28}, {170, 44}, "", 38, Palette::TextGold, false);

    // Collect: the marker says there is something to collect.
    Button* collect = MakeButton("AwardPanelOpen", c, {0.5f, 0}, {0, 120}, {600, 160}, ButtonStyle::Accent, "领取",
                                 Call(panel, &HangUpPanel::AwardPanelOpen));
    GameObject* mark = Widget("canGet", collect->transform(), {1, 1}, {-24, -20}, {64, 64});
    Pic(mark, style::BadgeSprite());
    mark->SetActive(false);
    panel.canGet = mark;
}

// ---- the dialogs ----

// One tile of the squad dialog: a board hero's portrait, his level, and the mark of a squad place.
// The panel wires its button.
Button* BuildTile(Transform* grid, int i) {
    const Vector2 size{200, 230};
    const Vector2 pos{-330.0f + 220.0f * static_cast<float>(i % 4), 280.0f - 250.0f * static_cast<float>(i / 4)};
    GameObject* tile = Widget("HeroImageButtonClick" + std::to_string(i), grid, {0.5f, 0.5f}, pos, size);
    Image* face = Pic(tile, style::SlotSprite(), Color::white(), true);
    Button* button = tile->AddComponent<Button>();
    button->targetGraphic = face;
    GameObject* mask = Widget("mask", tile->transform(), {0.5f, 0.5f}, {0, 18}, {170, 170});
    mask->AddComponent<Mask>();
    Pic(mask, style::RoundRectSprite(Palette::PanelLight, 0.15f));
    Pic(Widget("heroImage", mask->transform(), {0.5f, 0.5f}, {0, 0}, {170, 170}), nullptr);
    Label("lvText", tile->transform(), {0.5f, 0}, {0, 28}, {180, 46}, "", 36, Palette::TextGold, false);
    GameObject* chosen = Widget("chooseImage", tile->transform(), {0.5f, 0.5f}, {0, 0}, size);
    Pic(chosen, style::RoundRectSprite(Palette::Gold.WithAlpha(0.18f), 0.12f, Palette::Gold));
    IconAt("check", chosen->transform(), {1, 1}, {-34, -34}, 56, Icon::Check);
    chosen->SetActive(false);
    return button;
}

void BuildTeamPanel(Transform* root, HangUpPanel& panel) {
    GameObject* dialog = Shade("teamPanel", root);
    constexpr float kHeight = 1280;
    GameObject* card = Card(dialog->transform(), {960, kHeight});
    PopIn(card);
    Header(card->transform(), kHeight, "选择英雄", ButtonStyle::Secondary);
    Label("hint", card->transform(), {0.5f, 0.5f}, {0, 470}, {860, 60}, "挂机队伍", 42, Palette::TextMuted);
    GameObject* grid = Widget("grid", card->transform(), {0.5f, 0.5f}, {0, 0}, {900, 800});
    Transform* g = grid->transform();
    for (int i = 0; i < kTiles; ++i) panel.heroGridButtons.emplace_back(BuildTile(g, i));
    MakeButton("TeamConfirem", card->transform(), {0.5f, 0}, {0, 110}, {460, 150}, ButtonStyle::Primary, "确定",
               Call(panel, &HangUpPanel::TeamConfirem));
    dialog->SetActive(false);
    panel.teamPanel = dialog;
    // The lesson's hands on the first tile and on the confirm button (screen centre + card offsets).
    const Vector2 centre{540, 960};
    panel.teacherMask[1] = Pointer("teacherMask1", dialog->transform(), centre + Vector2(-330, 280));
    panel.teacherMask[2] = Pointer("teacherMask2", dialog->transform(), centre + Vector2(0, -kHeight / 2 + 110));
}

void BuildAwardPanel(Transform* root, HangUpPanel& panel) {
    GameObject* dialog = Shade("awardPanel", root);
    constexpr float kHeight = 940;
    GameObject* card = Card(dialog->transform(), {920, kHeight});
    PopIn(card);
    Header(card->transform(), kHeight, "挂机奖励", ButtonStyle::Accent);
    Transform* c = card->transform();
    Label("timeTitle", c, {0.5f, 0.5f}, {0, 330}, {700, 60}, "挂机时间", 42, Palette::TextMuted);
    panel.awardPanelText.resize(3);
    panel.awardPanelText[0] = Label("awardPanelText0", c, {0.5f, 0.5f}, {0, 250}, {700, 90}, "", 70, Palette::TextLight, false);
    // What collecting pays: the gold (the coins fly from its icon) and the second award.
    Pic(Widget("glow", c, {0.5f, 0.5f}, {-190, 70}, {280, 280}), style::GlowSprite(Palette::Gold));
    GameObject* gold = Widget("gold", c, {0.5f, 0.5f}, {-190, 70}, {300, 240});
    Image* coin = IconAt("icon", gold->transform(), {0.5f, 0.5f}, {0, 30}, 150, Icon::Coin);
    panel.iamgePos = {Ref<Transform>(coin->transform())};
    panel.awardPanelText[1] = Label("awardPanelText1", gold->transform(), {0.5f, 0}, {0, 20}, {300, 80}, "", 60, Palette::TextGold, false);
    GameObject* second = Widget("second", c, {0.5f, 0.5f}, {190, 70}, {300, 240});
    IconAt("icon", second->transform(), {0.5f, 0.5f}, {0, 30}, 130, Icon::Gem);
    panel.awardPanelText[2] = Label("awardPanelText2", second->transform(), {0.5f, 0}, {0, 20}, {300, 80}, "", 60, Palette::TextLight, false);

    MakeButton("AwardGet", c, {0.5f, 0}, {-245, 120}, {330, 150}, ButtonStyle::Primary, "领取", Call(panel, &HangUpPanel::AwardGet));
    RewardButton("AwardDoubleRequest", c, {0.5f, 0}, {170, 120}, {480, 150}, "双倍领取", Call(panel, &HangUpPanel::AwardDoubleRequest));

    // The lesson's own collect button, over the dialog's two; it pays the lesson's reward.
    GameObject* lesson = Stretched("teacherMask4", dialog->transform());
    Pic(lesson, style::ShadeSprite(), Palette::Shade.WithAlpha(0.3f), true);
    const Vector2 at{540, 765 - kHeight / 2 + 120};   // the dialog's buttons, in the container
    Button* button = MakeButton("TeatcherAwardButton", lesson->transform(), {0, 0}, at, {830, 150}, ButtonStyle::Accent, "领取",
                                Call(panel, &HangUpPanel::TeatcherAwardButton));
    LessonButton(button->gameObject());
    LessonHand(lesson->transform(), at + Vector2(70, 200), {-0.3f, -1}, 0);
    lesson->SetActive(false);
    panel.teacherMask[4] = lesson;
    dialog->SetActive(false);
    panel.awardPanel = dialog;
}

GameObject* BuildHangUpPanel(Transform* parent) {
    GameObject* root = Stretched("hangUpPanel", parent);
    Pic(root, style::ShadeSprite(), Palette::Night, true);
    HangUpPanel& panel = *root->AddComponent<HangUpPanel>();
    panel.teacherMask.resize(5);
    BuildWindow(root->transform(), panel);
    BuildCard(root->transform(), panel);
    // The hands on the squad button and on the collect button (card offsets in the container).
    panel.teacherMask[0] = Pointer("teacherMask0", root->transform(), {540 + 410, kCardY + 20});
    panel.teacherMask[3] = Pointer("teacherMask3", root->transform(), {540, kCardY - kCard.y / 2 + 120});
    BuildAwardPanel(root->transform(), panel);
    BuildTeamPanel(root->transform(), panel);
    return root;
}

}  // namespace

std::string IdlePortraitSlot(int i) { return std::string(kIdlePanel) + "/card/squad/portrait" + std::to_string(i); }
std::string IdleTile(int i) { return std::string(kIdleTeamPanel) + "/card/grid/HeroImageButtonClick" + std::to_string(i); }
std::string IdleTileMarker(int i) { return IdleTile(i) + "/chooseImage"; }
std::string IdleLessonPointer(int i) {
    switch (i) {
        case 1: return std::string(kIdleTeamPanel) + "/teacherMask1";
        case 2: return std::string(kIdleTeamPanel) + "/teacherMask2";
        case 4: return std::string(kIdleAwardPanel) + "/teacherMask4";
        default: return std::string(kIdlePanel) + "/teacherMask" + std::to_string(i);
    }
}

void RegisterIdle() {
    Resources::Register("UI/hangUpPanel", Prefab{"hangUpPanel", BuildHangUpPanel});
}

}  // namespace rh::content
