// The menu scene "beingUI": the 3D view behind, the interface in front, all wired to BeginUI.
#include <string>

#include "content/battle/Hero.h"
#include "content/battle/Parts.h"
#include "content/battle/Presentation.h"
#include "content/core/CoreContent.h"
#include "content/idle/IdleContent.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuBuild.h"
#include "content/menu/MenuContent.h"
#include "content/menu/MenuLooks.h"
#include "content/roster/RosterContent.h"
#include "content/style/Palette.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/anim/Renderer.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/HeadInfor.h"
#include "game/core/Messages.h"
#include "game/core/SceneFlow.h"
#include "game/core/cmessage_center.h"
#include "game/menus/BeginUI.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

constexpr int kOutlineLayer = 9;             // what only the outline camera draws
constexpr Vector3 kMenuPlace{100, 0, 0};     // where the menu's 3D view stands, beside the idle fight
constexpr float kTabBarHeight = 220.0f;      // canvas units
constexpr float kTopBarHeight = 170.0f;

bool g_developerField = false;

// Binds a button of the menu to one of BeginUI's operations.
template <class F>
std::function<void()> Call(BeginUI& menu, F operation) {
    Ref<BeginUI> self(&menu);
    return [self, operation] {
        if (BeginUI* m = self) (m->*operation)();
    };
}

// ---- the 3D view ----

// A glowing ring on the ground that only the outline camera draws: the outline of a display.
void OutlineRing(Transform* parent, float diameter, float y) {
    GameObject* ring = Part("outline", parent, VisualShape::Ring, {diameter, 0, diameter}, {0, y, 0}, Palette::Gold, Color::clear());
    ring->GetComponent<Visual>()->thickness = 0.12f;
    ring->layer = kOutlineLayer;
    GameObject* glow = Part("outlineGlow", parent, VisualShape::Disc, {diameter * 1.15f, 0, diameter * 1.15f}, {0, y - 0.005f, 0},
                            Palette::Gold.WithAlpha(0.22f), Color::clear());
    glow->layer = kOutlineLayer;
}

void BuildWorld(BeginUI& menu) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 38.0f;
    camera->backgroundColor = Palette::Night;
    camera->cullingMask = ~(1 << kOutlineLayer);
    // The hero stands in the band between the top widgets and the chapter card.
    cam->transform()->SetPosition({0, 3.2f, 11.5f});
    cam->transform()->LookAt(Vector3(0, 0.35f, 0));
    // The outline camera draws the displays' outlines over the main view.
    GameObject* outline = GameObject::Create("outlineCamera", cam->transform());
    Camera* rim = outline->AddComponent<Camera>();
    rim->fieldOfView = camera->fieldOfView;
    rim->depth = 1.0f;
    rim->clearColor = false;
    rim->cullingMask = 1 << kOutlineLayer;
    menu.outlineCamera = outline;

    // The land of the furthest stage behind, on a billboard that shows the material's texture.
    menu.bgMaterial = std::make_shared<Material>("Unlit/Texture", "menuBackdrop");
    menu.bgSprites = MenuBackdrops();
    GameObject* backdrop = GameObject::Create("backdrop");
    backdrop->transform()->SetPosition({0, 0.2f, -8.0f});
    Visual* picture = Shape(backdrop, VisualShape::Billboard, {10.2f, 17.0f, 0}, Vector3::zero(), Color::white(), Color::clear());
    picture->sprite = menu.bgSprites.front();
    backdrop->AddComponent<Renderer>(menu.bgMaterial);
    BackdropPicture* look = backdrop->AddComponent<BackdropPicture>();
    look->material = menu.bgMaterial;
    look->visual = picture;

    // The hero on his stand, and the weapon floating beside him (the camera looks down -z, so
    // the world's -x is the screen's right).
    GameObject* stage = GameObject::Create("stand");
    Part("floor", stage->transform(), VisualShape::Disc, {9, 0, 6}, {0, 0.0f, 0}, Palette::PanelEdge.WithAlpha(0.55f), Color::clear());
    Part("stand", stage->transform(), VisualShape::Disc, {3.0f, 0, 3.0f}, {0.3f, 0.02f, 0}, Palette::PanelLight, Palette::Ink);
    Part("standTop", stage->transform(), VisualShape::Disc, {2.5f, 0, 2.5f}, {0.3f, 0.03f, 0}, Palette::Panel, Color::clear());
    GameObject* hero = GameObject::Create("player");
    hero->transform()->SetPosition({0.3f, 0.05f, 0});
    OutlineRing(hero->transform(), 2.7f, 0.04f);
    GameObject* heroAnchor = GameObject::Create("heroModelFather", hero->transform());
    menu.player = hero->transform();
    menu.upPanelShowModel = hero->transform();
    menu.heroModelFather = {heroAnchor->transform()};

    GameObject* gun = GameObject::Create("gunRound");
    gun->transform()->SetPosition({-1.75f, 1.55f, 0.9f});
    Part("gunStand", stage->transform(), VisualShape::Disc, {1.2f, 0, 1.2f}, {-1.75f, 0.02f, 0.9f}, Palette::PanelLight, Palette::Ink);
    GameObject* gunOutline = GameObject::Create("gunOutline");
    gunOutline->transform()->SetPosition({-1.75f, 0.0f, 0.9f});
    OutlineRing(gunOutline->transform(), 1.3f, 0.04f);
    GameObject* gunAnchor = GameObject::Create("gunModelFather", gun->transform());
    // Shown from its side, muzzle to the left.
    gunAnchor->transform()->SetLocalPosition({0.45f, 0, 0});
    gunAnchor->transform()->SetLocalEulerAngles({0, -90, 0});
    menu.gunRound = gun->transform();
    menu.gunModelFather = gunAnchor->transform();
    menu.heroMaterials = HeroMaterials();

    // The menu's view stands well away from the idle fight at the world origin, which its camera
    // never sees (nor the fight's camera it), and the fight hides the displays while it shows.
    GameObject* place = GameObject::Create("menuPlace");
    GameObject* view = GameObject::Create("menuView", place->transform());
    cam->transform()->SetParent(place->transform(), false);
    for (GameObject* display : {backdrop, stage, hero, gun, gunOutline}) display->transform()->SetParent(view->transform(), false);
    place->transform()->SetPosition(kMenuPlace);
    AddIdleFight(view->transform());
}

// ---- the home view ----

// A drag surface over a display: pressing it starts turning, releasing stops.
GameObject* DragArea(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, std::function<void()> down,
                     std::function<void()> up) {
    GameObject* area = Widget(name, parent, {0.5f, 0.5f}, pos, size);
    Pic(area, style::ShadeSprite(), Color::clear(), true);
    EventTrigger* trigger = area->AddComponent<EventTrigger>();
    trigger->AddListener(EventTriggerType::PointerDown, [down](PointerEventData&) { down(); });
    trigger->AddListener(EventTriggerType::PointerUp, [up](PointerEventData&) { up(); });
    return area;
}

// The chapter picture of the furthest stage, the previous, current and next stage numbers on its
// path, and the stage-map button.
void BuildStageCard(Transform* home, BeginUI& menu) {
    GameObject* card = Widget("stageCard", home, {0.5f, 0}, {0, 640}, {940, 390});
    Pic(card, style::PanelSprite());
    menu.mapImage = Pic(Widget("mapImage", card->transform(), {0.5f, 0.5f}, {0, 12}, {900, 346}), nullptr);
    menu.spriteAtlas = kStageAtlas;
    // The path between the numbers.
    for (int i = 0; i < 7; ++i)
        Pic(Widget("step" + std::to_string(i), card->transform(), {0.5f, 0}, {-255.0f + 85.0f * static_cast<float>(i), 78}, {26, 26}),
            style::CircleSprite(Palette::Paper.WithAlpha(0.85f), Palette::Ink));
    struct Number {
        float x, size;
        Color face;
        Color text;
    };
    const Number numbers[3] = {{-300, 110, Palette::Grey, Palette::TextDark},
                               {0, 150, Palette::Gold, Palette::TextDark},
                               {300, 110, Palette::PanelLight, Palette::TextMuted}};
    for (int k = 0; k < 3; ++k) {
        const Number& n = numbers[k];
        GameObject* bubble = Widget("lvText" + std::to_string(k), card->transform(), {0.5f, 0}, {n.x, 80}, {n.size, n.size});
        Pic(bubble, style::CircleSprite(n.face, Palette::Ink));
        Text* t = Label("text", bubble->transform(), {0.5f, 0.5f}, {0, 2}, {n.size - 20, n.size - 30}, "", k == 1 ? 70 : 50, n.text, false);
        t->GetComponent<Outline>()->effectColor = Color::clear();
        menu.lvText.push_back(t);
    }
    IconAt("lock", card->transform(), {0.5f, 0}, {345, 125}, 52, Icon::Lock);
    Button* map = MakeButton("StagePanelClick", card->transform(), {1, 1}, {-40, -30}, {150, 150}, ButtonStyle::Secondary, "",
                             Call(menu, &BeginUI::StagePanelClick), true);
    IconAt("icon", map->transform(), {0.5f, 0.55f}, {0, 0}, 96, Icon::Map);
}

// The bonus on the home view: the label while it is off, the countdown while it runs; pressing
// it opens the offer.
void BuildDoubleAttackWidget(Transform* home, BeginUI& menu) {
    Button* widget = MakeButton("DoublePanelOPen", home, {1, 1}, {-190, -300}, {340, 150}, ButtonStyle::Special, "",
                                Call(menu, &BeginUI::DoublePanelOPen));
    GameObject* badge = Widget("badge", widget->transform(), {0, 0.5f}, {62, 4}, {100, 100});
    Pic(badge, style::IconSprite(Icon::Power));
    Label("x2", badge->transform(), {1, 0}, {-6, 16}, {80, 56}, "x2", 44, Palette::TextGold, false);
    GameObject* off = Widget("doubleTextShow0", widget->transform(), {0.5f, 0.5f}, {55, 4}, {220, 110});
    Label("label", off->transform(), {0.5f, 0.5f}, {0, 0}, {220, 60}, "双倍攻击力", 40);
    GameObject* on = Widget("doubleTextShow1", widget->transform(), {0.5f, 0.5f}, {55, 4}, {220, 110});
    Text* time = Label("time", on->transform(), {0.5f, 0.5f}, {0, 0}, {220, 70}, "00:00:00", 46, Palette::TextGold, false);
    on->SetActive(false);
    menu.doubleTextShow = {off, on};
    menu.doubleAttackTimeText = {time};
    menu.doubleAttackAnim = widget->gameObject()->AddComponent<Animator>(PulseController());
    widget->gameObject()->AddComponent<MovePulse>()->anim = menu.doubleAttackAnim;
}

void BuildHome(Transform* canvas, BeginUI& menu) {
    GameObject* home = Stretched("home", canvas);
    Transform* h = home->transform();
    Ref<BeginUI> self(&menu);
    DragArea("heroRound", h, {-120, 170}, {560, 760}, Call(menu, &BeginUI::HeroRoundButtonDown), Call(menu, &BeginUI::HeroButtonUp));
    DragArea("gunRound", h, {330, 170}, {300, 460}, [] { cmessage_center::Post(msg::kWeaponRotateDown); },
             [] { cmessage_center::Post(msg::kWeaponRotateUp); });
    Button* settings = MakeButton("SetPanelClick", h, {0, 1}, {95, -265}, {130, 130}, ButtonStyle::Neutral, "",
                                  Call(menu, &BeginUI::SetPanelClick), true);
    IconAt("icon", settings->transform(), {0.5f, 0.55f}, {0, 0}, 84, Icon::Gear);
    BuildDoubleAttackWidget(h, menu);
    BuildStageCard(h, menu);
    Button* start = MakeButton("BeginButtonClick", h, {0.5f, 0}, {0, 335}, {660, 190}, ButtonStyle::Primary, "开始战斗",
                               Call(menu, &BeginUI::BeginButtonClick));
    if (Transform* caption = start->transform()->Find("caption"))
        if (Text* t = caption->gameObject()->GetComponent<Text>()) t->fontSize = t->resizeTextMaxSize = 80;
}

// ---- the tabs ----

void BuildTabs(Transform* canvas, BeginUI& menu) {
    GameObject* bar = GameObject::CreateUI("tabBar", canvas);
    RectTransform* r = RectOf(bar);
    r->SetAnchors({0, 0}, {1, 0});
    r->SetPivot({0.5f, 0});
    r->SetSizeDelta({0, kTabBarHeight});
    r->SetAnchoredPosition({0, 0});
    Pic(bar, style::TopBarSprite(), Palette::Night);
    HorizontalLayoutGroup* row = bar->AddComponent<HorizontalLayoutGroup>();
    row->childAlignment = TextAnchor::LowerCenter;

    struct Tab {
        const char* name;
        Icon icon;
        const char* caption;
        void (BeginUI::*operation)();
    };
    const Tab tabs[5] = {{"SkillButtonClick", Icon::Energy, "技能", &BeginUI::SkillButtonClick},
                         {"UpLvButtonClick", Icon::Hero, "英雄", &BeginUI::UpLvButtonClick},
                         {"FightButtonClick", Icon::Flag, "战斗", &BeginUI::FightButtonClick},
                         {"EquipPanelClick", Icon::Bullet, "武器", &BeginUI::EquipPanelClick},
                         {"HangUpPanelClick", Icon::Idle, "挂机", &BeginUI::HangUpPanelClick}};
    menu.buttonSprite = {style::TabSprite(false), style::TabSprite(true)};
    for (int i = 0; i < 5; ++i) {
        const bool chosen = i == BeginUI::kHomeTab;
        GameObject* tab = Widget(tabs[i].name, bar->transform(), {0, 0}, {0, 0},
                                 {chosen ? BeginUI::kTabWideWidth : BeginUI::kTabWidth, kTabBarHeight - 14});
        Image* face = Pic(tab, menu.buttonSprite[chosen ? 1 : 0], Color::white(), true);
        Button* button = tab->AddComponent<Button>();
        button->targetGraphic = face;
        button->onClick.AddListener(Call(menu, tabs[i].operation));
        GameObject* icon = Widget("icon", tab->transform(), {0.5f, 0.5f}, {0, 18}, {112, 112});
        Pic(icon, style::IconSprite(tabs[i].icon));
        Text* caption = Label("caption", tab->transform(), {0.5f, 0}, {0, 34}, {280, 56}, tabs[i].caption, 44, Palette::TextDark);
        caption->GetComponent<Outline>()->effectColor = Palette::White.WithAlpha(0.6f);
        Animator* anim = tab->AddComponent<Animator>(TabController());
        TabLook* look = tab->AddComponent<TabLook>();
        look->anim = anim;
        look->icon = icon->transform();
        look->caption = caption->gameObject();
        menu.clickButtons.emplace_back(button);
        menu.clickButtonAnim.emplace_back(anim);
    }
    Transform* weapons = bar->transform()->GetChild(BeginUI::kWeaponsTab);
    Transform* idle = bar->transform()->GetChild(BeginUI::kIdleTab);
    GameObject* weaponLock = Widget("lock", weapons, {0.5f, 0.5f}, {0, 10}, {120, 120});
    Pic(weaponLock, style::IconSprite(Icon::Lock));
    GameObject* idleLock = Widget("lock", idle, {0.5f, 0.5f}, {0, 10}, {120, 120});
    Pic(idleLock, style::IconSprite(Icon::Lock));
    menu.buttonLock = {weaponLock, idleLock};
    GameObject* dot = Widget("redPoint", idle, {1, 1}, {-34, -30}, {50, 50});
    Pic(dot, style::BadgeSprite());
    dot->SetActive(false);
    menu.hangUpRedPoint = dot;
}

// ---- the lessons ----

// Where tab `i` sits while the home tab is the wide one (canvas units from the bottom-left).
Vector2 TabCentre(int i) {
    float x = 0.0f;
    for (int k = 0; k < i; ++k) x += k == BeginUI::kHomeTab ? BeginUI::kTabWideWidth : BeginUI::kTabWidth;
    const float w = i == BeginUI::kHomeTab ? BeginUI::kTabWideWidth : BeginUI::kTabWidth;
    return {x + w * 0.5f, (kTabBarHeight - 14) * 0.5f};
}

// A lesson: the screen dimmed around the button it teaches, the hand on it, and the lesson's
// button over the tab (it appears half a second later).
GameObject* Lesson(Transform* canvas, const std::string& name, const std::string& button, int tab, std::function<void()> onClick,
                   RectTransform** placed = nullptr) {
    GameObject* lesson = Shade(name, canvas);
    lesson->GetComponent<Image>()->color = Palette::Shade.WithAlpha(0.35f);
    const Vector2 at = TabCentre(tab);
    GameObject* target = Widget(button, lesson->transform(), {0, 0}, at, {BeginUI::kTabWidth, kTabBarHeight - 14});
    Image* ring = Pic(target, style::RoundRectSprite(Palette::Gold.WithAlpha(0.25f), 0.2f, Palette::Gold), Color::white(), true);
    Button* b = target->AddComponent<Button>();
    b->targetGraphic = ring;
    b->onClick.AddListener(std::move(onClick));
    LessonButton(target);
    LessonHand(lesson->transform(), at + Vector2(60, 200), {-0.3f, -1}, 0);
    if (placed) *placed = RectOf(target);
    lesson->SetActive(false);
    return lesson;
}

// A hand alone, pointing at something the player presses himself.
GameObject* Pointer(Transform* canvas, const std::string& name, Vector2 at, Vector2 towards) {
    GameObject* pointer = Stretched(name, canvas);
    LessonHand(pointer->transform(), at, towards, 170);
    pointer->SetActive(false);
    return pointer;
}

void BuildLessons(Transform* canvas, BeginUI& menu) {
    // The mask keeps the tabs and the top bar shut while a lesson's panel is being done.
    GameObject* mask = Stretched("teacherMask", canvas);
    for (auto [name, anchor, height] : {std::tuple{"tabs", Vector2{0.5f, 0}, kTabBarHeight}, std::tuple{"top", Vector2{0.5f, 1}, kTopBarHeight}}) {
        GameObject* block = Widget(name, mask->transform(), anchor, {0, (anchor.y > 0 ? -1.0f : 1.0f) * height * 0.5f}, {1080, height});
        Pic(block, style::ShadeSprite(), Palette::Shade.WithAlpha(0.3f), true);
    }
    mask->SetActive(false);
    menu.teacherMask = mask;

    menu.teacherPanelSeven = Lesson(canvas, "teacherPanelSeven", "TeacherSevenButtonClick", BeginUI::kSkillsTab,
                                    Call(menu, &BeginUI::TeacherSevenButtonClick));
    menu.teacherPanelSix = Lesson(canvas, "teacherPanelSix", "TeacherSixButtonClick", BeginUI::kHeroesTab,
                                  Call(menu, &BeginUI::TeacherSixButtonClick));
    menu.teacherPanelNines = {Lesson(canvas, "teacherPanelNines0", "TeacherNineButtonClick", BeginUI::kIdleTab,
                                     Call(menu, &BeginUI::TeacherNineButtonClick))};
    RectTransform* ten = nullptr;
    menu.teacherPanelTens = Lesson(canvas, "teacherPanelTens", "TeachertenButtonClick", BeginUI::kWeaponsTab,
                                   Call(menu, &BeginUI::TeachertenButtonClick), &ten);
    menu.teacherTenButton = ten;
    // Lesson 7: back to the home tab, then on to the stage map on the chapter card.
    menu.teacherPanelEights = {Pointer(canvas, "teacherPanelEights0", TabCentre(BeginUI::kHomeTab) + Vector2(0, 210), {0, -1}),
                               Pointer(canvas, "teacherPanelEights1", {1080 - 120, 640 + 195 + 150}, {0.2f, -1})};
}

// ---- the developer field ----

void BuildDeveloperField(Transform* canvas, BeginUI& menu) {
    GameObject* dev = Widget("developer", canvas, {0, 0}, {250, 300}, {460, 90});
    GameObject* box = Widget("inputField", dev->transform(), {0, 0.5f}, {130, 0}, {260, 90});
    Pic(box, style::RoundRectSprite(Palette::Paper, 0.2f, Palette::Ink), Color::white(), true);
    InputField* field = box->AddComponent<InputField>();
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 3;
    field->textComponent = Label("text", box->transform(), {0.5f, 0.5f}, {0, 0}, {230, 70}, "", 44, Palette::TextDark, false);
    field->placeholder = Label("placeholder", box->transform(), {0.5f, 0.5f}, {0, 0}, {230, 70}, "hero Lv", 36, Palette::GreyDeep, false);
    menu.inputField = field;
    MakeButton("ChangeHeroLv", dev->transform(), {1, 0.5f}, {-90, 0}, {170, 90}, ButtonStyle::Danger, "确定", Call(menu, &BeginUI::ChangeHeroLv));
    dev->SetActive(g_developerField);
}

void BuildMenu() {
    GameObject* canvas = MakeScreenCanvas("Canvas");
    Transform* c = canvas->transform();
    // The menu's own object comes first (it loads the record before any text is shown); it is
    // moved on top at the end, as the parent of notices and of the panels that open over all.
    GameObject* node = Stretched("BeginUI", c);
    BeginUI& menu = *node->AddComponent<BeginUI>();
    BuildWorld(menu);

    BuildHome(c, menu);
    // The tab panels open here, between the top bar and the tabs.
    GameObject* container = GameObject::CreateUI("beginUIParent", c);
    RectTransform* box = RectOf(container);
    box->Stretch();
    box->SetSizeDelta({0, -(kTabBarHeight + kTopBarHeight)});
    box->SetAnchoredPosition({0, (kTabBarHeight - kTopBarHeight) * 0.5f});
    container->SetActive(false);
    menu.uiParent = container->transform();

    HeadInfor* bar = MakeTopBar(c);
    AddCoinFly(GameObject::Create("CoinFly"), *bar);
    BuildTabs(c, menu);
    BuildLessons(c, menu);
    BuildDoubleAttackPanel(c, menu);
    BuildSetPanel(c, menu);
    BuildDeveloperField(c, menu);
    node->transform()->SetAsLastSibling();
    AddPortraitRenderer();   // the board's and the idle squad's live portraits
    AddFrameworkObjects();
}

}  // namespace

void ShowDeveloperField(bool on) { g_developerField = on; }
bool DeveloperFieldShown() { return g_developerField; }

void RegisterMenu() {
    RegisterMenuArt();
    RegisterStageMap();
    SceneManager::Register(std::string(flow::kMenuScene), -1, [](Scene&) { BuildMenu(); });
}

}  // namespace rh::content
