// The skills tab "UI/cardPanel": a row of five skill cards on top; below them the chosen skill's
// description, its numbers now and at the next level, and the upgrade button with its price;
// the partners ("UI/friendPanel") fill the lower half. The one-or-two choice and the lesson
// overlay open over everything.
#include <string>

#include "content/cards/CardArt.h"
#include "content/cards/CardLooks.h"
#include "content/cards/CardsContent.h"
#include "content/menu/MenuBuild.h"
#include "content/menu/MenuLooks.h"
#include "content/style/Palette.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Skill.h"
#include "game/skills/CardPanel.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

constexpr float kCardStep = 206.0f;             // canvas units between card centres
constexpr Vector2 kCardSize{194, 240};
constexpr float kCardsY = -210.0f;              // from the panel's top
constexpr float kInfoY = -595.0f;
constexpr Vector2 kInfoSize{1020, 500};
constexpr float kUpButtonY = 75.0f;             // from the info box's bottom
constexpr Vector2 kUpButtonSize{470, 120};
constexpr float kRowHeight = 50.0f;             // attribute rows, two to a line

// Card `k`: its picture, name and level, the highlight when chosen, the lock until its unlock
// level. The card itself is the button; its name carries the id between two letters "i".
void BuildCard(Transform* row, int k, CardPanel& panel) {
    const std::string name = "ChooseCardi" + std::to_string(k) + "i";
    auto [card, button, light] = MakeChosenSlot(name, row, {0.5f, 0.5f}, {kCardStep * static_cast<float>(k - 2), 0}, kCardSize,
                                                Call(panel, &CardPanel::ChooseCard, name), "light");
    Image* icon = Pic(Widget("icon", card->transform(), {0.5f, 1}, {0, -92}, {136, 136}), nullptr);
    icon->preserveAspect = true;
    Text* title = Label("name", card->transform(), {0.5f, 0}, {0, 42}, {182, 52}, "", 34, Palette::TextLight, false);
    GameObject* badge = Widget("level", card->transform(), {1, 1}, {-28, -28}, {66, 66});
    Pic(badge, style::CircleSprite(Palette::Gold, Palette::Ink));
    Text* level = Label("text", badge->transform(), {0.5f, 0.5f}, {0, 2}, {56, 48}, "0", 36, Palette::TextDark, false);
    level->GetComponent<Outline>()->effectColor = Color::clear();
    GameObject* lock = Stretched("lock", card->transform());
    Pic(lock, style::RoundRectSprite(Palette::PanelEdge.WithAlpha(0.78f), 0.14f));
    IconAt("icon", lock->transform(), {0.5f, 0.5f}, {0, 18}, 92, Icon::Lock);

    Animator* anim = card->AddComponent<Animator>(SkillUpController());
    MovePulse* pulse = card->AddComponent<MovePulse>();
    pulse->anim = anim;
    pulse->state = "skillUp";

    panel.skillImage.emplace_back(icon);
    panel.lockImage.emplace_back(lock);
    panel.nameAry.emplace_back(title);
    panel.skilllevel.emplace_back(level);
    panel.sbAry.emplace_back(button);
    panel.lightAry.emplace_back(light);
    panel.skillUp.emplace_back(anim);
}

// Row `i` of the attributes: two to a line, each "label：value", the arrow and the next value;
// or the single top-level "label：value".
void BuildAttributeRow(Transform* info, int i, CardPanel& panel) {
    const float x = i % 2 == 0 ? -250.0f : 250.0f;
    const float y = 130.0f - kRowHeight * static_cast<float>(i / 2);
    GameObject* cell = Widget("attr" + std::to_string(i), info, {0.5f, 0.5f}, {x, y}, {490, kRowHeight});
    panel.attrbefore.emplace_back(LeftLabel("attrbefore", cell->transform(), {-70, 0}, {330, kRowHeight - 6}, 34, Palette::TextLight));
    Image* arrow = Pic(Widget("zeng", cell->transform(), {0.5f, 0.5f}, {118, 0}, {40, 40}), nullptr);
    panel.zeng.emplace_back(arrow);
    panel.attrafter.emplace_back(LeftLabel("attrafter", cell->transform(), {190, 0}, {110, kRowHeight - 6}, 34, Palette::TextGood));
    panel.attrbeforeMax.emplace_back(LeftLabel("attrbeforeMax", cell->transform(), {0, 0}, {470, kRowHeight - 6}, 34, Palette::TextGold));
}

void BuildSkillInfo(Transform* root, CardPanel& panel) {
    GameObject* info = Widget("skillInfo", root, {0.5f, 1}, {0, kInfoY}, kInfoSize);
    Pic(info, style::PanelSprite());
    Text* des = Label("des", info->transform(), {0.5f, 1}, {0, -50}, {960, 80}, "", 36, Palette::TextMuted, false);
    des->resizeTextMinSize = 24;
    panel.des = des;
    for (int i = 0; i < CardPanel::kAttributeRows; ++i) BuildAttributeRow(info->transform(), i, panel);

    Button* up = MakeButton("UpButtonClick", info->transform(), {0.5f, 0}, {0, kUpButtonY}, kUpButtonSize, ButtonStyle::Primary, "",
                            Call(panel, &CardPanel::UpButtonClick));
    Label("caption", up->transform(), {0.5f, 0.55f}, {-115, 0}, {200, 80}, "升级", 50);
    IconAt("coin", up->transform(), {0.5f, 0.55f}, {25, 0}, 62, Icon::Coin);
    panel.moneyCost = LeftLabel("moneyCost", up->transform(), {145, 8}, {180, 80}, 46, Palette::TextGold);
    AnimaImage(up->transform());
    panel.upBtn = up;
}

// The one-or-two choice: one level for gold, or two for the same gold through the reward gate.
void BuildUpTwoPanel(Transform* root, CardPanel& panel) {
    auto [dialog, card, picture] = MakePictureDialog(root, "upTwoPanel", {820, 760}, "升级", ButtonStyle::Primary, "upTwoImage", 150, 210);
    panel.upTwoImage = picture;
    MakeButton("SkillUpOne", card->transform(), {0.5f, 0.5f}, {0, -70}, {560, 130}, ButtonStyle::Primary, "升级一次",
               Call(panel, &CardPanel::SkillUpOne));
    RewardButton("SkillTwoRequest", card->transform(), {0.5f, 0.5f}, {0, -225}, {560, 130}, "升级两次", Call(panel, &CardPanel::SkillTwoRequest));
    Button* close = MakeButton("UpTwoClose", card->transform(), {1, 1}, {-20, -20}, {100, 100}, ButtonStyle::Danger, "",
                               Call(panel, &CardPanel::UpTwoClose), true);
    IconAt("icon", close->transform(), {0.5f, 0.55f}, {0, 0}, 60, Icon::Close);
    dialog->SetActive(false);
    panel.upTwoPanel = dialog;
}

// The lesson: the screen dimmed, a card with skill 1's name and picture, and the lesson's own
// upgrade button over the real one.
void BuildLesson(Transform* root, CardPanel& panel) {
    GameObject* lesson = Shade("teacher", root);
    lesson->GetComponent<Image>()->color = Palette::Shade.WithAlpha(0.35f);
    GameObject* c1 = Widget("c1", lesson->transform(), {0.5f, 0.5f}, {0, 120}, {640, 330});
    Pic(c1, style::PaperSprite());
    Label("hint", c1->transform(), {0.5f, 1}, {0, -50}, {580, 70}, "去升级技能", 46, Palette::TextDark)->GetComponent<Outline>()->effectColor =
        Color::clear();
    GameObject* i1 = Widget("i1", c1->transform(), {0.5f, 0.5f}, {-170, -40}, {170, 170});
    Pic(i1, style::SlotSprite());
    GameObject* b = Stretched("B", i1->transform());
    Pic(Widget("pic1", b->transform(), {0.5f, 0.5f}, {0, 0}, {130, 130}), nullptr)->preserveAspect = true;
    Label("t1", c1->transform(), {0.5f, 0.5f}, {90, -40}, {330, 90}, "", 50, Palette::TextDark, false)->GetComponent<Outline>()->effectColor =
        Color::clear();

    const float upY = kInfoY - kInfoSize.y * 0.5f + kUpButtonY;   // the real button, from the top
    Button* up = MakeButton("up", lesson->transform(), {0.5f, 1}, {0, upY}, kUpButtonSize, ButtonStyle::Primary, "升级",
                            Call(panel, &CardPanel::TeacherUpClick));
    AnimaImage(up->transform());
    LessonButton(up->gameObject());
    LessonHand(up->transform(), {kUpButtonSize.x * 0.5f + 70, kUpButtonSize.y + 80}, {-0.3f, -1}, 0);
    lesson->SetActive(false);
    panel.teacher = lesson;
}

GameObject* BuildCardPanel(Transform* parent) {
    GameObject* root = Stretched("cardPanel", parent);
    Pic(root, style::ShadeSprite(), Palette::Night, true);
    CardPanel* panel = root->AddComponent<CardPanel>();
    panel->skillAtlas = kSkillAtlas;
    SectionTitle(root->transform(), "skillTitle", {0.5f, 1}, {0, -45}, "技能");
    GameObject* cards = Widget("cards", root->transform(), {0.5f, 1}, {0, kCardsY}, {1040, kCardSize.y});
    for (int k = 0; k < Skills::kSkillCount; ++k) BuildCard(cards->transform(), k, *panel);
    BuildSkillInfo(root->transform(), *panel);
    if (const Prefab* partners = Resources::Load("UI/friendPanel")) Instantiate(*partners, root->transform());
    BuildUpTwoPanel(root->transform(), *panel);
    BuildLesson(root->transform(), *panel);
    return root;
}

}  // namespace

std::string SkillCardButton(int id) { return std::string(kCardPanel) + "/cards/ChooseCardi" + std::to_string(id) + "i"; }

void RegisterSkillCards() { Resources::Register("UI/cardPanel", Prefab{"cardPanel", BuildCardPanel}); }

}  // namespace rh::content
