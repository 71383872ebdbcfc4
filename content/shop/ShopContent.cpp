#include "content/shop/ShopContent.h"

#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/shop/NeedMorePanel.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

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

    GameObject* ring = Widget("roundBg", card->transform(), {0.5f, 0.5f}, {0, 170}, {380, 380});
    Pic(ring, style::RingSprite(Palette::Gold, 0.08f));
    panel->roundBg = ring->transform();
    panel->getSprites = {style::IconSprite(Icon::Coin), style::IconSprite(Icon::Grenade)};
    GameObject* picture = Widget("getImage", card->transform(), {0.5f, 0.5f}, {0, 170}, {220, 220});
    panel->getImage = Pic(picture, panel->getSprites[0]);
    panel->getNumText = Label("getNumText", card->transform(), {0.5f, 0.5f}, {0, -70}, {600, 110}, "", 84, Palette::TextGold, false);
    panel->showText = Label("showText", card->transform(), {0.5f, 0.5f}, {0, -170}, {700, 80}, "", 44, Palette::TextLight, false);

    Ref<NeedMorePanel> p(panel);
    Button* get = MakeButton("getButton", card->transform(), {0.5f, 0.5f}, {0, -310}, {520, 150}, ButtonStyle::Special, "免费领取",
                             [p] { if (p) p->GetRequest(); });
    RewardLook(get, {0, 0.55f}, {75, 0}, 90);
    MakeButton("cancelButton", root->transform(), {0.5f, 0.5f}, {0, -600}, {360, 120}, ButtonStyle::Neutral, "取消",
               [p] { if (p) p->Cancel(); });
    return root;
}

}  // namespace

void RegisterShop() { Resources::Register("UI/needMoreAdPanel", Prefab{"needMoreAdPanel", BuildNeedMorePanel}); }

}  // namespace rh::content
