// The menu's own dialogs (the double-attack offer, the settings).
#include <functional>
#include <string>

#include "content/menu/MenuBuild.h"
#include "content/menu/MenuLooks.h"
#include "content/style/Palette.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/BeginUI.h"
#include "game/core/PlayerSettings.h"
#include "game/menus/SetPanel.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

// Keeps no state of its own: the bar's fill, its time label and the panel are handed to BeginUI
// through its fields, and both buttons call back into it. Call it once per menu, since each call
// appends another time label.
void BuildDoubleAttackPanel(Transform* canvas, BeginUI& menu) {
    GameObject* panel = Shade("doubleAttackPanel", canvas);
    // Node names are part of the contract here: MenuContent.h spells out paths such as
    // "doubleAttackPanel/card/bar/time", so renaming or re-parenting a node means changing its
    // constant too.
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
    // A filled image shows a fraction of its picture, so time left is drawn by changing the fill
    // amount while the rectangle stays 720 wide. It starts at 0 to agree with the 00:00:00 in the
    // label below.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    menu.doubleAttackSlider = fill;
    // Appended to a list, so this label's index depends on what was pushed before this builder
    // ran. The 30 minutes are written out both here and in the text above the bar; the two must
    // change together.
    menu.doubleAttackTimeText.push_back(Label("time", bar->transform(), {0.5f, 0.5f}, {0, 2}, {700, 60}, "   00:00:00/00:30:00", 40,
                                              Palette::TextLight, false));

    // The click handlers hold this Ref by value and test it before calling, so a click after the
    // menu is gone does nothing.
    Ref<BeginUI> self(&menu);
    RewardButton("DoubleAttackRequest", card->transform(), {0.5f, 0.5f}, {0, -250}, {560, 160}, "免费领取",
                 [self] { if (self) self->DoubleAttackRequest(); });
    DeclineButton("DoublePanelClose", card->transform(), {0.5f, 0.5f}, {0, -385}, 90, "关闭",
                  [self] { if (self) self->DoublePanelClose(); });
    panel->SetActive(false);
    menu.doubleAttackPanel = panel;
}

// A volume slider: a capsule track that takes the finger, a gold fill from the left and a round
// knob, running over SetPanel::kVolumeSteps whole steps.
Slider* VolumeSlider(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    GameObject* go = Widget(name, parent, {0.5f, 0.5f}, pos, size);
    Pic(go, style::BarTrackSprite(), Color::white(), true);
    GameObject* area = Stretched("Fill Area", go->transform());
    GameObject* fill = Stretched("Fill", area->transform());
    Pic(fill, style::BarFillSprite(Palette::Gold));
    GameObject* slide = Stretched("Handle Slide Area", go->transform());
    // The knob spans the track's height (its anchors follow the value) and 26 units more.
    GameObject* handle = Widget("Handle", slide->transform(), {0, 0.5f}, {0, 0}, {size.y + 26, 26});
    // The circle stays round because both sides come out equal: on a 56-unit track the knob is 56
    // + 26 = 82 wide, and the track's 56 plus 26 more gives 82 high.
    Pic(handle, style::CircleSprite(Palette::White, Palette::Ink));
    Slider* slider = go->AddComponent<Slider>();
    slider->transition = Transition::None;
    slider->fillRect = RectOf(fill);
    slider->handleRect = RectOf(handle);
    slider->minValue = 0;
    slider->maxValue = static_cast<float>(SetPanel::kVolumeSteps);
    slider->wholeNumbers = true;
    // Set after the range, because the start value is read from maxValue. The slider begins full,
    // and no listener hears of it.
    slider->SetValueWithoutNotify(slider->maxValue);
    return slider;
}

// The settings card, top to bottom (canvas units from its centre): the language, music and sound
// with their volumes, the colour vision, the text size, the shake and jitter switches, close.
void BuildSetPanel(Transform* canvas, BeginUI& menu) {
    // Positions below are measured from the card's centre, so the card runs from 820 down to -820.
    // A new row has to fit between the headings and buttons already placed by hand.
    constexpr float kHeight = 1640;
    GameObject* panel = Shade("setPanel", canvas);
    GameObject* card = Card(panel->transform(), {1000, kHeight});
    PopIn(card);
    Header(card->transform(), kHeight, "设置", ButtonStyle::Secondary);
    Transform* c = card->transform();
    SetPanel* set = panel->AddComponent<SetPanel>();
    Ref<SetPanel> self(set);
    // Turns a SetPanel method into a click handler. The Ref and the method pointer are captured by
    // value because the handler outlives this function; once the SetPanel is gone the click does
    // nothing.
    auto bind = [self](void (SetPanel::*operation)()) {
        return [self, operation] {
            if (SetPanel* s = self) (s->*operation)();
        };
    };
    // The same for a method that takes a choice: the index is fixed when the button is built, so
    // the third colour vision button calls ColourVisionClick(2).
    auto bindChoice = [self](void (SetPanel::*operation)(int), int choice) {
        return [self, operation, choice] {
            if (SetPanel* s = self) (s->*operation)(choice);
        };
    };
    // A tick (a choice) or a cross (a switch that is off) at a button's top-right corner.
    auto mark = [](Transform* button, const char* name, Icon icon, Color color) {
        GameObject* m = Widget(name, button, {1, 1}, {-18, -18}, {76, 76});
        Pic(m, style::CircleSprite(color, Palette::Ink));
        IconAt("icon", m->transform(), {0.5f, 0.5f}, {0, 0}, 54, icon);
        // The mark is returned still active, and no setting is read here; the caller must store it
        // in SetPanel, which is how that component reaches it.
        return m;
    };
    auto heading = [c](const char* name, float y, const char* text) {
        Label(name, c, {0.5f, 0.5f}, {0, y}, {800, 64}, text, 46, Palette::TextMuted);
    };
    // A choice among several; the languages are named in their own language.
    auto choice = [&](const char* name, Vector2 at, Vector2 size, const char* caption, std::function<void()> onClick,
                      bool translate = true) {
        // The button gets an empty caption and its own label instead, so that size and translation
        // can be chosen here. The label is inset from the button: 380 by 116 leaves 310 by 82 for
        // the text.
        Button* b = MakeButton(name, c, {0.5f, 0.5f}, at, size, ButtonStyle::Secondary, "", std::move(onClick));
        Label("caption", b->transform(), {0.5f, 0.55f}, {0, 0}, {size.x - 70, size.y - 34}, caption, 46, Palette::TextLight, translate);
        return b;
    };

    // 1. The language.
    heading("languageLabel", 680, "语言");
    // The last argument, false, keeps these two captions from being translated, so each reads the
    // same whichever language is set.
    Button* cn = choice("CNButtonClick", {-205, 585}, {380, 116}, "中文", bind(&SetPanel::CNButtonClick), false);
    Button* en = choice("EngButtonClick", {205, 585}, {380, 116}, "English", bind(&SetPanel::EngButtonClick), false);
    set->cnDuiHao = mark(cn->transform(), "cnDuiHao", Icon::Check, Palette::Green);
    set->engDuiHao = mark(en->transform(), "engDuiHao", Icon::Check, Palette::Green);

    // 2. Music and sound: the switch, and the volume beside it.
    struct Switch {
        const char* name;
        const char* caption;
        Icon icon;
        Vector2 at;
        void (SetPanel::*operation)();
        const char* markName;
        // A pointer to the SetPanel field that receives the mark, which lets one toggle function
        // fill a different field for each switch.
        Ref<GameObject> SetPanel::*markField;
    };
    auto toggle = [&](const Switch& s, Vector2 size) {
        Button* b = MakeButton(s.name, c, {0.5f, 0.5f}, s.at, size, ButtonStyle::Primary, "", bind(s.operation));
        IconAt("icon", b->transform(), {0, 0.55f}, {60, 0}, 76, s.icon);
        // Shifted right and narrowed by 136 to leave room for the icon: a 340-wide button keeps
        // 204 for its caption.
        Label("caption", b->transform(), {0.5f, 0.55f}, {40, 0}, {size.x - 136, size.y - 34}, s.caption, 46);
        set->*s.markField = mark(b->transform(), s.markName, Icon::Close, Palette::Red);
    };
    toggle({"MusicButtonClick", "音乐", Icon::Music, {-225, 425}, &SetPanel::MusicButtonClick, "musicDuiHao", &SetPanel::musicDuiHao},
           {340, 120});
    toggle({"SEButtonClick", "音效", Icon::Sound, {-225, 275}, &SetPanel::SEButtonClick, "seDuiHao", &SetPanel::seDuiHao}, {340, 120});
    Slider* music = VolumeSlider("MusicVolumeSlider", c, {200, 425}, {380, 56});
    Slider* sound = VolumeSlider("SoundVolumeSlider", c, {200, 275}, {380, 56});
    // Added after VolumeSlider has set the starting value, so only later changes reach SetPanel.
    // The value arrives as a whole step from 0 to kVolumeSteps, not as a fraction.
    music->onValueChanged.AddListener([self](float v) {
        if (SetPanel* s = self) s->MusicVolumeChange(v);
    });
    sound->onValueChanged.AddListener([self](float v) {
        if (SetPanel* s = self) s->SoundVolumeChange(v);
    });
    set->musicSlider = music;
    set->soundSlider = sound;

    // 3. The colours for the player's colour vision, by ColourVision.
    heading("visionLabel", 150, "色觉");
    // The order must follow ColourVision, since the row number is what the click passes on. If
    // kColourVisions grew without a new row here, the extra entry would have null strings.
    const struct {
        const char* name;
        const char* caption;
    } visions[kColourVisions] = {{"VisionOffClick", "正常"}, {"ProtanopiaClick", "红色盲"}, {"DeuteranopiaClick", "绿色盲"},
                                 {"TritanopiaClick", "蓝色盲"}};
    for (int v = 0; v < kColourVisions; ++v) {
        // Two columns by two rows: v = 1 lands at (205, 55) and v = 2 at (-205, -75). The formula
        // knows only two rows, so v = 4 would land on top of v = 2.
        const Vector2 at{v % 2 ? 205.0f : -205.0f, v < 2 ? 55.0f : -75.0f};
        Button* b = choice(visions[v].name, at, {380, 110}, visions[v].caption, bindChoice(&SetPanel::ColourVisionClick, v));
        // Pushed in loop order, so visionDuiHao[v] is the tick of choice v. The ticks share one
        // name and are told apart by their button or this index.
        set->visionDuiHao.push_back(mark(b->transform(), "visionDuiHao", Icon::Check, Palette::Green));
    }

    // 4. The text size, by TextSize.
    heading("textSizeLabel", -200, "文字大小");
    Button* normal = choice("TextNormalClick", {-205, -295}, {380, 110}, "标准", bindChoice(&SetPanel::TextSizeClick, 0));
    Button* large = choice("TextLargeClick", {205, -295}, {380, 110}, "大", bindChoice(&SetPanel::TextSizeClick, 1));
    // Index 0 is normal and 1 is large, the same numbers the two buttons pass to TextSizeClick.
    set->textSizeDuiHao = {mark(normal->transform(), "textSizeDuiHao", Icon::Check, Palette::Green),
                           mark(large->transform(), "textSizeDuiHao", Icon::Check, Palette::Green)};

    // 5. Whether the view shakes on blasts and jitters on hits.
    toggle({"ShakeButtonClick", "屏幕震动", Icon::Barrage, {-230, -450}, &SetPanel::ShakeButtonClick, "shakeDuiHao",
            &SetPanel::shakeDuiHao},
           {440, 120});
    // These two switches have no slider beside them, so they are wider: 440 each, centred at -230
    // and 230, which leaves a gap of 20 between them.
    toggle({"JitterButtonClick", "画面抖动", Icon::Wave, {230, -450}, &SetPanel::JitterButtonClick, "jitterDuiHao",
            &SetPanel::jitterDuiHao},
           {440, 120});

    MakeButton("CloseButton", c, {0.5f, 0.5f}, {0, -645}, {400, 124}, ButtonStyle::Neutral, "关闭", bind(&SetPanel::CloseButton));
    // Hidden only once everything is built and wired; BeginUI receives the panel through setPanel.
    panel->SetActive(false);
    menu.setPanel = panel;
}

}  // namespace rh::content
