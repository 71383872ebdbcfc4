// The menu's own dialogs (the double-attack offer, the settings).
#include <string>

#include "content/menu/MenuBuild.h"
#include "content/menu/MenuLooks.h"
#include "content/style/Palette.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/BeginUI.h"
#include "game/menus/SetPanel.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

void BuildDoubleAttackPanel(Transform* canvas, BeginUI& menu) {
    GameObject* panel = Shade("doubleAttackPanel", canvas);
    GameObject* card = Card(panel->transform(), {860, 900});
    PopIn(card);
    Header(card->transform(), 900, "双倍攻击力", ButtonStyle::Special);
    Pic(Widget("glow", card->transform(), {0.5f, 0.5f}, {0, 190}, {420, 420}), style::GlowSprite(Palette::Purple));
    Pic(Widget("icon", card->transform(), {0.5f, 0.5f}, {-30, 200}, {230, 230}), style::IconSprite(Icon::Power));
    Label("x2", card->transform(), {0.5f, 0.5f}, {120, 140}, {200, 120}, "x2", 100, Palette::TextGold, false);
    Label("text", card->transform(), {0.5f, 0.5f}, {0, 10}, {760, 90}, "子弹伤害翻倍，最多30分钟", 44, Palette::TextMuted);

    // The time left against the most one can hold.
    GameObject* bar = Widget("bar", card->transform(), {0.5f, 0.5f}, {0, -100}, {720, 70});
    Pic(bar, style::BarTrackSprite());
    Image* fill = Pic(Widget("doubleAttackSlider", bar->transform(), {0.5f, 0.5f}, {0, 0}, {720, 70}),
                      style::BarFillSprite(Palette::Purple));
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    menu.doubleAttackSlider = fill;
    menu.doubleAttackTimeText.push_back(Label("time", bar->transform(), {0.5f, 0.5f}, {0, 2}, {700, 60}, "   00:00:00/00:30:00", 40,
                                              Palette::TextLight, false));

    Ref<BeginUI> self(&menu);
    RewardButton("DoubleAttackRequest", card->transform(), {0.5f, 0.5f}, {0, -250}, {560, 160}, "免费领取",
                 [self] { if (self) self->DoubleAttackRequest(); });
    DeclineButton("DoublePanelClose", card->transform(), {0.5f, 0.5f}, {0, -385}, 90, "关闭",
                  [self] { if (self) self->DoublePanelClose(); });
    panel->SetActive(false);
    menu.doubleAttackPanel = panel;
}

void BuildSetPanel(Transform* canvas, BeginUI& menu) {
    GameObject* panel = Shade("setPanel", canvas);
    GameObject* card = Card(panel->transform(), {840, 980});
    PopIn(card);
    Header(card->transform(), 980, "设置", ButtonStyle::Secondary);
    SetPanel* set = panel->AddComponent<SetPanel>();
    Ref<SetPanel> self(set);
    auto bind = [self](void (SetPanel::*operation)()) {
        return [self, operation] {
            if (SetPanel* s = self) (s->*operation)();
        };
    };
    auto mark = [](Transform* button, const char* name, Icon icon, Color color) {
        GameObject* m = Widget(name, button, {1, 1}, {-18, -18}, {76, 76});
        Pic(m, style::CircleSprite(color, Palette::Ink));
        IconAt("icon", m->transform(), {0.5f, 0.5f}, {0, 0}, 54, icon);
        return m;
    };

    Label("languageLabel", card->transform(), {0.5f, 0.5f}, {0, 300}, {700, 70}, "语言", 50, Palette::TextMuted);
    Button* cn = MakeButton("CNButtonClick", card->transform(), {0.5f, 0.5f}, {-175, 190}, {310, 130}, ButtonStyle::Secondary, "",
                            bind(&SetPanel::CNButtonClick));
    Label("caption", cn->transform(), {0.5f, 0.55f}, {0, 0}, {270, 90}, "中文", 54, Palette::TextLight, false);
    Button* en = MakeButton("EngButtonClick", card->transform(), {0.5f, 0.5f}, {175, 190}, {310, 130}, ButtonStyle::Secondary, "",
                            bind(&SetPanel::EngButtonClick));
    Label("caption", en->transform(), {0.5f, 0.55f}, {0, 0}, {270, 90}, "English", 54, Palette::TextLight, false);
    set->cnDuiHao = mark(cn->transform(), "cnDuiHao", Icon::Check, Palette::Green);
    set->engDuiHao = mark(en->transform(), "engDuiHao", Icon::Check, Palette::Green);

    struct Switch {
        const char* name;
        const char* caption;
        Icon icon;
        float y;
        void (SetPanel::*operation)();
        const char* markName;
    };
    const Switch switches[2] = {{"MusicButtonClick", "音乐", Icon::Music, 10, &SetPanel::MusicButtonClick, "musicDuiHao"},
                                {"SEButtonClick", "音效", Icon::Sound, -150, &SetPanel::SEButtonClick, "seDuiHao"}};
    for (const Switch& s : switches) {
        Button* b = MakeButton(s.name, card->transform(), {0.5f, 0.5f}, {0, s.y}, {660, 130}, ButtonStyle::Primary, "",
                               bind(s.operation));
        IconAt("icon", b->transform(), {0, 0.55f}, {80, 0}, 90, s.icon);
        Label("caption", b->transform(), {0.5f, 0.55f}, {30, 0}, {420, 90}, s.caption, 54);
        GameObject* off = mark(b->transform(), s.markName, Icon::Close, Palette::Red);
        (s.y > 0 ? set->musicDuiHao : set->seDuiHao) = off;
    }
    MakeButton("CloseButton", card->transform(), {0.5f, 0.5f}, {0, -350}, {400, 130}, ButtonStyle::Neutral, "关闭",
               bind(&SetPanel::CloseButton));
    panel->SetActive(false);
    menu.setPanel = panel;
}

}  // namespace rh::content
