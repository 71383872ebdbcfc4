#include "content/shop/ShopContent.h"

#include <cmath>
#include <string>

#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Sys.h"
#include "game/shop/NeedMorePanel.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SignPanel.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

constexpr float kTopBarHeight = 170;   // the menu's top bar stays in sight above the shop and sign-in
constexpr float kBelowTopBar = -kTopBarHeight / 2;   // the centre of the screen below it (y)

// A dim over the screen below the top bar that keeps presses from what lies under it.
GameObject* ShadeBelowTopBar(const std::string& name, Transform* parent) {
    GameObject* root = Shade(name, parent);
    RectTransform* r = RectOf(root);
    r->SetPivot({0.5f, 0});
    r->SetSizeDelta({0, -kTopBarHeight});
    r->SetAnchoredPosition({0, 0});
    return root;
}

// The reward look at the left end of a button whose grant goes through the reward gate, its
// caption moved right of the badge.
void RewardMark(Button* button) {
    RewardLook(button, {0, 0.55f}, {75, 0}, 90);
    if (Transform* caption = button->transform()->Find("caption")) {
        RectTransform* r = static_cast<RectTransform*>(caption);
        r->SetAnchoredPosition(r->anchoredPosition() + Vector2(45, 0));
        r->SetSizeDelta(r->sizeDelta() - Vector2(90, 0));
    }
}

// A gold ring with six stars on it, so that its turning shows.
GameObject* StarRing(Transform* parent, Vector2 pos, float size) {
    GameObject* ring = Widget("roundBg", parent, {0.5f, 0.5f}, pos, {size, size});
    Pic(ring, style::RingSprite(Palette::Gold, 0.08f));
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f * Mathf::Deg2Rad;
        const Vector2 at{std::cos(a) * size * 0.46f, std::sin(a) * size * 0.46f};
        IconAt("star" + std::to_string(i + 1), ring->transform(), {0.5f, 0.5f}, at, size * 0.16f, Icon::Star);
    }
    return ring;
}

// ---- the shop ----

// One free offer: its picture and amount on the left; its name, the claims left, the status
// (available, the wait, or none left) and the claim button on the right.
struct OfferWidgets {
    std::vector<Ref<Text>> texts;   // [0] claims left, [1] status, [2] amount
    GameObject* button = nullptr;
};

OfferWidgets BuildOffer(Transform* card, const std::string& name, float y, Icon icon, const std::string& title, Ref<ShopPanel> panel,
                        int offerId) {
    GameObject* row = Widget(name, card, {0.5f, 0.5f}, {0, y}, {820, 400});
    Pic(row, style::SlotSprite());
    Pic(Widget("glow", row->transform(), {0.5f, 0.5f}, {-240, 50}, {300, 300}), style::GlowSprite(Palette::Gold));
    IconAt("icon", row->transform(), {0.5f, 0.5f}, {-240, 50}, 190, icon);
    Text* amount = Label("amountText", row->transform(), {0.5f, 0.5f}, {-240, -130}, {320, 90}, "", 64, Palette::TextGold, false);

    Label("title", row->transform(), {0.5f, 0.5f}, {150, 125}, {460, 80}, title, 54);
    Text* left = Label("leftText", row->transform(), {0.5f, 0.5f}, {150, 55}, {460, 60}, "", 40, Palette::TextMuted, false);
    Text* status = Label("statusText", row->transform(), {0.5f, 0.5f}, {150, -20}, {460, 70}, "", 52, Palette::TextGood, false);
    Button* claim = MakeButton("buyButton", row->transform(), {0.5f, 0.5f}, {150, -125}, {420, 120}, ButtonStyle::Special, "免费领取",
                               [panel, offerId] { if (panel) panel->ShopBuyRequest(offerId); });
    RewardMark(claim);
    return {{Ref<Text>(left), Ref<Text>(status), Ref<Text>(amount)}, claim->gameObject()};
}

// The card below the top bar: the turning ring behind the shop's sign, the title, the two
// offers and the way back.
GameObject* BuildShopPanel(Transform* parent) {
    GameObject* root = ShadeBelowTopBar("shopPanel", parent);
    ShopPanel* panel = root->AddComponent<ShopPanel>();
    Ref<ShopPanel> p(panel);
    GameObject* card = Card(root->transform(), {920, 1600}, {0, kBelowTopBar});
    panel->uis = {Ref<RectTransform>(RectOf(card))};

    panel->roundBgs = {StarRing(card->transform(), {0, 600}, 260)->transform()};
    IconAt("shopIcon", card->transform(), {0.5f, 0.5f}, {0, 600}, 150, Icon::Shop);
    GameObject* ribbon = Widget("header", card->transform(), {0.5f, 0.5f}, {0, 420}, {640, 120});
    Pic(ribbon, style::HeaderSprite(ButtonStyle::Accent));
    Label("title", ribbon->transform(), {0.5f, 0.55f}, {0, 0}, {560, 90}, "商店", 60);

    const OfferWidgets gold = BuildOffer(card->transform(), "goldOffer", 140, Icon::Coin, "免费金币", p, ShopPanel::kGoldOffer);
    const OfferWidgets grenades = BuildOffer(card->transform(), "grenadeOffer", -300, Icon::Grenade, "免费手雷", p, ShopPanel::kGrenadeOffer);
    panel->adOneText = gold.texts;
    panel->adOneButton = gold.button;
    panel->adTwoText = grenades.texts;
    panel->adTwoButton = grenades.button;

    MakeButton("closeButton", card->transform(), {0.5f, 0.5f}, {0, -640}, {400, 120}, ButtonStyle::Neutral, "返回",
               [p] { if (p) p->ShopPanelClose(); });
    return root;
}

// ---- the daily sign-in ----

// Day `day` (0-based) of the ladder: its name, the coin and the amount, and the mask that says
// it has been claimed.
GameObject* BuildDay(Transform* card, int day, Vector2 pos, Vector2 size) {
    GameObject* cell = Widget("day" + std::to_string(day + 1), card, {0.5f, 0.5f}, pos, size);
    Pic(cell, style::SlotSprite(day == SignPanel::kDays - 1));
    Label("dayText", cell->transform(), {0.5f, 1}, {0, -40}, {size.x - 20, 60}, "第" + std::to_string(day + 1) + "天", 44);
    IconAt("coin", cell->transform(), {0.5f, 0.5f}, {0, 5}, size.y * 0.38f, Icon::Coin);
    Label("goldText", cell->transform(), {0.5f, 0}, {0, 45}, {size.x - 20, 66}, Sys::Instance().NumToString(SignPanel::DayGold(day)), 50,
          Palette::TextGold, false);
    GameObject* mask = Stretched("mask", cell->transform());
    Pic(mask, style::RoundRectSprite(Color::Hex(0x000000, 0.6f), 0.12f));
    IconAt("check", mask->transform(), {0.5f, 0.5f}, {0, 0}, size.y * 0.45f, Icon::Check);
    mask->SetActive(false);
    return mask;
}

// Six days in two rows of three, the seventh across the bottom, and the two claim buttons.
GameObject* BuildSignPanel(Transform* parent) {
    GameObject* root = ShadeBelowTopBar("signPanel", parent);
    SignPanel* panel = root->AddComponent<SignPanel>();
    Ref<SignPanel> p(panel);
    constexpr float kHeight = 1560;
    GameObject* card = Card(root->transform(), {960, kHeight}, {0, kBelowTopBar});
    Header(card->transform(), kHeight, "每日签到", ButtonStyle::Accent);

    constexpr Vector2 kCell{270, 320};
    for (int day = 0; day < SignPanel::kDays - 1; ++day) {
        const float x = static_cast<float>(day % 3 - 1) * 295.0f;
        const float y = day < 3 ? 490.0f : 150.0f;
        panel->masks.emplace_back(BuildDay(card->transform(), day, {x, y}, kCell));
    }
    panel->masks.emplace_back(BuildDay(card->transform(), SignPanel::kDays - 1, {0, -190}, {860, 300}));

    Label("hint", card->transform(), {0.5f, 0.5f}, {0, -400}, {800, 60}, "点击领取奖励", 42, Palette::TextMuted);
    Button* common = MakeButton("commonButton", card->transform(), {0.5f, 0.5f}, {-215, -570}, {400, 140}, ButtonStyle::Primary, "领取",
                                [p] { if (p) p->ButtonClick(1); });
    Button* twice = MakeButton("doubleButton", card->transform(), {0.5f, 0.5f}, {215, -570}, {400, 140}, ButtonStyle::Special, "双倍领取",
                               [p] { if (p) p->AdButton(); });
    RewardMark(twice);
    panel->commonButton = common->gameObject();
    panel->doubleButton = twice->gameObject();
    return root;
}

// ---- the top-up panel ----

// A card over a dim that keeps presses from the screen below: the title ribbon, a turning ring
// behind the gold or grenade picture, the amount, the allowance left today, and the two buttons.
GameObject* BuildNeedMorePanel(Transform* parent) {
    GameObject* root = Shade("needMoreAdPanel", parent);
    NeedMorePanel* panel = root->AddComponent<NeedMorePanel>();
    GameObject* card = Card(root->transform(), {800, 900});
    PopIn(card);

    GameObject* ribbon = Widget("header", card->transform(), {0.5f, 0.5f}, {0, 450}, {640, 120});
    Pic(ribbon, style::HeaderSprite(ButtonStyle::Accent));
    panel->titleText = Label("titleText", ribbon->transform(), {0.5f, 0.55f}, {0, 0}, {560, 90}, "", 60, Palette::TextLight, false);

    panel->roundBg = StarRing(card->transform(), {0, 170}, 380)->transform();
    panel->getSprites = {style::IconSprite(Icon::Coin), style::IconSprite(Icon::Grenade)};
    GameObject* picture = Widget("getImage", card->transform(), {0.5f, 0.5f}, {0, 170}, {220, 220});
    panel->getImage = Pic(picture, panel->getSprites[0]);
    panel->getNumText = Label("getNumText", card->transform(), {0.5f, 0.5f}, {0, -70}, {600, 110}, "", 84, Palette::TextGold, false);
    panel->showText = Label("showText", card->transform(), {0.5f, 0.5f}, {0, -170}, {700, 80}, "", 44, Palette::TextLight, false);

    Ref<NeedMorePanel> p(panel);
    Button* get = MakeButton("getButton", card->transform(), {0.5f, 0.5f}, {0, -310}, {520, 150}, ButtonStyle::Special, "免费领取",
                             [p] { if (p) p->GetRequest(); });
    RewardMark(get);
    MakeButton("cancelButton", root->transform(), {0.5f, 0.5f}, {0, -600}, {360, 120}, ButtonStyle::Neutral, "取消",
               [p] { if (p) p->Cancel(); });
    return root;
}

}  // namespace

void RegisterShop() {
    Resources::Register("UI/shopPanel", Prefab{"shopPanel", BuildShopPanel});
    Resources::Register("UI/signPanel", Prefab{"signPanel", BuildSignPanel});
    Resources::Register("UI/needMoreAdPanel", Prefab{"needMoreAdPanel", BuildNeedMorePanel});
}

}  // namespace rh::content
