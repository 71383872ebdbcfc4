#include "content/battle/Presentation.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/battle/Parts.h"
#include "content/core/CoreContent.h"
#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "content/ui/Widgets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/render/Visual.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/AllEffect.h"
#include "game/battle/BoxCoinFly.h"
#include "game/battle/CoinFly.h"
#include "game/battle/FightCamera.h"
#include "game/battle/HeadInfor.h"
#include "game/battle/RedGunShow.h"
#include "game/battle/ScreenShake.h"
#include "game/battle/WarnShow.h"
#include "game/core/StrUtil.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

// ---- interface pieces ----

// The texts of the head-up displays and the top bar lie on busy pictures: a thicker ink edge
// keeps them readable.
Text* InkedLabel(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, const std::string& text,
                 int fontSize, Color color, bool translate) {
    // Relies on Label having put an Outline on the text, since the next line uses that component
    // without a check.
    Text* t = Label(name, parent, anchor, pos, size, text, fontSize, color, translate);
    t->GetComponent<Outline>()->effectDistance = {3, -3};
    return t;
}

// ---- the overheat gauge's arc ----
// The gauge is a radial fill from the bottom, clockwise, over a picture that only has paint on
// its upper arc: fill 0.33 (gauge 0) reaches the arc's left end, fill 0.65 (gauge 100) its right
// end, so the arc fills left to right over the hero's head as the gun heats.

// Angle in degrees (counter-clockwise from +x) reached by a bottom-origin clockwise fill.
float FillAngle(float fill) { return -90.0f - fill * 360.0f; }

// The band between radii `inner` and `outer` (shares of the picture, centred) from fill `from`
// to fill `to`, as one polygon.
SpriteLayer ArcBand(float from, float to, float inner, float outer, Color color) {
    // The step count follows the arc's length, with at most 1/160 of a turn (2.25 degrees) per
    // step and never fewer than 4 steps. The whole gauge, fill 0.33 to 0.65, gives 0.32 * 160 =
    // 51.2, so 52 steps and 53 points on each edge.
    SpriteLayer l;
    l.shape = SpriteShape::Polygon;
    l.fill = color;
    const int steps = std::max(4, static_cast<int>(std::ceil((to - from) * 160.0f)));
    // Picture coordinates run from 0 to 1 with the centre at 0.5, so radius 0.5 touches the
    // picture's edge. Fill 0.33 is -208.8 degrees; at radius 0.5 that lands near (0.06, 0.74), on
    // the upper left.
    auto at = [](float angle, float r) {
        const float rad = angle * Mathf::Deg2Rad;
        return Vector2(0.5f + r * std::cos(rad), 0.5f + r * std::sin(rad));
    };
    for (int i = 0; i <= steps; ++i)
        l.points.push_back(at(FillAngle(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)), outer));
    // The inner edge is walked backwards so that the two edges form one closed outline. Walked
    // forwards, the polygon would cross itself.
    for (int i = steps; i >= 0; --i)
        l.points.push_back(at(FillAngle(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)), inner));
    return l;
}

// Both ends come from RedGunShow's own constants. If the gauge's range changes there, the painted
// arc follows; numbers written here would drift away from the fill.
constexpr float kArcFrom = RedGunShow::kFillEmpty;                          // gauge 0
constexpr float kArcTo = RedGunShow::kFillEmpty + RedGunShow::kFillSpan;    // gauge 100
// The colour bands use the same mapping as the live gauge, so a colour starts exactly where the
// fill stands at that heat.
float ArcAt(float gauge) { return RedGunShow::FillFor(gauge); }

// Notches across the band where it turns hot (70) and burning (90), so that the bands are told
// apart by more than their colours.
std::vector<SpriteLayer> BandNotches(Color color) {
    constexpr float kHalf = 0.004f;   // half a notch's width, in fill
    return {ArcBand(ArcAt(70) - kHalf, ArcAt(70) + kHalf, 0.4f, 0.495f, color), ArcBand(ArcAt(90) - kHalf, ArcAt(90) + kHalf, 0.4f, 0.495f, color)};
}

SpriteRef GaugeTrackSprite() {
    static const SpriteRef sprite = [] {
        auto s = std::make_shared<Sprite>();
        s->name = "presentation/gauge/track";
        s->size = {400, 400};
        s->layers = {ArcBand(kArcFrom - 0.006f, kArcTo + 0.006f, 0.395f, 0.5f, Palette::Ink),
                     ArcBand(kArcFrom, kArcTo, 0.41f, 0.485f, Color(Palette::Night.r, Palette::Night.g, Palette::Night.b, 0.85f))};
        for (SpriteLayer& notch : BandNotches(Palette::Grey)) s->layers.push_back(std::move(notch));
        return s;
    }();
    return sprite;
}

// Warm, hot, burning: the bands at which the battle heats the gun more slowly (70 and 90), each
// darker than the one before, with ink notches between them.
SpriteRef GaugeFillSprite() {
    static const SpriteRef sprite = [] {
        auto s = std::make_shared<Sprite>();
        s->name = "presentation/gauge/fill";
        s->size = {400, 400};
        s->layers = {ArcBand(kArcFrom, ArcAt(70), 0.41f, 0.485f, Palette::Sun),
                     ArcBand(ArcAt(70), ArcAt(90), 0.41f, 0.485f, Palette::Ember),
                     ArcBand(ArcAt(90), kArcTo, 0.41f, 0.485f, Palette::Crimson),
                     ArcBand(kArcFrom, kArcTo, 0.455f, 0.475f, Color(1, 1, 1, 0.35f))};   // a highlight along the top
        for (SpriteLayer& notch : BandNotches(Palette::Ink)) s->layers.push_back(std::move(notch));
        return s;
    }();
    return sprite;
}

SpriteRef GaugeGlowSprite() {
    static const SpriteRef sprite = [] {
        auto s = std::make_shared<Sprite>();
        s->name = "presentation/gauge/glow";
        s->size = {400, 400};
        // The band is wider than the track on both sides, and its outer radius of 0.53 reaches
        // 0.03 beyond the picture's edge, 7.5 units at gauge size. It is translucent so that the
        // gauge still shows through.
        s->layers = {ArcBand(kArcFrom - 0.01f, kArcTo + 0.01f, 0.37f, 0.53f, Color(Palette::Red.r, Palette::Red.g, Palette::Red.b, 0.45f))};
        return s;
    }();
    return sprite;
}

// ---- templates ----

constexpr float kGaugeSize = 250.0f;            // canvas units across the arc's circle
constexpr Vector2 kGaugeCentre{0.0f, 24.0f};    // from the screen centre: the hero's middle

Prefab RedGunShowTemplate() {
    return Prefab{"redGunShow", [](Transform* parent) {
                      // A screen canvas of its own under the shared effect parent, drawn under the
                      // battle's interface (panels cover it).
                      GameObject* root = GameObject::CreateUI("redGunShow", parent);
                      root->AddComponent<Canvas>()->sortingOrder = -1;
                      RedGunShow* show = root->AddComponent<RedGunShow>();
                      const OverheatGauge gauge = BuildOverheatGauge(root->transform());
                      show->redGunShow = gauge.bar;
                      show->redGunSlider = gauge.fill;
                      show->warnFather = gauge.warn;
                      return root;
                  }};
}

Prefab HeadShowTemplate() {
    return Prefab{"headShow", [](Transform* parent) {
                      GameObject* root = GameObject::Create("headShow", parent);
                      // WarnShow lives on the root and gets the sign as a separate child, so
                      // hiding the sign does not switch off the component.
                      WarnShow* warn = root->AddComponent<WarnShow>();
                      // Turned like the camera, the sign's local up is the screen's up: it floats
                      // above the hero's helmet whatever the camera's tilt.
                      GameObject* sign = GameObject::Create("warnSign", root->transform());
                      sign->transform()->SetLocalPosition({0, 3.4f, 0});
                      Visual* icon = sign->AddComponent<Visual>();
                      icon->shape = VisualShape::Billboard;
                      icon->sprite = style::IconSprite(Icon::Warning);
                      icon->size = {1.5f, 1.5f, 1.5f};
                      icon->sortingOrder = 40;
                      sign->SetActive(false);
                      warn->show = sign;
                      return root;
                  }};
}

std::shared_ptr<const AnimatorController> BoxController() {
    // One controller serves all the boxes. Its states give names and lengths only; the movement
    // itself has to come from elsewhere, as the animator carries no curves.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("boxCoinFly");
        c->AddState("idle", 1.0f, true).AddState("move", 0.5f, true);
        return c;
    }();
    return controller;
}

Prefab BoxCoinFlyTemplate() {
    return Prefab{"boxCoinFly", [](Transform* parent) {
                      GameObject* root = GameObject::Create("boxCoinFly", parent);
                      Visual* box = root->AddComponent<Visual>();
                      box->shape = VisualShape::Box;
                      box->size = {1.1f, 0.8f, 0.8f};
                      // Half the height, so the box stands on its origin and reaches from 0 to
                      // 0.8.
                      box->offset = {0, 0.4f, 0};
                      box->color = Palette::Gold;
                      box->outline = Palette::GoldDeep;
                      box->castShadow = true;
                      GameObject* lid = GameObject::Create("lid", root->transform());
                      Visual* band = lid->AddComponent<Visual>();
                      band->shape = VisualShape::Box;
                      // The band is 0.06 wider and deeper than the box, so it stands out by 0.03
                      // on each side instead of sharing its faces. Centred at 0.62, it runs from
                      // 0.53 to 0.71, just under the top.
                      band->size = {1.16f, 0.18f, 0.86f};
                      band->offset = {0, 0.62f, 0};
                      band->color = Palette::OrangeDeep;
                      BoxCoinFly* fly = root->AddComponent<BoxCoinFly>();
                      fly->coinFlyAnim = root->AddComponent<Animator>(BoxController());
                      return root;
                  }};
}

// The box's burst at the chest (the skill bar's orbs burst the same way).
Prefab EnergyBurstTemplate() {
    return Prefab{"energy_baozha", [](Transform* parent) {
                      GameObject* root = GameObject::Create("energy_baozha", parent);
                      // The particles live 0.5 s and fly about 2.5 units. The object goes back
                      // after 0.8 s, so the burst has ended by then; keep the second time longer
                      // than the first or sparks would be cut off.
                      ReturnsItself(root, Sparks(root, Palette::Gold, 16, 0.5f, 5.0f, 0.5f), 0.8f);
                      return root;
                  }};
}

// ---- reward bursts ----

Prefab BurstContainer() {
    // An empty holder that draws nothing itself; AddCoinFly hands it to CoinFly as the parent
    // object of its bursts.
    return Prefab{"coinFlyParent", [](Transform* parent) {
                      GameObject* go = GameObject::CreateUI("coinFlyParent", parent);
                      RectOf(go)->SetSizeDelta({10, 10});
                      return go;
                  }};
}

Prefab FlyIcon(const std::string& name, SpriteRef sprite) {
    // Name and sprite are captured by value, because the build function runs after this call has
    // returned.
    return Prefab{name, [name, sprite](Transform* parent) {
                      GameObject* go = GameObject::CreateUI(name, parent);
                      RectOf(go)->SetSizeDelta({84, 84});
                      Pic(go, sprite);
                      // Built hidden, so an icon appears only once something activates it.
                      go->SetActive(false);
                      return go;
                  }};
}

// ---- the top bar ----

struct Counter {
    // The two parts of a counter that are needed after it is built: HeadInfor receives the text,
    // and the icon also serves as a landing place for reward icons.
    Text* text;
    Image* icon;
};

Counter MakeCounter(Transform* bar, const std::string& name, const std::string& textName, float x, SpriteRef icon, Color textColor) {
    GameObject* pill = Widget(name, bar, {0, 0.5f}, {x, 0}, {280, 92});
    Pic(pill, style::CounterSprite());
    Image* img = Pic(Widget("icon", pill->transform(), {0, 0.5f}, {20, 0}, {100, 100}), std::move(icon));
    // The number fills the pill right of the icon, and keeps its round end's ink and a quarter
    // of its inner height clear at every suffix.
    Text* t = InkedLabel(textName, pill->transform(), {0.5f, 0.5f}, {35, 0}, {210, 92}, "0", 54, textColor, false);
    t->fitShape = TextShape::Capsule;
    t->fitMargin = 16;
    return {t, img};
}

}  // namespace

OverheatGauge BuildOverheatGauge(Transform* parent) {
    GameObject* bar = Widget("bar", parent, {0.5f, 0.5f}, kGaugeCentre, {kGaugeSize, kGaugeSize});
    Pic(bar, GaugeTrackSprite());
    GameObject* fillGo = Widget("fill", bar->transform(), {0.5f, 0.5f}, {0, 0}, {kGaugeSize, kGaugeSize});
    Image* fill = Pic(fillGo, GaugeFillSprite());
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillOrigin = static_cast<int>(Origin360::Bottom);
    fill->fillClockwise = true;
    fill->SetFillAmount(RedGunShow::FillFor(0));

    GameObject* warn = Widget("warn", bar->transform(), {0.5f, 0.5f}, {0, 0}, {kGaugeSize, kGaugeSize});
    Pic(Widget("glow", warn->transform(), {0.5f, 0.5f}, {0, 0}, {kGaugeSize, kGaugeSize}), GaugeGlowSprite());
    Pic(Widget("sign", warn->transform(), {0.5f, 0.5f}, {0, kGaugeSize * 0.5f + 42}, {72, 72}), style::IconSprite(Icon::Warning));
    InkedLabel("text", warn->transform(), {0.5f, 0.5f}, {0, kGaugeSize * 0.5f + 100}, {300, 64}, "过热", 50, Palette::TextBad, true);
    warn->SetActive(false);
    bar->SetActive(false);
    return {bar, fill, warn};
}

GameObject* MakeBattleCamera(const Color& sky, float fieldOfView, Transform* parent) {
    GameObject* cam = GameObject::Create("Main Camera", parent);
    cam->tag = "MainCamera";
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = fieldOfView;
    camera->backgroundColor = sky;
    // Added before the camera is placed, because the two positions used below are this component's
    // own values.
    FightCamera* fight = cam->AddComponent<FightCamera>();
    // It looks at the hero's place from where the fight is watched; the fly-in only moves it.
    cam->transform()->SetPosition(fight->endPos);
    // LookAt works from the current position, so it has to run between the two moves. After the
    // second one the camera would be aimed from the fly-in's start and could arrive with the wrong
    // tilt.
    cam->transform()->LookAt(Vector3::zero());
    cam->transform()->SetPosition(fight->beginPos);

    ScreenShake* shake = cam->AddComponent<ScreenShake>();
    shake->cam = camera;

    // The boss's scene effect: a green gust across the whole view, just in front of the lens.
    GameObject* gust = GameObject::Create(FightCamera::kSceneEffect, cam->transform());
    // At the default 44 degrees the view here is 2 * 14 * tan(22) = 11.3 units tall. Particles at
    // speed 16 cover 6.4 units in 0.4 s, more than the half height of 5.7. Moving the gust further
    // away calls for more speed.
    gust->transform()->SetLocalPosition({0, 0, 14});
    ParticleSystem* ps = gust->AddComponent<ParticleSystem>();
    // Stays quiet when the battle opens; the gust has to be started explicitly.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1.4f;
    ps->burstCount = 70;
    ps->startSize = 3.4f;
    ps->startSpeed = 16.0f;     // the view is about 11 units tall this close: it fills in 0.4 s
    ps->startLifetime = 1.4f;
    ps->startColor = Color(Palette::Green.r, Palette::Green.g, Palette::Green.b, 0.55f);
    return cam;
}

HeadInfor* MakeTopBar(Transform* canvas) {
    GameObject* bar = GameObject::CreateUI(kTopBarName, canvas);
    RectTransform* r = RectOf(bar);
    r->SetAnchors({0, 1}, {1, 1});
    r->SetPivot({0.5f, 1});
    r->SetSizeDelta({0, 170});
    r->SetAnchoredPosition({0, 0});
    Pic(bar, style::TopBarSprite());
    HeadInfor* head = bar->AddComponent<HeadInfor>();

    const Counter fight = MakeCounter(bar->transform(), "fight", "fightNumText", 180, style::IconSprite(Icon::Power), Palette::TextLight);
    // The power figure says what it is: a small caption over its number.
    Label("caption", fight.text->transform()->parent(), {0.5f, 1}, {34, 6}, {190, 40}, "战力", 30, Palette::TextMuted);
    const Counter gold = MakeCounter(bar->transform(), "gold", "goldNumText", 480, style::Coin(), Palette::TextGold);
    const Counter boom = MakeCounter(bar->transform(), "handBoom", "handBoomNumText", 780, style::Grenade(), Palette::TextLight);
    head->fightNumText = fight.text;
    head->goldNumText = gold.text;
    head->handBoomNumText = boom.text;
    head->images = {fight.icon, gold.icon, boom.icon};

    Button* button = MakeButton("shopButton", bar->transform(), {1, 0.5f}, {-90, -4}, {128, 136}, ButtonStyle::Accent, "", {}, true);
    IconAt("icon", button->transform(), {0.5f, 0.55f}, {0, 0}, 84, Icon::Shop);
    Ref<HeadInfor> self(head);
    button->onClick.AddListener([self] {
        if (HeadInfor* h = self) h->ShopOpen();
    });
    return head;
}

CoinFly* AddCoinFly(GameObject* host, const std::vector<Transform*>& destinations) {
    CoinFly* fly = host->AddComponent<CoinFly>();
    fly->parentObj = BurstContainer();
    // The list position is the reward kind and has to match the order of the destinations.
    fly->flyObjList = {FlyIcon("fightIcon", style::IconSprite(Icon::Power)), FlyIcon("coinIcon", style::Coin()),
                       FlyIcon("handBoomIcon", style::Grenade())};
    // Exactly three entries are written whatever the caller passes: a short list is filled up with
    // null and extra entries are ignored. With {nullptr, coin, nullptr} only kind 1 has a target.
    for (size_t kind = 0; kind < 3; ++kind)
        fly->_toPosList.emplace_back(kind < destinations.size() ? destinations[kind] : nullptr);
    fly->count = 8;
    fly->range = 160.0f;
    fly->boomTime = 0.35f;
    fly->flyTime = 0.55f;
    return fly;
}

CoinFly* AddCoinFly(GameObject* host, HeadInfor& topBar) {
    std::vector<Transform*> to;
    // A missing icon still adds a null entry. Skipping it would move the later ones down, so that
    // without a gold icon the coins would fly to the grenade counter.
    for (const Ref<Image>& icon : topBar.images) to.push_back(icon ? icon->transform() : nullptr);
    return AddCoinFly(host, to);
}

void RegisterBattlePresentation() {
    Resources::Register("UI/headShow", HeadShowTemplate());
    Resources::Register("UI/redGunShow", RedGunShowTemplate());
    Resources::Register("little/boxCoinFly", BoxCoinFlyTemplate());
    Resources::Register("Skill/energy_baozha", EnergyBurstTemplate());
}

}  // namespace rh::content
