// The desktop window as a player meets it: what it draws, and clicks and keys that reach widgets
// through SDL's event queue.
#include <cmath>
#include <vector>

#include "app/desktop/Atlas.h"
#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "engine/core/Camera.h"
#include "engine/render/CameraRender.h"
#include "engine/render/KeyBindings.h"
#include "engine/render/Visual.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiQuery.h"
#include "tests/desktop/DemoScene.h"
#include "tests/desktop/DesktopFixture.h"

namespace rh::test {
namespace {

bool Near(const uint8_t* px, const Color& c, int tolerance) {
    Color32 q = Color32::From(c);
    return std::abs(px[0] - q.r) <= tolerance && std::abs(px[1] - q.g) <= tolerance && std::abs(px[2] - q.b) <= tolerance;
}

// Shares of a rectangle's pixels that are near a colour.
float ShareNear(const Capture& shot, SDL_Rect r, const Color& c, int tolerance) {
    int hits = 0, all = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            ++all;
            hits += Near(shot.At(x, y), c, tolerance) ? 1 : 0;
        }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

void PushMouse(Uint32 type, SDL_Point p, Uint32 window) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = p.x;
        e.motion.y = p.y;
    } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
    }
    SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode key, Uint32 window) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

TEST_F(DesktopTest, DrawsTheBarAndChineseTextWhereTheirWidgetsAre) {
    Open();
    DemoScene demo = BuildDemoScene();
    Step(3);
    Capture shot = Shoot("demo-540x960");
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    // The loading bar: gold where it is filled (42 % at least), the dark track beyond. Rows
    // below the fill's gloss and inside its ink edge.
    SDL_Rect bar = WindowRect(demo.bar);
    SDL_Rect filled{bar.x + bar.w / 10, bar.y + bar.h * 11 / 20, bar.w / 4, bar.h / 5};
    SDL_Rect empty{bar.x + bar.w * 8 / 10, bar.y + bar.h * 11 / 20, bar.w / 10, bar.h / 5};
    EXPECT_GT(ShareNear(shot, filled, style::Palette::Gold, 40), 0.5f);
    EXPECT_GT(ShareNear(shot, empty, style::Palette::PanelEdge, 30), 0.5f);

    // The Chinese title: white glyphs with ink outlines inside its rectangle, spread over most
    // of its width (nine characters, centred), and nothing of the kind just above it.
    SDL_Rect title = WindowRect(demo.title);
    EXPECT_GT(ShareNear(shot, title, style::Palette::White, 24), 0.04f);
    EXPECT_GT(ShareNear(shot, title, style::Palette::Ink, 40), 0.04f);
    int left = shot.width, right = 0;
    for (int y = title.y; y < title.y + title.h; ++y)
        for (int x = title.x; x < title.x + title.w; ++x)
            if (Near(shot.At(x, y), style::Palette::White, 24)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(right - left, title.w / 2);
    SDL_Rect above{title.x, title.y - title.h, title.w, title.h / 2};
    EXPECT_LT(ShareNear(shot, above, style::Palette::White, 24), 0.01f);
}

TEST_F(DesktopTest, WindowShapesPlaceTheGame) {
    struct Case {
        int w, h;
        int screenW, screenH;   // the game's screen
        int barLeft;            // width of the bar on the left
    };
    const Case cases[] = {
        {540, 960, 540, 960, 0},     // portrait 9:16: the whole window
        {1200, 960, 540, 960, 330},  // wider: 9:16 in the middle, bars at the sides
        {400, 960, 400, 960, 0},     // narrower than 9:16: the whole window, a taller canvas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Open(c.w, c.h);
        BuildDemoScene();
        Step(2);
        EXPECT_EQ(Screen::width, c.screenW);
        EXPECT_EQ(Screen::height, c.screenH);
        Capture shot = Shoot("demo-" + std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(shot.width, c.w);
        if (c.barLeft > 0) {
            // The bars show the night colour, the game starts right after them.
            EXPECT_TRUE(Near(shot.At(c.barLeft / 2, 480), style::Palette::Night, 3));
            EXPECT_FALSE(Near(shot.At(c.barLeft + 5, 480), style::Palette::Night, 3));
        }
        TearDown();
    }
}

TEST_F(DesktopTest, AMouseClickThroughSdlPressesTheButtonUnderIt) {
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{540, 960}, Case{1200, 960}, Case{400, 960}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Open(c.w, c.h);
        DemoScene demo = BuildDemoScene();
        Step(2);
        SDL_Point at = WindowPoint(WidgetScreenCenter(demo.button));
        const Uint32 window = desktop->window().id();
        PushMouse(SDL_MOUSEMOTION, at, window);
        PushMouse(SDL_MOUSEBUTTONDOWN, at, window);
        Step();
        EXPECT_EQ(*demo.clicks, 0);   // a click is a press and a release
        PushMouse(SDL_MOUSEBUTTONUP, at, window);
        Step();
        EXPECT_EQ(*demo.clicks, 1);

        // A press beside the button, or in a bar beside the game, presses nothing.
        SDL_Point beside{at.x, at.y - 200};
        PushMouse(SDL_MOUSEBUTTONDOWN, beside, window);
        PushMouse(SDL_MOUSEBUTTONUP, beside, window);
        Step(2);
        if (c.w > 540) {
            SDL_Point bar{5, at.y};
            PushMouse(SDL_MOUSEBUTTONDOWN, bar, window);
            PushMouse(SDL_MOUSEBUTTONUP, bar, window);
            Step(2);
        }
        EXPECT_EQ(*demo.clicks, 1);
        TearDown();
    }
}

// SDL's button events carry the last position SDL saw the mouse move to. A window that appears
// under a resting pointer, or gets the focus back after the pointer moved, may have seen no move
// yet: its first click still presses the button the pointer rests on.
TEST_F(DesktopTest, TheFirstClickOnANewOrRefocusedWindowPressesTheButtonUnderThePointer) {
    struct Case {
        const char* name;
        bool refocused;   // seen at a point beside the button, then the focus came back
    };
    for (const Case& c : {Case{"new window", false}, Case{"focus regained", true}}) {
        SCOPED_TRACE(c.name);
        Open();
        DemoScene demo = BuildDemoScene();
        Step(2);
        const Uint32 window = desktop->window().id();
        const SDL_Point at = WindowPoint(WidgetScreenCenter(demo.button));
        SDL_Point stale{0, 0};   // where SDL has never seen the mouse
        if (c.refocused) {
            stale = {at.x, at.y - 200};
            PushMouse(SDL_MOUSEMOTION, stale, window);
            Step();
        }
        // The pointer rests on the button; SDL's report of getting there is lost on the way.
        SDL_WarpMouseInWindow(desktop->window().sdl(), at.x, at.y);
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
        SDL_FlushEvent(SDL_WINDOWEVENT);
        if (c.refocused) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = window;
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&e);
        }
        PushMouse(SDL_MOUSEBUTTONDOWN, stale, window);
        PushMouse(SDL_MOUSEBUTTONUP, stale, window);
        Step(2);
        EXPECT_EQ(*demo.clicks, 1);
        TearDown();
    }
}

TEST_F(DesktopTest, ButtonsShowWhenTheyArePressedOrDisabled) {
    Open();
    DemoScene demo = BuildDemoScene();
    Step(2);
    const SDL_Rect r = WindowRect(demo.button);
    auto changed = [&](const Capture& a, const Capture& b) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const uint8_t *p = a.At(x, y), *q = b.At(x, y);
                n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
            }
        return static_cast<float>(n) / static_cast<float>(r.w * r.h);
    };
    Capture normal = Shoot("button-normal");
    SDL_Point at = WindowPoint(WidgetScreenCenter(demo.button));
    PushMouse(SDL_MOUSEBUTTONDOWN, at, desktop->window().id());
    Step();
    Capture pressed = Shoot("button-pressed");
    PushMouse(SDL_MOUSEBUTTONUP, at, desktop->window().id());
    Step();
    demo.button->GetComponent<Button>()->interactable = false;
    Step();
    Capture disabled = Shoot("button-disabled");
    // The face sinks into its lip when pressed and turns grey when disabled; the label stays.
    EXPECT_GT(changed(normal, pressed), 0.05f);
    EXPECT_GT(changed(normal, disabled), 0.3f);
    SDL_Rect face{r.x + r.w / 10, r.y + r.h / 2, r.w / 10, r.h / 5};
    EXPECT_GT(ShareNear(disabled, face, style::Palette::Grey, 40), 0.5f);
}

TEST_F(DesktopTest, CamerasPaintRenderTexturesThatRawImagesShow) {
    // A portrait: a red ball on layer 5 seen by a camera that renders only when asked, shown
    // by a raw image; the screen's own camera leaves layer 5 out.
    Open();
    GameObject* screenCam = GameObject::Create("screen");
    screenCam->transform()->SetPosition({0, 0, -10});
    auto* main = screenCam->AddComponent<Camera>();
    main->cullingMask = ~(1 << 5);
    main->backgroundColor = style::Palette::Sky;
    GameObject* ball = GameObject::Create("model");
    ball->layer = 5;
    auto* v = ball->AddComponent<Visual>();
    v->shape = VisualShape::Ball;
    v->size = {4, 4, 4};
    v->color = Color::red();
    GameObject* portraitCam = GameObject::Create("portrait");
    portraitCam->transform()->SetPosition({0, 0, -10});
    auto* cam = portraitCam->AddComponent<Camera>();
    cam->cullingMask = 1 << 5;
    cam->backgroundColor = Color::clear();
    auto texture = std::make_unique<RenderTexture>(128, 128, "portrait");
    cam->targetTexture = Ref<RenderTexture>(texture.get());
    cam->SetEnabled(false);

    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* frame = GameObject::CreateUI("frame", canvas->transform());
    auto* rt = static_cast<RectTransform*>(frame->transform());
    rt->SetSizeDelta({400, 400});
    auto* raw = frame->AddComponent<RawImage>();
    raw->texture = Ref<RenderTexture>(texture.get());
    Step();
    Capture before = Shoot();
    SDL_Rect r = WindowRect(frame);
    SDL_Rect middle{r.x + r.w / 3, r.y + r.h / 3, r.w / 3, r.h / 3};
    EXPECT_LT(ShareNear(before, middle, Color::red(), 80), 0.05f);   // nothing rendered yet: clear

    RenderCamera(*cam);
    Capture after = Shoot("portrait");
    EXPECT_GT(ShareNear(after, middle, Color::red(), 90), 0.5f);
    EXPECT_EQ(CameraRenderCount(), 1);
}

// Atlas space used again shows nothing of what it held: a picture is written with its clear
// ring. OpenGL draws a quad's lower edge row from the texel just past its picture when the
// picture is drawn stretched or off whole pixels, so that texel must be clear, never a piece of
// an older picture. Small white pictures fill every page until the first page is wiped and
// takes the next; a dark picture of another size follows it there, across where white ones lay.
TEST_F(DesktopTest, AnAtlasPageUsedAgainShowsNothingOfWhatItHeld) {
    Open();
    SDL_Renderer* r = desktop->window().renderer();
    desktop::Atlas atlas(r, SDL_ScaleModeNearest, [] {});
    const std::vector<uint8_t> white(30 * 30 * 4, 255);
    desktop::AtlasSlot slot;
    while (atlas.wipes() == 0) ASSERT_TRUE(atlas.Place(30, 30, white.data(), 30 * 4, slot));
    ASSERT_EQ(atlas.pages(), static_cast<size_t>(desktop::Atlas::kMaxPages));
    std::vector<uint8_t> dark(40 * 20 * 4);
    for (size_t i = 0; i < dark.size(); i += 4) dark[i] = dark[i + 1] = dark[i + 2] = 40, dark[i + 3] = 255;
    ASSERT_TRUE(atlas.Place(40, 20, dark.data(), 40 * 4, slot));
    ASSERT_EQ(slot.page, 0) << "on the page used again";
    // The picture and its ring, copied 1:1 onto black.
    const SDL_Rect cell{slot.rect.x - 1, slot.rect.y - 1, slot.rect.w + 2, slot.rect.h + 2};
    const SDL_Rect at{100, 100, cell.w, cell.h};
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, slot.texture, &cell, &at);
    Capture shot;
    shot.width = 540;
    shot.height = 960;
    shot.rgba.resize(540 * 960 * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), 540 * 4);
    int lit = 0;
    for (int y = at.y; y < at.y + at.h; ++y)
        for (int x = at.x; x < at.x + at.w; ++x) {
            const bool ring = y == at.y || y == at.y + at.h - 1 || x == at.x || x == at.x + at.w - 1;
            if (ring && shot.At(x, y)[0] > 20) ++lit;
        }
    EXPECT_EQ(lit, 0) << "ring pixels that show an older picture";
    EXPECT_EQ(shot.At(at.x + 5, at.y + 5)[0], 40) << "the picture itself";
    desktop->Present();
}

TEST_F(DesktopTest, PicturesPartlyOutsideTheWindowShowTheirInsidePixels) {
    // The painter cuts pictures to the viewport itself: the part that stays in the window must
    // be the same pixels as the same picture drawn whole, on every side.
    for (const char* renderer : {"", "software"}) {
        SCOPED_TRACE(*renderer ? renderer : "default");
        Open(540, 960, renderer);
        desktop::Painter& painter = desktop->painter();
        SDL_Renderer* r = desktop->window().renderer();
        DrawList list;
        const ImageRef coin = list.SpriteImage(style::Coin(), 64, 64);
        const Color32 white{255, 255, 255, 255};
        list.Rectangle(coin, {200, 400, 64, 64}, white);   // whole
        struct Cut {
            Rect at;
            int dx, dy;   // where the whole picture's pixel for a window pixel is, from it
        };
        const Cut cuts[] = {{{-40, 100, 64, 64}, 240, 300},    // left
                            {{500, 200, 64, 64}, -300, 200},   // right
                            {{300, -30, 64, 64}, -100, 430},   // top
                            {{100, 920, 64, 64}, 100, -520}};  // bottom
        for (const Cut& c : cuts) list.Rectangle(coin, c.at, white);
        painter.BeginFrame();
        painter.Prepare(list);
        SDL_RenderSetViewport(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        painter.Draw(list);
        Capture shot;
        shot.width = 540;
        shot.height = 960;
        shot.rgba.resize(540 * 960 * 4);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), 540 * 4);
        for (const Cut& c : cuts) {
            int worst = 0;
            for (int y = std::max(0, static_cast<int>(c.at.y)); y < std::min(960, static_cast<int>(c.at.yMax())); ++y)
                for (int x = std::max(0, static_cast<int>(c.at.x)); x < std::min(540, static_cast<int>(c.at.xMax())); ++x)
                    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(shot.At(x, y)[k] - shot.At(x + c.dx, y + c.dy)[k]));
            EXPECT_LE(worst, 2) << c.at.x << "," << c.at.y;
        }
        TearDown();
    }
}

TEST_F(DesktopTest, WhatAnOpaquePanelCoversIsLeftOutAndWhatShowsStays) {
    // A red ball in the middle of the screen, a green badge of the interface left of it, and a
    // paper panel drawn after both over the top half of each: their lower halves show, their
    // upper halves are the panel's. Moved over all of them, the panel hides both, and neither's
    // triangles are drawn at all; on both renderers.
    for (const char* renderer : {"", "software"}) {
        SCOPED_TRACE(*renderer ? renderer : "default");
        Open(540, 960, renderer);
        GameObject* camObject = GameObject::Create("camera");
        camObject->transform()->SetPosition({0, 0, -10});
        camObject->AddComponent<Camera>()->backgroundColor = style::Palette::Sky;
        GameObject* ball = GameObject::Create("ball");
        auto* v = ball->AddComponent<Visual>();
        v->shape = VisualShape::Ball;
        v->size = {4, 4, 4};
        v->color = Color::red();
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        auto widget = [&](const char* name, Vector2 at, Vector2 size, SpriteRef sprite, Color tint) {
            GameObject* go = GameObject::CreateUI(name, canvas->transform());
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetPivot({0, 0});
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(at);
            Image* image = go->AddComponent<Image>();
            image->sprite = std::move(sprite);
            image->color = tint;
            return rt;
        };
        RectTransform* badge = widget("badge", {200, 700}, {200, 400}, style::ShadeSprite(), Color::green());
        RectTransform* panel = widget("panel", {0, 960}, {1080, 400}, style::PaperSprite(), Color::white());   // down to the centre line
        Step(2);
        Capture shot = Shoot();
        const SDL_Rect covered = WindowRect(panel->gameObject());
        ASSERT_LT(covered.y, 330);
        const int under = covered.y + covered.h - 60;
        EXPECT_GT(ShareNear(shot, {250, 500, 40, 60}, Color::red(), 60), 0.9f);     // below the panel
        EXPECT_LT(ShareNear(shot, {250, under, 40, 40}, Color::red(), 60), 0.01f);  // under it
        EXPECT_GT(ShareNear(shot, {120, 500, 60, 60}, Color::green(), 60), 0.9f);
        EXPECT_LT(ShareNear(shot, {120, under, 60, 40}, Color::green(), 60), 0.01f);

        auto trianglesWith = [&](float panelY, float badgeY) {
            panel->SetAnchoredPosition({0, panelY});
            panel->SetSizeDelta({1080, 800});
            badge->SetAnchoredPosition({200, badgeY});
            Step();
            Shoot();
            return desktop->painter().stats().triangles;
        };
        const size_t both = trianglesWith(560, 700);           // the panel over the ball and the badge
        const size_t badgeOut = trianglesWith(560, 1500);      // the badge above the panel
        const size_t panelAway = trianglesWith(1100, 700);     // the panel above both
        EXPECT_GE(badgeOut, both + 2);
        EXPECT_GE(panelAway, badgeOut + 2);
        TearDown();
    }
}

TEST_F(DesktopTest, ABoundKeyPressesItsWidgetAsAFingerWould) {
    Open();
    DemoScene demo = BuildDemoScene();
    // The first path is missing, so the key falls through to the start button.
    KeyBindings::Get().SetKeys("fire", {"space"});
    KeyBindings::Get().Bind("fire", {"Canvas/missing", "Canvas/start"});
    Step();
    const Uint32 window = desktop->window().id();
    PushKey(SDL_KEYDOWN, SDLK_SPACE, window);
    Step();
    EXPECT_TRUE(Input::GetKey("space"));   // the game sees the key too
    EXPECT_EQ(*demo.clicks, 0);             // held: not yet a click
    PushKey(SDL_KEYUP, SDLK_SPACE, window);
    Step();
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_EQ(*demo.clicks, 1);

    // A hidden widget takes no key presses.
    demo.button->SetActive(false);
    PushKey(SDL_KEYDOWN, SDLK_SPACE, window);
    PushKey(SDL_KEYUP, SDLK_SPACE, window);
    Step(2);
    demo.button->SetActive(true);
    Step();
    EXPECT_EQ(*demo.clicks, 1);
}

TEST_F(DesktopTest, CtrlQAndClosingTheWindowQuitThroughTheEngine) {
    struct QuitProbe : Component {
        bool* seen;
        explicit QuitProbe(bool* s) : seen(s) {}
        void OnApplicationQuit() override { *seen = true; }
    };
    for (bool viaKey : {true, false}) {
        SCOPED_TRACE(viaKey ? "Ctrl+Q" : "close");
        Open();
        bool quit = false;
        GameObject::Create("probe")->AddComponent<QuitProbe>(&quit);
        Step();
        SDL_Event e{};
        if (viaKey) {
            e.type = SDL_KEYDOWN;
            e.key.windowID = desktop->window().id();
            e.key.keysym.sym = SDLK_q;
            e.key.keysym.mod = KMOD_LCTRL;
        } else {
            e.type = SDL_QUIT;
        }
        SDL_PushEvent(&e);
        EXPECT_FALSE(desktop->Frame(*engine, 1.0f / 60.0f));
        EXPECT_TRUE(quit);
        EXPECT_TRUE(engine->quitRequested());
        TearDown();
    }
}

TEST_F(DesktopTest, TheWindowsFocusReachesTheComponents) {
    struct FocusProbe : Component {
        std::vector<bool>* seen;
        explicit FocusProbe(std::vector<bool>* s) : seen(s) {}
        void OnApplicationFocus(bool hasFocus) override { seen->push_back(hasFocus); }
    };
    Open();
    std::vector<bool> seen;
    GameObject::Create("probe")->AddComponent<FocusProbe>(&seen);
    GameObject* asleep = GameObject::Create("asleep");
    std::vector<bool> unheard;
    asleep->AddComponent<FocusProbe>(&unheard);
    asleep->SetActive(false);
    Step(3);
    seen.clear();   // the window manager's own focus events of the new window
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = desktop->window().id();
        e.window.event = event;
        SDL_PushEvent(&e);
        Step();
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(unheard.empty()) << "an inactive object hears nothing";
}

}  // namespace
}  // namespace rh::test
