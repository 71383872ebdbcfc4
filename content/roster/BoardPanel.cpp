// "UI/UpLvPanel": the merge board, built top to bottom in canvas units of a 1080 x 1530 box (the
// menu's panel container between its top bar and its tabs), centred in whatever holds it.
//
//   heroCard   the battle hero's live model on a stand (drag across it to turn him) and a card
//              with his portrait, "Lv.", this level's numbers and the next level's
//   board      the twelve cells, four across and three down
//   buttons    delete (left), buy (centre: portrait, level, price), automatic merge (right)
//   the gift that flies across the hero card, the drag layer over all of it, the lesson panels
//   and the four dialogs on top
#include "content/roster/BoardPanel.h"

#include <cmath>
#include <string>

#include "content/roster/HeroTile.h"
#include "content/roster/RosterContent.h"
#include "content/roster/RosterLooks.h"
#include "content/style/Palette.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "game/roster/UpLvPanel.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

constexpr Vector2 kBox{1080, 1530};
constexpr float kCellGap = 24.0f;
constexpr Vector2 kBoardCentre{0, -215};
constexpr float kButtonRowY = -672.0f;
constexpr Vector2 kBuyButtonSize{470, 170};
constexpr Vector2 kNewHeroCloseAt{0, -370};
constexpr Vector2 kNewHeroCloseSize{400, 140};

// Binds a control to one of the board's operations.
template <class F>
std::function<void()> Call(UpLvPanel& panel, F operation) {
    Ref<UpLvPanel> self(&panel);
    return [self, operation] {
        if (UpLvPanel* p = self) (p->*operation)();
    };
}

// Moves a lesson's hand from `from` to `to` over and over (canvas units in its parent).
class Glide : public Component {
public:
    Vector2 from, to;
    float seconds = 1.4f;
    void Update() override {
        t_ = std::fmod(t_ + Time::deltaTime / seconds, 1.0f);
        const float k = t_ < 0.75f ? t_ / 0.75f : 1.0f;   // a pause at the target
        static_cast<RectTransform*>(transform())->SetAnchoredPosition(Vector2::Lerp(from, to, k * k * (3 - 2 * k)));
    }

private:
    float t_ = 0.0f;
};

// The centre of cell `i` in the box's coordinates.
Vector2 CellCentre(int i) {
    const float step = kTileSize + kCellGap;
    return {kBoardCentre.x + (static_cast<float>(i % 4) - 1.5f) * step, kBoardCentre.y + (1.0f - static_cast<float>(i / 4)) * step};
}

Text* Line(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, int fontSize, Color color = Palette::TextLight) {
    return Label(name, parent, {0.5f, 0.5f}, pos, size, "", fontSize, color, false);
}

// ---- the hero card ----

void BuildHeroCard(Transform* box, UpLvPanel& panel) {
    GameObject* card = Widget("heroCard", box, {0.5f, 0.5f}, {0, 457}, {1080, 615});
    Transform* c = card->transform();
    // The model on its stand, with the drag area over it.
    Pic(Widget("stand", c, {0.5f, 0.5f}, {-255, -200}, {380, 96}), style::CircleSprite(Palette::PanelLight, Palette::Ink));
    Pic(Widget("glow", c, {0.5f, 0.5f}, {-255, -10}, {480, 480}), style::GlowSprite(Palette::Cyan));
    GameObject* show = Widget("heroShow", c, {0.5f, 0.5f}, {-255, -5}, {440, 440});
    RawImage* model = show->AddComponent<RawImage>();
    panel.heroModelImage = model;
    EventTrigger* turn = show->AddComponent<EventTrigger>();
    Ref<UpLvPanel> self(&panel);
    turn->AddListener(EventTriggerType::PointerDown, [self](PointerEventData&) { if (self) self->BeginShowModel(); });
    turn->AddListener(EventTriggerType::PointerUp, [self](PointerEventData&) { if (self) self->EndShowModel(); });
    panel.showNowText = Line("showNowText", c, {-255, 250}, {360, 80}, 64, Palette::TextGold);

    // The statistics: this level, then the next.
    GameObject* stats = Widget("stats", c, {0.5f, 0.5f}, {255, -5}, {500, 590});
    Pic(stats, style::PanelSprite());
    Transform* s = stats->transform();
    GameObject* face = Widget("chooseHeroShowImage", s, {0.5f, 0.5f}, {-150, 205}, {130, 130});
    panel.chooseHeroShowImage = Pic(face, nullptr);
    Label("title", s, {0.5f, 0.5f}, {70, 205}, {280, 80}, "英雄", 56, Palette::TextGold);
    for (int i = 0; i < 4; ++i)
        panel.nowInforTexts.push_back(Line("now" + std::to_string(i), s, {0, 110 - 52.0f * static_cast<float>(i)}, {460, 50}, 40));
    IconAt("next", s, {0.5f, 0.5f}, {0, -96}, 50, Icon::ArrowUp);
    for (int i = 0; i < 4; ++i)
        panel.nextInforTexts.push_back(Line("next" + std::to_string(i), s, {0, -140 - 37.0f * static_cast<float>(i)}, {440, 36}, 28, Palette::TextMuted));
}

// ---- the board and its buttons ----

void BuildBoard(Transform* box, UpLvPanel& panel) {
    const float step = kTileSize + kCellGap;
    GameObject* frame = Widget("board", box, {0.5f, 0.5f}, kBoardCentre, {4 * step + 36, 3 * step + 36});
    Pic(frame, style::PanelSprite());
    GameObject* cells = Widget("girdsControl", frame->transform(), {0.5f, 0.5f}, {0, 0}, {4 * step - kCellGap, 3 * step - kCellGap});
    GridLayoutGroup* grid = cells->AddComponent<GridLayoutGroup>();
    grid->cellSize = {kTileSize, kTileSize};
    grid->spacing = {kCellGap, kCellGap};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    panel.girdsControl = grid;
    for (int i = 0; i < 12; ++i) {
        // A cell: its look (child 0: the occupied rim and the lit ring) and its anchor (child 1).
        GameObject* cell = Widget("grid" + std::to_string(i), cells->transform(), {0.5f, 0.5f}, {0, 0}, {kTileSize, kTileSize});
        Pic(cell, style::SlotSprite());
        GameObject* look = Stretched("look", cell->transform());
        GameObject* occupied = Stretched("occupied", look->transform());
        Pic(occupied, style::RingSprite(Palette::Cyan.WithAlpha(0.35f), 0.05f));
        GameObject* lit = Stretched("highlight", look->transform());
        Image* ring = Pic(lit, style::RoundRectSprite(Palette::Gold.WithAlpha(0.45f), 0.18f, Palette::Gold));
        Stretched("anchor", cell->transform());
        Toggle* toggle = cell->AddComponent<Toggle>();
        toggle->interactable = false;
        toggle->transition = Transition::None;
        toggle->graphic = ring;
        panel.grids.emplace_back(toggle);
        panel.gridShowAnims.emplace_back(occupied);
    }
}

void BuildButtons(Transform* box, UpLvPanel& panel) {
    // Delete: a tile dropped here is sold. Entering it counts only with a finger down.
    GameObject* del = Widget("deletButton", box, {0.5f, 0.5f}, {-395, kButtonRowY}, {160, 160});
    Pic(del, style::RoundButtonSprite(ButtonStyle::Danger), Color::white(), true);
    IconAt("icon", del->transform(), {0.5f, 0.5f}, {0, 12}, 84, Icon::Close);
    Label("caption", del->transform(), {0.5f, 0}, {0, 28}, {150, 44}, "删除", 32);
    EventTrigger* drop = del->AddComponent<EventTrigger>();
    Ref<UpLvPanel> self(&panel);
    drop->AddListener(EventTriggerType::PointerEnter, [self](PointerEventData& e) {
        if (self && e.pointerPress) self->GirdDeleteIn();
    });
    drop->AddListener(EventTriggerType::Drop, [self](PointerEventData&) { if (self) self->GirdDeleteUP(); });
    panel.deletButton = del->transform();

    // Buy: the buy level's portrait, "LV." and the price.
    Button* buy = MakeButton("HeroBorn", box, {0.5f, 0.5f}, {0, kButtonRowY}, kBuyButtonSize, ButtonStyle::Primary, "",
                             Call(panel, &UpLvPanel::HeroBorn));
    Transform* b = buy->transform();
    GameObject* face = Widget("bornButtonImage", b, {0, 0.5f}, {88, 6}, {130, 130});
    panel.bornButtonImage = Pic(face, nullptr);
    panel.bornHeroText.push_back(Line("bornLevel", b, {60, 34}, {300, 64}, 50));
    IconAt("coin", b, {0.5f, 0.5f}, {-40, -36}, 56, Icon::Coin);
    panel.bornHeroText.push_back(Line("bornPrice", b, {90, -36}, {220, 56}, 46, Palette::TextGold));
    static const auto press = OneShotController("bornButton", "rest", {{"move", 0.3f, ""}});
    Animator* anim = buy->gameObject()->AddComponent<Animator>(press);
    panel.bornAnim = anim;
    StateScale* bounce = buy->gameObject()->AddComponent<StateScale>();
    bounce->anim = anim;
    bounce->target = b;
    bounce->curves = {{"move", Bounce}};

    // Automatic merge: its label or time left, and the watch badge while it can be had.
    Button* autoButton = MakeButton("AutoPanelOpen", box, {0.5f, 0.5f}, {390, kButtonRowY}, {230, 160}, ButtonStyle::Special, "",
                                    Call(panel, &UpLvPanel::AutoPanelOpen));
    IconAt("icon", autoButton->transform(), {0.5f, 0.5f}, {0, 30}, 70, Icon::Speed);
    panel.autoButtonText = Line("autoButtonText", autoButton->transform(), {0, -38}, {210, 54}, 36);
    GameObject* badge = Widget("autoAdShow", autoButton->transform(), {1, 1}, {-22, -22}, {64, 64});
    Pic(badge, style::BadgeSprite());
    IconAt("video", badge->transform(), {0.5f, 0.5f}, {0, 0}, 40, Icon::Video);
    panel.autoAdShow = badge;
}

void BuildGift(Transform* box, UpLvPanel& panel) {
    // The route: in from the left edge, across the hero card, out at the right; at rest it waits
    // out of sight at the first point.
    const Vector2 route[] = {{-700, 560}, {-300, 640}, {60, 560}, {420, 660}, {700, 600}};
    GameObject* path = Stretched("flyPath", box);
    for (size_t i = 0; i < std::size(route); ++i)
        panel.wayPoint.emplace_back(Widget("wayPoint" + std::to_string(i), path->transform(), {0.5f, 0.5f}, route[i], {10, 10})->transform());
    Button* gift = MakeButton("FlyButtonClick", box, {0.5f, 0.5f}, route[0], {150, 150}, ButtonStyle::Accent, "",
                              Call(panel, &UpLvPanel::FlyButtonClick), true);
    IconAt("icon", gift->transform(), {0.5f, 0.5f}, {0, 4}, 100, Icon::Gift);
    panel.flyButton = gift->transform();
}

// ---- the dialogs ----

GameObject* Dialog(const std::string& name, Transform* root, Vector2 size, const std::string& title, ButtonStyle look, GameObject*& card) {
    GameObject* shade = Shade(name, root);
    card = Card(shade->transform(), size);
    Header(card->transform(), size.y, title, look);
    shade->SetActive(false);
    return shade;
}

// An animator with one state "move" that pops `target` in.
Animator* PopInAnimator(GameObject* host, Transform* target) {
    static const auto pop = OneShotController("popIn", "rest", {{"move", 0.35f, ""}});
    Animator* anim = host->AddComponent<Animator>(pop);
    StateScale* s = host->AddComponent<StateScale>();
    s->anim = anim;
    s->target = target;
    s->curves = {{"move", GrowIn}};
    return anim;
}

void BuildNewHeroPanel(Transform* root, UpLvPanel& panel) {
    GameObject* card = nullptr;
    GameObject* shade = Dialog("newHeroPanel", root, {780, 960}, "新英雄", ButtonStyle::Accent, card);
    Transform* c = card->transform();
    Pic(Widget("glow", c, {0.5f, 0.5f}, {0, 200}, {480, 480}), style::GlowSprite(Palette::Gold));
    panel.newHeroImage = Pic(Widget("newHeroImage", c, {0.5f, 0.5f}, {0, 200}, {300, 300}), nullptr);
    for (int i = 0; i < 3; ++i) panel.newHeroTexts.push_back(Line("line" + std::to_string(i), c, {0, -10 - 62.0f * static_cast<float>(i)}, {680, 58}, 46));
    panel.newHeroTexts.push_back(Line("unlockText", c, {0, -215}, {680, 58}, 46, Palette::TextGood));
    MakeButton("NewHeroPaneClose", c, {0.5f, 0.5f}, kNewHeroCloseAt, kNewHeroCloseSize, ButtonStyle::Primary, "确定",
               Call(panel, &UpLvPanel::NewHeroPaneClose));
    panel.newHeroPanel = shade;
    panel.newPanelAnim = PopInAnimator(shade, c);
}

void BuildOfferPanel(Transform* root, UpLvPanel& panel) {
    GameObject* card = nullptr;
    GameObject* shade = Dialog("adThreePanel", root, {820, 780}, "超级合成", ButtonStyle::Special, card);
    Transform* c = card->transform();
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -205.0f : 205.0f;
        Pic(Widget("slot" + std::to_string(i), c, {0.5f, 0.5f}, {x, 120}, {250, 250}), style::SlotSprite(i == 1));
        panel.adThreeImages.push_back(Pic(Widget("hero" + std::to_string(i), c, {0.5f, 0.5f}, {x, 120}, {220, 220}), nullptr));
        GameObject* badge = Widget("level" + std::to_string(i), c, {0.5f, 0.5f}, {x, -30}, {96, 96});
        Pic(badge, style::CircleSprite(Palette::Gold, Palette::Ink));
        panel.adThreeTexts.push_back(Line("text", badge->transform(), {0, 2}, {80, 64}, 48));
    }
    IconAt("arrow", c, {0.5f, 0.5f}, {0, 120}, 100, Icon::ArrowRight);
    RewardButton("AdThreeLvRequest", c, {0.5f, 0.5f}, {0, -170}, {480, 140}, "升级", Call(panel, &UpLvPanel::AdThreeLvRequest));
    DeclineButton("AdThreeCancel", c, {0.5f, 0.5f}, {0, -305}, 90, "取消", Call(panel, &UpLvPanel::AdThreeCancel));
    PopIn(card);
    panel.adThreePanel = shade;
}

void BuildAutoPanel(Transform* root, UpLvPanel& panel) {
    GameObject* card = nullptr;
    GameObject* shade = Dialog("autoPanel", root, {780, 720}, "自动合成", ButtonStyle::Special, card);
    Transform* c = card->transform();
    IconAt("icon", c, {0.5f, 0.5f}, {0, 150}, 190, Icon::Speed);
    Label("time", c, {0.5f, 0.5f}, {0, -10}, {400, 90}, "00:10:00", 72, Palette::TextGold, false);
    RewardButton("AutoRequest", c, {0.5f, 0.5f}, {0, -160}, {480, 140}, "免费领取", Call(panel, &UpLvPanel::AutoRequest));
    DeclineButton("AutoCancel", c, {0.5f, 0.5f}, {0, -290}, 90, "取消", Call(panel, &UpLvPanel::AutoCancel));
    PopIn(card);
    panel.autoPanel = shade;
}

void BuildGiftPanel(Transform* root, UpLvPanel& panel) {
    GameObject* card = nullptr;
    GameObject* shade = Dialog("luckPanel", root, {800, 860}, "幸运礼物", ButtonStyle::Accent, card);
    Transform* c = card->transform();
    GameObject* ring = Widget("roundBg", c, {0.5f, 0.5f}, {0, 150}, {440, 440});
    Pic(ring, style::GlowSprite(Palette::Gold));
    Pic(Widget("rays", ring->transform(), {0.5f, 0.5f}, {0, 0}, {400, 400}), style::IconSprite(Icon::Star), Palette::Gold.WithAlpha(0.35f));
    panel.roundBg = ring->transform();
    // The heroes: portrait and level; the gold: the coin. The amount below serves both.
    GameObject* heroes = Widget("heroes", c, {0.5f, 0.5f}, {0, 150}, {300, 300});
    panel.luckImage.push_back(Pic(Widget("luckImage0", heroes->transform(), {0.5f, 0.5f}, {0, 0}, {260, 260}), nullptr));
    GameObject* badge = Widget("level", heroes->transform(), {0, 0}, {40, 40}, {96, 96});
    Pic(badge, style::CircleSprite(Palette::Gold, Palette::Ink));
    panel.getNumText.push_back(Line("text", badge->transform(), {0, 2}, {80, 64}, 48));
    GameObject* gold = Widget("gold", c, {0.5f, 0.5f}, {0, 150}, {300, 300});
    panel.luckImage.push_back(Pic(Widget("luckImage1", gold->transform(), {0.5f, 0.5f}, {0, 0}, {220, 220}), nullptr));
    panel.luckSprite = {style::Coin()};
    panel.luckShow = {heroes, gold};
    panel.getNumText.push_back(Line("getNum", c, {0, -90}, {600, 100}, 80, Palette::TextGold));
    RewardButton("FlyGiftRequest", c, {0.5f, 0.5f}, {0, -230}, {480, 140}, "领取", Call(panel, &UpLvPanel::FlyGiftRequest));
    DeclineButton("FlyNoGet", c, {0.5f, 0.5f}, {0, -360}, 90, "关闭", Call(panel, &UpLvPanel::FlyNoGet));
    PopIn(card);
    panel.luckPanel = shade;
}

// ---- lesson 8 ----

// A pointing hand with a ring on its target (canvas units in `parent`, which fills the box).
GameObject* Hand(Transform* parent, Vector2 target) {
    Pic(Widget("ring", parent, {0.5f, 0.5f}, target, {200, 200}), style::RingSprite(Palette::Gold, 0.08f));
    GameObject* hand = Widget("hand", parent, {0.5f, 0.5f}, target + Vector2(60, -70), {150, 150});
    Pic(hand, style::IconSprite(Icon::Hand));
    return hand;
}

void BuildLessons(Transform* root, UpLvPanel& panel) {
    // 0: buy a hero (the lesson's own buy button lies over the board's).
    GameObject* buy = Shade("teacherPanelSix0", root);
    LessonButton(MakeButton("TeacherFishBorn", buy->transform(), {0.5f, 0.5f}, {0, kButtonRowY}, kBuyButtonSize, ButtonStyle::Primary, "购买",
                            Call(panel, &UpLvPanel::TeacherFishBorn))->gameObject());
    Hand(buy->transform(), {0, kButtonRowY});
    // 1: merge them, shown by a hand gliding from the first cell to the second; the board stays live.
    GameObject* merge = Stretched("teacherPanelSix1", root);
    Label("text", merge->transform(), {0.5f, 0.5f}, {0, kBoardCentre.y + 400}, {900, 80}, "拖动两个相同英雄进行合成", 48, Palette::TextGold);
    Glide* glide = Hand(merge->transform(), CellCentre(0))->AddComponent<Glide>();
    glide->from = CellCentre(0) + Vector2(60, -70);
    glide->to = CellCentre(1) + Vector2(60, -70);
    // 2: the new hero's button, over the new-hero panel's own.
    GameObject* done = Shade("teacherPanelSix2", root);
    LessonButton(MakeButton("TeacherPanelNewHeroClick", done->transform(), {0.5f, 0.5f}, kNewHeroCloseAt, kNewHeroCloseSize, ButtonStyle::Primary,
                            "确定", Call(panel, &UpLvPanel::TeacherPanelNewHeroClick))->gameObject());
    Hand(done->transform(), kNewHeroCloseAt);
    for (GameObject* p : {buy, merge, done}) {
        p->SetActive(false);
        panel.teacherPanelSix.emplace_back(p);
    }
}

GameObject* BuildUpLvPanel(Transform* parent) {
    GameObject* root = Stretched("UpLvPanel", parent);
    Pic(root, style::ShadeSprite(), Palette::Night, true);   // nothing below takes a press
    UpLvPanel& panel = *root->AddComponent<UpLvPanel>();
    panel.heroModelTurner = root->AddComponent<VelmorSmoothUi3DCamera>();

    GameObject* box = Widget("content", root->transform(), {0.5f, 0.5f}, {0, 0}, kBox);
    BuildHeroCard(box->transform(), panel);
    BuildBoard(box->transform(), panel);
    BuildButtons(box->transform(), panel);
    BuildGift(box->transform(), panel);
    panel.gridFather = Stretched("gridFather", box->transform())->transform();

    // Lessons 0 and 1 below the dialogs, lesson 2 over the new-hero panel.
    BuildLessons(root->transform(), panel);
    BuildNewHeroPanel(root->transform(), panel);
    BuildOfferPanel(root->transform(), panel);
    BuildAutoPanel(root->transform(), panel);
    BuildGiftPanel(root->transform(), panel);
    panel.teacherPanelSix[2]->transform()->SetAsLastSibling();
    return root;
}

}  // namespace

void RegisterBoardPanel() { Resources::Register("UI/UpLvPanel", Prefab{"UpLvPanel", BuildUpLvPanel}); }

std::string BoardCell(int index) { return std::string(kBoardCells) + "/grid" + std::to_string(index); }

}  // namespace rh::content
