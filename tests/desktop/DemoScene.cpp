/*
 * Builds a demo picture from code alone: a round field with a hero, walkers, bullets and particle
 * bursts, and over it a canvas of game widgets. BuildDemoScene places things by arithmetic on loop
 * indices, so the same counts give the same layout. Three small components then keep the picture
 * moving from Time, and the builder hands them raw pointers to the visuals and widgets they
 * change. Every image and text goes through AddImage or AddText, whose shared tally decides how
 * much filler is added at the end.
 */
#include "tests/desktop/DemoScene.h"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/render/Visual.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rh::test {
namespace {

using style::Palette;

constexpr float kField = 30.0f;   // radius of the round field, world units

// Walks from the rim to the hero and starts again at the rim.
class Walker : public Component {
public:
    // The angle stays fixed while walking and only the radius shrinks, so the path is a straight
    // line towards the centre. The angle is in radians.
    float angle = 0.0f, radius = kField, speed = 3.0f;
    Visual* body = nullptr;
    void Update() override {
        radius -= speed * Time::deltaTime;
        // Wrapping before the position is set means no frame shows a walker closer than 3 units,
        // even after a long frame that takes the radius below zero. It restarts at 29, one unit
        // inside the edge.
        if (radius < 3.0f) radius = kField - 1.0f;
        transform()->SetPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
        // The yaw works out as 270 degrees minus the angle, which turns the walker back towards
        // the centre. At angle 0 it stands on +X with a yaw of 270.
        transform()->SetEulerAngles({0.0f, 90.0f - angle * Mathf::Rad2Deg + 180.0f, 0.0f});
        // White for the first 0.1 s of every 2 s, like a hit. Adding the angle shifts the phase,
        // so the crowd does not blink in unison.
        if (body) body->flash = std::fmod(Time::time + angle, 2.0f) < 0.1f ? 1.0f : 0.0f;
    }
};

// Flies out from the hero along its direction and starts again.
class Flyer : public Component {
public:
    // Expected to have length 1, so that distance is in world units and the wrap at kField happens
    // at the rim.
    Vector3 direction;
    float distance = 0.0f, speed = 30.0f;
    void Update() override {
        distance += speed * Time::deltaTime;
        if (distance > kField) distance = 1.0f;
        // The height of 1.2 is written here each frame and overrides whatever the object was
        // created with.
        transform()->SetPosition(Vector3(0, 1.2f, 0) + direction * distance);
    }
};

// The loading bar fills and the counters tick.
class Ticker : public Component {
public:
    Image* bar = nullptr;
    Text* percent = nullptr;
    std::vector<Text*> numbers;
    void Update() override {
        // One sweep takes 4 s. The floor of 0.42 holds the bar for the first 1.68 s, then it
        // climbs to the end and drops back to 0.42.
        float share = std::fmod(Time::time * 0.25f, 1.0f);
        if (bar) bar->SetFillAmount(std::max(share, 0.42f));
        // Uses the same floor as the bar, so number and fill agree. The cast drops the fraction: a
        // share of 0.509 reads 50%.
        if (percent) percent->text = fmt::format("{}%", static_cast<int>(std::max(share, 0.42f) * 100));
        // One floating number changes each frame, as damage numbers do.
        if (!numbers.empty()) {
            // The emptiness check above keeps this modulo from dividing by zero. The texts take
            // turns by frame number, so each one changes once every numbers.size() frames.
            Text* t = numbers[static_cast<size_t>(Time::frameCount) % numbers.size()];
            // The value stays between 100 and 999. Frame 30 gives 1110 % 900 = 210, shown as -310.
            t->text = fmt::format("-{}", 100 + (Time::frameCount * 37) % 900);
        }
    }
};

// The position is local to the parent: the hero's centre is at height 1.0, so a head at 1.5 ends
// up at 2.5 in the world.
GameObject* Shape(const std::string& name, Transform* parent, VisualShape shape, Vector3 at, Vector3 size, Color color,
                  Color outline = Color::clear()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* v = go->AddComponent<Visual>();
    v->shape = shape;
    v->size = size;
    v->color = color;
    v->outline = outline;
    return go;
}

// A rectangle with its bottom-left corner `at` in its parent (canvas units).
GameObject* Box(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // With both anchors on the same corner, the size delta is the size itself and does not depend
    // on the parent's size. The zero pivot makes the anchored position refer to the bottom-left
    // corner.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return go;
}

// Running tally of the widgets made so far. Bare boxes, buttons and outlines are not counted, and
// a widget added without the two helpers below would throw off the filler loops.
struct Counter {
    int images = 0, texts = 0;
};

Image* AddImage(GameObject* go, SpriteRef sprite, Counter& n, Color color = Color::white()) {
    auto* img = go->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    ++n.images;
    return img;
}

Text* AddText(GameObject* go, std::string text, int size, TextAnchor align, Counter& n, Color color = Palette::TextLight,
              bool outline = true) {
    auto* t = go->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    t->fontStyle = FontStyle::Bold;
    if (outline) {
        auto* o = go->AddComponent<Outline>();
        o->effectColor = Palette::Ink;
        o->effectDistance = {3, -3};
    }
    ++n.texts;
    return t;
}

}  // namespace

DemoScene BuildDemoScene(const DemoCounts& counts) {
    DemoScene demo;

    // ---- the world ----
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    // The view is from 51 up and 45 behind the point it looks at, a downward tilt of about 49
    // degrees.
    camObject->transform()->SetPosition({0, 51, -49});
    camObject->transform()->LookAt(Vector3{0, 0, -4});
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = 48.0f;
    cam->backgroundColor = Palette::Sky;

    GameObject* world = GameObject::Create("World");
    // Sizes are full widths, hence twice the radius.
    Shape("field", world->transform(), VisualShape::Disc, {0, 0, 0}, {kField * 2, 0, kField * 2}, Palette::Ground);
    for (int i = 0; i < 6; ++i) {
        // Distances cycle through 8, 14 and 20 units, so patch 4 lies at 14 units and 4.4 radians.
        float a = static_cast<float>(i) * 1.1f, r = 8.0f + static_cast<float>(i % 3) * 6.0f;
        Shape("patch", world->transform(), VisualShape::Disc, {r * std::cos(a), 0, r * std::sin(a)}, {7, 0, 5}, Palette::GroundDeep);
    }
    GameObject* rim = Shape("rim", world->transform(), VisualShape::Ring, {0, 0, 0}, {kField * 2, 0, kField * 2}, Palette::GroundDeep);
    rim->GetComponent<Visual>()->thickness = 1.2f;

    GameObject* hero = Shape("hero", world->transform(), VisualShape::Capsule, {0, 1.0f, 0}, {1.2f, 2.2f, 1.2f}, Palette::Hero, Palette::Ink);
    hero->GetComponent<Visual>()->castShadow = true;
    Shape("head", hero->transform(), VisualShape::Ball, {0, 1.5f, 0}, {0.95f, 0.95f, 0.95f}, Palette::Skin, Palette::Ink);
    Shape("gun", hero->transform(), VisualShape::Box, {0.6f, 0.3f, 0.6f}, {0.3f, 0.3f, 1.4f}, Palette::Metal, Palette::Ink);

    GameObject* enemies = GameObject::Create("EnemyParent");
    for (int i = 0; i < counts.enemies; ++i) {
        // The walker sits on an empty parent at ground level. Body and head are children, so they
        // keep their heights when Update rewrites the parent's position.
        GameObject* e = GameObject::Create("enemy", enemies->transform());
        auto* w = e->AddComponent<Walker>();
        w->angle = static_cast<float>(i) * 2.399963f;   // golden angle: evenly spread
        // Starts between 6 and 29 units out, clear of the wrap at 3. Walker 4 gets 29.24 mod 23 =
        // 6.24, so 12.24. This shows only after the first Update; until then the walkers all stand
        // at the origin.
        w->radius = 6.0f + std::fmod(static_cast<float>(i) * 7.31f, kField - 7.0f);
        w->speed = 2.0f + static_cast<float>(i % 5) * 0.4f;
        GameObject* body = Shape("body", e->transform(), VisualShape::Capsule, {0, 1.0f, 0}, {1.1f, 2.0f, 1.1f},
                                 i % 7 == 0 ? Palette::ZombieCloth : Palette::Zombie, Palette::Ink);
        w->body = body->GetComponent<Visual>();
        w->body->castShadow = true;
        Shape("head", e->transform(), VisualShape::Ball, {0, 2.25f, 0}, {0.85f, 0.85f, 0.85f}, Palette::Zombie, Palette::Ink);
    }

    GameObject* bullets = GameObject::Create("BulletParent");
    for (int i = 0; i < counts.bullets; ++i) {
        GameObject* b = Shape("bullet", bullets->transform(), VisualShape::Ball, {0, 1.2f, 0}, {0.45f, 0.45f, 0.45f}, Palette::Bullet);
        auto* f = b->AddComponent<Flyer>();
        // Each bullet is turned about 222 degrees from the one before, which spreads any number of
        // them around the circle without a regular pattern.
        float a = static_cast<float>(i) * 0.61803f * Mathf::PI * 2.0f;
        f->direction = {std::cos(a), 0, std::sin(a)};
        // Staggers the flights so the bullets are not all at the same distance. Bullet 9 starts at
        // 33.3 mod 30 = 3.3.
        f->distance = std::fmod(static_cast<float>(i) * 3.7f, kField);
    }

    GameObject* effects = GameObject::Create("EffectParent");
    for (int i = 0; i < counts.effects; ++i) {
        GameObject* fx = GameObject::Create("effect", effects->transform());
        float a = static_cast<float>(i) * 2.1f, r = 5.0f + std::fmod(static_cast<float>(i) * 4.3f, 20.0f);
        fx->transform()->SetPosition({r * std::cos(a), 1.0f, r * std::sin(a)});
        auto* ps = fx->AddComponent<ParticleSystem>();
        // Durations run from 0.6 to 0.9 s, never shorter than the particle lifetime of 0.6 s set
        // below.
        ps->duration = 0.6f + 0.1f * static_cast<float>(i % 4);
        ps->burstCount = 16;
        ps->startLifetime = 0.6f;
        ps->startSpeed = 5.0f;
        ps->startSize = 0.9f;
        ps->startColor = i % 2 ? Palette::Flame : Palette::Lightning;
    }

    // ---- the interface ----
    Counter n;
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    demo.canvas = canvasObject;
    Transform* c = canvasObject->transform();
    auto* ticker = canvasObject->AddComponent<Ticker>();

    // Top bar: gold and the power figure.
    GameObject* top = Box("topBar", c, {0, 1760}, {1080, 160});
    AddImage(top, style::TopBarSprite(), n);
    AddImage(Box("goldBack", top->transform(), {40, 40}, {320, 84}), style::CounterSprite(), n);
    AddImage(Box("coin", top->transform(), {24, 26}, {110, 110}), style::Coin(), n);
    AddText(Box("gold", top->transform(), {140, 40}, {210, 84}), "12.5万", 56, TextAnchor::MiddleLeft, n, Palette::TextGold);
    AddImage(Box("powerBack", top->transform(), {420, 40}, {320, 84}), style::CounterSprite(), n);
    AddImage(Box("power", top->transform(), {404, 26}, {110, 110}), style::IconSprite(style::Icon::Power), n);
    AddText(Box("fight", top->transform(), {524, 40}, {210, 84}), "8,800", 56, TextAnchor::MiddleLeft, n);
    GameObject* settings = Box("settings", top->transform(), {930, 26}, {120, 128});
    auto* settingsImage = AddImage(settings, nullptr, n);
    style::StyleButton(*settings->AddComponent<Button>(), *settingsImage, style::ButtonStyle::Neutral, true);
    AddImage(Box("gear", settings->transform(), {20, 30}, {80, 80}), style::IconSprite(style::Icon::Gear), n);

    // The loading bar with its title.
    GameObject* title = Box("title", c, {90, 1440}, {900, 120});
    demo.title = title;
    AddText(title, "僵尸来袭！守住圆环", 84, TextAnchor::MiddleCenter, n);
    AddText(Box("subtitle", c, {90, 1370}, {900, 70}), "Zombies are coming - hold the ring", 44, TextAnchor::MiddleCenter, n,
            Palette::TextMuted, false);
    GameObject* track = Box("loadingTrack", c, {140, 1260}, {800, 64});
    AddImage(track, style::BarTrackSprite(), n);
    GameObject* fill = Box("fill", track->transform(), {0, 0}, {800, 64});
    Image* barImage = AddImage(fill, style::BarFillSprite(Palette::Gold), n);
    barImage->type = ImageType::Filled;
    barImage->fillMethod = FillMethod::Horizontal;
    // Matches the "42%" text below and the ticker's floor, so the bar and its label agree even
    // before the first Update.
    barImage->SetFillAmount(0.42f);
    demo.bar = fill;
    ticker->bar = barImage;
    ticker->percent = AddText(Box("percent", track->transform(), {0, 0}, {800, 64}), "42%", 44, TextAnchor::MiddleCenter, n);

    // A notice card with rich text.
    GameObject* notice = Box("notice", c, {140, 1020}, {800, 220});
    AddImage(notice, style::PaperSprite(), n);
    AddText(Box("noticeText", notice->transform(), {40, 30}, {720, 160}),
            "获得 <color=#D98A16>500</color> 金币\nGot <color=#2E8A38>500</color> gold", 50, TextAnchor::MiddleCenter, n, Palette::TextDark,
            false);

    // The start button.
    GameObject* start = Box("start", c, {290, 820}, {500, 160});
    demo.button = start;
    auto* startImage = AddImage(start, nullptr, n);
    auto* button = start->AddComponent<Button>();
    style::StyleButton(*button, *startImage, style::ButtonStyle::Primary);
    // The click counter lives as long as the button's listener.
    auto clicks = std::make_shared<int>(0);
    // A raw pointer into the shared counter. The local shared_ptr ends with this function and the
    // listener's copy keeps the number alive, so demo.clicks must not be read once the listener is
    // gone.
    demo.clicks = clicks.get();
    button->onClick.AddListener([clicks] { ++*clicks; });
    AddText(Box("label", start->transform(), {0, 24}, {500, 120}), "开始战斗", 64, TextAnchor::MiddleCenter, n);

    // Skill buttons with cooldown clocks, the joystick.
    for (int i = 0; i < 5; ++i) {
        GameObject* skill = Box(fmt::format("skill{}", i + 1), c, {60 + static_cast<float>(i) * 200, 420}, {150, 156});
        AddImage(skill, style::SkillButtonSprite(i, i != 2), n);
        GameObject* cd = Box("cooldown", skill->transform(), {0, 6}, {150, 150});
        Image* clock = AddImage(cd, style::CooldownSprite(), n);
        clock->type = ImageType::Filled;
        clock->fillMethod = FillMethod::Radial360;
        // The five clocks show 0, 0.2, 0.4, 0.6 and 0.8, from empty to nearly full.
        clock->SetFillAmount(0.2f * static_cast<float>(i));
        AddText(Box("key", skill->transform(), {100, 110}, {60, 60}), std::to_string(i + 1), 40, TextAnchor::MiddleCenter, n);
    }
    AddImage(Box("joystick", c, {390, 80}, {300, 300}), style::JoystickBaseSprite(), n);
    // Shares its centre with the base, at (540, 230); moving one means moving the other.
    AddImage(Box("knob", c, {470, 160}, {140, 140}), style::JoystickKnobSprite(), n);

    // Filler: floating numbers and icons up to the asked counts.
    for (int i = 0; n.texts < counts.texts; ++i) {
        Text* t = AddText(Box("number", c, {60 + static_cast<float>(i % 6) * 160, 620 + static_cast<float>(i / 6) * 60}, {150, 56}),
                          "-128", 40, TextAnchor::MiddleCenter, n, i % 3 ? Palette::TextLight : Palette::TextBad);
        ticker->numbers.push_back(t);
    }
    static const style::Icon icons[] = {style::Icon::Gem, style::Icon::Grenade, style::Icon::Star, style::Icon::Heart,
                                        style::Icon::Energy, style::Icon::Gift, style::Icon::Chest, style::Icon::Lock};
    // Must come after the texts, since they count towards the total too. The fixed part has 23
    // images and 12 texts, so with no extra texts a request for 40 widgets adds 5 icons, and one
    // below 35 still leaves 35.
    for (int i = 0; n.images + n.texts < counts.widgets; ++i) {
        // Two rows under the top bar (a benchmark with many widgets stacks them there).
        float x = 20 + static_cast<float>(i % 12) * 88, y = 1660 - static_cast<float>((i / 12) % 2) * 84;
        // There are 24 places, so icon 24 lands exactly on icon 0, with the same picture because
        // 24 is a multiple of 8.
        AddImage(Box("icon", c, {x, y}, {80, 80}), style::IconSprite(icons[i % 8]), n);
    }
    return demo;
}

}  // namespace rh::test
