// The partners "UI/friendPanel", the lower half of the skills tab: the chosen partner's
// portrait (dragged to turn his model) between the arrows that step through the partners, his
// name, stars, numbers, unlock state and description; below, one tile per partner with its
// upgrade button. The new-partner dialog and the partner lesson open over the whole tab.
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
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GameDate.h"
#include "game/menus/FriendUI.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

constexpr Vector2 kTileSize{240, 310};
// Shared by the tiles' upgrade buttons and the first lesson's unlock button, so the two match in
// size.
constexpr Vector2 kUpButtonSize{214, 82};
// The three heights stack with gaps of 10: tiles span 15 to 325, the detail box 335 to 595, the
// title ribbon 605 to 675. Changing one height or size means moving the others.
constexpr float kTilesY = 170.0f;       // from the panel's bottom
constexpr float kDetailY = 465.0f;
constexpr Vector2 kDetailSize{1020, 260};
constexpr float kTitleY = 640.0f;
// The second lesson's button uses this height and the same 360 by 120 size, so that it lies over
// the dialog's own button. Keep the two together.
constexpr float kDialogCloseY = -330.0f;   // the new-partner dialog's button, from the panel's centre


Button* ArrowButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Icon arrow, std::function<void()> onClick) {
    Button* b = MakeButton(name, parent, anchor, pos, {84, 84}, ButtonStyle::Secondary, "", std::move(onClick), true);
    IconAt("icon", b->transform(), {0.5f, 0.55f}, {0, 0}, 52, arrow);
    return b;
}

// The chosen partner: portrait, name and stars, level, attack and interval, unlock state and
// description.
void BuildDetail(Transform* root, FriendUI& panel) {
    GameObject* detail = Widget("detail", root, {0.5f, 0}, {0, kDetailY}, kDetailSize);
    Pic(detail, style::PanelSprite());
    Transform* d = detail->transform();
    ArrowButton("LastFriendShow", d, {0, 0.5f}, {52, 0}, Icon::ArrowLeft, Call(panel, &FriendUI::LastFriendShow));
    ArrowButton("NextFriendShow", d, {1, 0.5f}, {-52, 0}, Icon::ArrowRight, Call(panel, &FriendUI::NextFriendShow));

    Pic(Widget("glow", d, {0.5f, 0.5f}, {-300, 0}, {250, 250}), style::GlowSprite(Palette::Partner));
    GameObject* portrait = Widget("friendShowImage", d, {0.5f, 0.5f}, {-300, 0}, {220, 220});
    Image* image = Pic(portrait, nullptr, Color::white(), true);
    image->preserveAspect = true;
    // Turning the model needs the press and the release separately, which a button's single click
    // can't give.
    EventTrigger* drag = portrait->AddComponent<EventTrigger>();
    // Call makes a handler without arguments, so the lambda drops the event data. It also does
    // nothing once the panel is gone.
    drag->AddListener(EventTriggerType::PointerDown, [f = Call(panel, &FriendUI::BeginShowModel)](PointerEventData&) { f(); });
    drag->AddListener(EventTriggerType::PointerUp, [f = Call(panel, &FriendUI::EndShowModel)](PointerEventData&) { f(); });
    panel.friendShowImage = image;

    struct Line {
        const char* name;
        Vector2 pos, size;
        int font;
        Color color;
    };
    // The order here becomes the order in friendShowTexts, which is read by position. The
    // description must stay last, because the code below takes it with back().
    const Line lines[6] = {
        {"nameText", {-10, 85}, {330, 60}, 46, Palette::TextLight},   {"lvText", {-10, -5}, {330, 44}, 34, Palette::TextLight},
        {"attackText", {-10, -50}, {330, 44}, 34, Palette::TextLight}, {"intervalText", {-10, -95}, {330, 44}, 34, Palette::TextLight},
        {"unlockText", {300, 85}, {270, 50}, 36, Palette::TextLight},  {"desText", {300, -35}, {270, 170}, 30, Palette::TextMuted},
    };
    for (const Line& l : lines) panel.friendShowTexts.emplace_back(LeftLabel(l.name, d, l.pos, l.size, l.font, l.color));
    Text* des = panel.friendShowTexts.back();
    // The description may shrink from 30 down to 20 to fit its box.
    des->resizeTextMinSize = 20;
    // Replaces the middle alignment LeftLabel sets, so a description of several lines starts at
    // the top of its box.
    des->alignment = TextAnchor::UpperLeft;
    // Stars step by 42 from -155: star 2 sits at -71. The first star's left edge, -174, lines up
    // with the text boxes, which begin at -175.
    for (int i = 0; i < FriendUI::kStarSlots; ++i)
        panel.friendStars.emplace_back(
            IconAt("star" + std::to_string(i), d, {0.5f, 0.5f}, {-155.0f + 42.0f * static_cast<float>(i), 40}, 38, Icon::Star)->gameObject());
}

// Partner `id`'s tile: pressing it shows him; its button buys his next level.
GameObject* BuildTile(Transform* tiles, int id, FriendUI& panel) {
    // The position is left at zero because the grid places the tiles. The id in the name is what
    // FriendTile builds its path from.
    GameObject* tile = MakeChosenSlot("ClickShowFriendInfor" + std::to_string(id), tiles, {0, 1}, {0, 0}, kTileSize,
                                      Call(panel, &FriendUI::ClickShowFriendInfor, id), "roundBg")
                           .slot;
    Transform* t = tile->transform();
    Pic(Widget("friendImage", t, {0.5f, 1}, {0, -88}, {150, 150}), nullptr)->preserveAspect = true;
    GameObject* badge = Widget("level", t, {0, 1}, {38, -38}, {62, 62});
    Pic(badge, style::CircleSprite(Palette::Gold, Palette::Ink));
    GameObject* lv = Label("friendLvText", t, {0, 1}, {38, -36}, {54, 46}, "0", 34, Palette::TextDark, false)->gameObject();
    // Dark digits on the gold badge go without an outline. The result of GetComponent is used
    // unchecked, so this relies on Label adding one.
    lv->GetComponent<Outline>()->effectColor = Color::clear();
    // The background is 210 wide, 42 for each of five stars; counting from -84, star 2 falls on
    // its centre.
    GameObject* stars = Widget("starBg", t, {0.5f, 1}, {0, -186}, {210, 40});
    for (int a = 0; a < FriendUI::kStarSlots; ++a)
        IconAt("star" + std::to_string(a), stars->transform(), {0.5f, 0.5f}, {-84.0f + 42.0f * static_cast<float>(a), 0}, 36, Icon::Star);

    // Added after the portrait, level and stars so that it covers them, and before the upgrade
    // button, which stays uncovered.
    GameObject* mask = Stretched("mask", t);
    Pic(mask, style::RoundRectSprite(Palette::PanelEdge.WithAlpha(0.72f), 0.14f));
    IconAt("lock", mask->transform(), {0.5f, 1}, {0, -90}, 84, Icon::Lock);
    // Hidden at first, so a locked tile shows only the padlock until this text is switched on.
    Label("maskText", mask->transform(), {0.5f, 0.5f}, {0, -30}, {220, 50}, "解锁", 36)->gameObject()->SetActive(false);

    // A button inside a button: it has its own face and listener, so buying a level and choosing
    // the partner stay separate operations.
    GameObject* up = Widget("FriendUpRequest" + std::to_string(id), t, {0.5f, 0}, {0, 52}, kUpButtonSize);
    Image* upFace = Pic(up, style::ButtonSprite(ButtonStyle::Primary), Color::white(), true);
    Button* buy = up->AddComponent<Button>();
    buy->targetGraphic = upFace;
    buy->onClick.AddListener(Call(panel, &FriendUI::FriendUpRequest, id));
    // Both images start without a sprite; only their places are fixed here.
    Pic(Widget("goldImageBg", up->transform(), {0.5f, 0.55f}, {0, 0}, {190, 54}), nullptr);
    Pic(Widget("goldImage", up->transform(), {0, 0.55f}, {38, 0}, {48, 48}), nullptr);
    LeftLabel("upLvNumText", up->transform(), {28, 4}, {128, 54}, 36, Palette::TextLight);
    AnimaImage(up->transform());
    return tile;
}

// The new partner: his picture, level 1's numbers and the way back.
void BuildNewPartnerDialog(Transform* root, FriendUI& panel) {
    auto [dialog, card, image] = MakePictureDialog(root, "newHeroPanel", {760, 860}, "新伙伴", ButtonStyle::Accent, "newHeroImage", 175, 280);
    panel.newHeroImage = image;
    // Rows go down by 60 from -50: -50, -110 and -170, which leaves room above the button at -330.
    for (int i = 0; i < 3; ++i)
        panel.newHeroTexts.emplace_back(Label("text" + std::to_string(i), card->transform(), {0.5f, 0.5f},
                                              {0, -50.0f - 60.0f * static_cast<float>(i)}, {600, 54}, "", 40, Palette::TextLight, false));
    MakeButton("NewHeroPaneClose", card->transform(), {0.5f, 0.5f}, {0, kDialogCloseY}, {360, 120}, ButtonStyle::Primary, "确定",
               Call(panel, &FriendUI::NewHeroPaneClose));
    // The animator sits on the card, not on the dialog, so the pulse is tied to the card and not
    // to the dim behind it.
    Animator* anim = card->AddComponent<Animator>(PulseController());
    card->AddComponent<MovePulse>()->anim = anim;
    dialog->SetActive(false);
    panel.newHeroPanel = dialog;
    panel.newPanelAnim = anim;
}

// A lesson pointer: the tab dimmed, the lesson's own button (with its hand) at `pos`.
GameObject* LessonPointer(Transform* root, const std::string& name, const std::string& button, Vector2 anchor, Vector2 pos, Vector2 size,
                          const std::string& caption, std::function<void()> onClick, Transform** placed) {
    GameObject* lesson = Shade(name, root);
    // A lighter dim than Shade's own, so the tab can still be made out behind the lesson.
    lesson->GetComponent<Image>()->color = Palette::Shade.WithAlpha(0.35f);
    Button* b = MakeButton(button, lesson->transform(), anchor, pos, size, ButtonStyle::Primary, caption, std::move(onClick));
    LessonButton(b->gameObject());
    // The hand's offset grows with the button: 214 by 82 gives {167, 162}, and 360 by 120 gives
    // {240, 200}.
    LessonHand(b->transform(), {size.x * 0.5f + 60, size.y + 80}, {-0.3f, -1}, 0);
    // An optional output: the caller passes null when it has no use for the button's transform.
    if (placed) *placed = b->transform();
    lesson->SetActive(false);
    return lesson;
}

// Builds the panel's objects and hands them to one FriendUI. The component comes first, since the
// builders below store their widgets in it and bind their buttons to it.
GameObject* BuildFriendPanel(Transform* parent) {
    GameObject* root = Stretched("friendPanel", parent);
    FriendUI* panel = root->AddComponent<FriendUI>();
    panel->buyIcons = PartnerBuyIcons();
    Transform* r = root->transform();
    SectionTitle(r, "friendTitle", {0.5f, 0}, {0, kTitleY}, "伙伴");
    BuildDetail(r, *panel);

    GameObject* tiles = Widget("tiles", r, {0.5f, 0}, {0, kTilesY}, {1020, kTileSize.y});
    GridLayoutGroup* grid = tiles->AddComponent<GridLayoutGroup>();
    grid->cellSize = kTileSize;
    // Four tiles of 240 and three gaps of 20 make exactly the row's width of 1020.
    grid->spacing = {20, 0};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::MiddleCenter;
    panel->friendGridGroups = grid;
    // The count is read once, when the panel is built, so the partner table has to be loaded by
    // then; a later change adds no tiles.
    const int partners = GameDate::Instance().partners.partnerCount();
    // Tiles are added in id order, so the index in friendGrids is the partner's id.
    for (int id = 0; id < partners; ++id) panel->friendGrids.emplace_back(BuildTile(tiles->transform(), id, *panel)->transform());
    panel->upLvAnim = tiles->AddComponent<Animator>(PulseController());

    // The dialog comes after the tiles and the lessons after the dialog, so that each opens over
    // what was built before it.
    BuildNewPartnerDialog(r, *panel);
    Transform* unlock = nullptr;
    // The order of these two calls fixes the indices: 0 is the unlock lesson, 1 the confirmation
    // over the new-partner dialog.
    panel->teacherSevenPanel.emplace_back(LessonPointer(r, "teacherSevenPanel0", "TeacherFriendUnlock", {0.5f, 0}, {0, 52}, kUpButtonSize,
                                                        "解锁", Call(*panel, &FriendUI::TeacherFriendUnlock), &unlock));
    panel->teacherSevenPanel.emplace_back(LessonPointer(r, "teacherSevenPanel1", "TeacherSevenButtonClick", {0.5f, 0.5f},
                                                        {0, kDialogCloseY}, {360, 120}, "确定",
                                                        Call(*panel, &FriendUI::TeacherSevenButtonClick), nullptr));
    // The panel gets both the lesson's button and, below, the real one it stands for, so it can
    // relate their places.
    panel->newTeacherButton = unlock;
    // With no partners, or no child of that name in the first tile, both targets stay unset.
    if (!panel->friendGrids.empty())
        if (Transform* target = panel->friendGrids.front()->Find("FriendUpRequest0")) panel->targetButton = panel->targetSize = target;
    return root;
}

}  // namespace

// These paths repeat the names given in BuildFriendPanel and BuildTile, so a rename there must be
// made here too. FriendUpButton(2) ends in "/tiles/ClickShowFriendInfor2/FriendUpRequest2".
std::string FriendTile(int id) { return std::string(kFriendPanel) + "/tiles/ClickShowFriendInfor" + std::to_string(id); }
std::string FriendUpButton(int id) { return FriendTile(id) + "/FriendUpRequest" + std::to_string(id); }

// Stores the builder under its key; the skills tab loads it by that key and instantiates it inside
// itself.
void RegisterPartners() { Resources::Register("UI/friendPanel", Prefab{"friendPanel", BuildFriendPanel}); }

}  // namespace rh::content
