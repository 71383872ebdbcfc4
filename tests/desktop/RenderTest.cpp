// Turning scenes into draw lists and recipes into pixels, without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/anim/Renderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/KeyBindings.h"
#include "engine/ui/Input.h"
#include "engine/render/Raster.h"
#include "engine/render/ShapePicture.h"
#include "engine/render/UiPass.h"
#include "engine/render/ViewLayout.h"
#include "engine/render/Visual.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace rh {
namespace {

// ---- sizes and window shapes ----

TEST(RasterBucket, NeverSmallerAndOnlyALittleLarger) {
    int previous = 0, distinct = 0;
    for (float px = 0.25f; px < 1500.0f; px *= 1.013f) {
        int b = RasterBucket(px);
        EXPECT_GE(static_cast<float>(b), px - 1e-3f) << px;
        EXPECT_LE(static_cast<float>(b), px * 1.065f + 1.0f) << px;
        EXPECT_GE(b, previous) << px;
        if (b != previous) ++distinct;
        previous = b;
    }
    // Exact to 32 pixels, then a few dozen steps up to the largest pictures.
    EXPECT_EQ(RasterBucket(17.0f), 17);
    EXPECT_EQ(RasterBucket(17.2f), 18);
    EXPECT_LT(distinct, 32 + 80);
}

TEST(ViewLayout, PortraitGameInAnyWindow) {
    struct Case {
        int w, h;
        float x, gameW;
    };
    const Case cases[] = {
        {540, 960, 0, 540},      // 9:16 exactly
        {1080, 1920, 0, 1080},
        {1200, 960, 330, 540},   // wider: bars at the sides
        {1920, 1080, 656, 608},  // a landscape monitor
        {400, 960, 0, 400},      // narrower: the whole window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ViewLayout l = ViewLayout::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(l.viewport.x, c.x);
        EXPECT_FLOAT_EQ(l.viewport.width, c.gameW);
        EXPECT_EQ(l.screenWidth, static_cast<int>(c.gameW));
        EXPECT_EQ(l.screenHeight, c.h);
        // The game's bottom-left pixel, and a point in a bar.
        Vector2 s;
        ASSERT_TRUE(l.WindowToScreen({c.x + 0.5f, static_cast<float>(c.h) - 0.5f}, s));
        EXPECT_FLOAT_EQ(s.x, 0.5f);
        EXPECT_FLOAT_EQ(s.y, 0.5f);
        if (c.x > 0) {
            EXPECT_FALSE(l.WindowToScreen({c.x - 1.0f, 10.0f}, s));
        }
    }
}

// ---- projection ----

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Screen::width = 540;
        Screen::height = 960;
    }
    ~EngineTest() override {
        Screen::width = 1080;
        Screen::height = 1920;
    }
    Camera* MakeCamera(Vector3 at = {0, 51, -49}) {
        GameObject* go = GameObject::Create("cam");
        go->transform()->SetPosition(at);
        go->transform()->LookAt(Vector3::zero());
        return go->AddComponent<Camera>();
    }
    static Visual* Shape(VisualShape s, Vector3 at, float size, Color c = Color::white()) {
        GameObject* go = GameObject::Create("shape");
        go->transform()->SetPosition(at);
        auto* v = go->AddComponent<Visual>();
        v->shape = s;
        v->size = {size, size, size};
        v->color = c;
        return v;
    }
    Engine engine;
};

TEST_F(EngineTest, WorldViewAgreesWithTheCamera) {
    Camera* cam = MakeCamera();
    struct Case {
        const char* name;
        Rect rect;
        Vector2 jitter;
        bool ortho;
    };
    const Case cases[] = {
        {"full screen", {0, 0, 1, 1}, {}, false},
        {"a viewport with shake", {0.25f, 0.1f, 0.5f, 0.6f}, {3, -2}, false},
        {"orthographic", {0, 0, 1, 1}, {1, 1}, true},
    };
    const Vector3 points[] = {{0, 0, 0}, {10, 2, 5}, {-20, 0, -25}, {3, 8, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam->rect = c.rect;
        cam->viewportJitter = c.jitter;
        cam->orthographic = c.ortho;
        cam->orthographicSize = 30;
        WorldView view = WorldView::Of(*cam);
        for (const Vector3& p : points) {
            Vector2 px;
            float depth;
            ASSERT_TRUE(view.Project(p, px, depth));
            Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR(px.x, s.x, 0.01f);
            EXPECT_NEAR(px.y, 960.0f - s.y, 0.01f);   // top-left origin
            EXPECT_NEAR(depth, s.z, 0.001f);
        }
    }
}

// ---- the world pass ----

TEST_F(EngineTest, GroundFirstThenFarToNearAndOnlyWhatTheCameraSees) {
    Camera* cam = MakeCamera();
    Visual* field = Shape(VisualShape::Disc, {0, 0, 0}, 40, Color::green());
    Shape(VisualShape::Ball, {0, 1, -10}, 2, Color::red());
    Visual* farBall = Shape(VisualShape::Ball, {0, 1, 15}, 2, Color::blue());
    farBall->castShadow = true;
    Shape(VisualShape::Ball, {0, 60, -70}, 2);                    // behind the camera
    Visual* otherLayer = Shape(VisualShape::Ball, {5, 1, 0}, 2);  // a layer the camera leaves out
    otherLayer->gameObject()->layer = 5;
    cam->cullingMask = ~(1 << 5);
    Visual* hidden = Shape(VisualShape::Ball, {-5, 1, 0}, 2);     // its renderer is switched off
    hidden->gameObject()->AddComponent<Renderer>()->SetEnabled(false);
    engine.Frame(1.0f / 60.0f);

    DrawList list;
    WorldPassStats stats = BuildWorldPass(*cam, list);
    EXPECT_EQ(stats.drawn, 4u);   // field, shadow, two balls
    EXPECT_EQ(stats.culled, 2u);  // behind the camera, hidden renderer
    // The field first (its edge from its picture, its middle in plain colour), then the shadow
    // and the balls.
    size_t f = 0;
    while (f < list.commands.size() && (list.commands[f].opaque || list.commands[f].image.owner == field)) ++f;
    ASSERT_GT(f, 0u);
    ASSERT_EQ(list.commands.size(), f + 3);
    auto colourOf = [&](size_t i) { return list.commands[i].image.sprite->layers[1].fill; };
    auto topLeft = [&](size_t i) { return list.vertices[static_cast<size_t>(list.indices[list.commands[i].firstIndex])]; };
    EXPECT_EQ(list.commands[f].image.owner, nullptr);   // the shadow, then the balls
    EXPECT_EQ(colourOf(f + 1), Color::blue());   // far ball first
    EXPECT_EQ(colourOf(f + 2), Color::red());
    EXPECT_LT(topLeft(f + 1).y, topLeft(f + 2).y);

    // A ball is drawn as wide as its diameter at its distance (to the next picture size, on
    // whole pixels), and exactly as wide as its picture.
    const DrawCommand& near = list.commands[f + 2];
    const DrawVertex& tl = list.vertices[static_cast<size_t>(list.indices[near.firstIndex])];
    const DrawVertex& tr = list.vertices[static_cast<size_t>(list.indices[near.firstIndex + 1])];
    WorldView view = WorldView::Of(*cam);
    Vector2 c;
    float depth;
    view.Project({0, 1, -10}, c, depth);
    const float diameter = 2.0f * view.focal / depth;
    EXPECT_GE(tr.x - tl.x, diameter);
    EXPECT_LE(tr.x - tl.x, diameter * 1.07f + 1.0f);
    EXPECT_FLOAT_EQ(tr.x - tl.x, static_cast<float>(near.image.width));
    EXPECT_FLOAT_EQ(tl.x, std::round(tl.x));
}

// Large shapes on the ground are rows of spans: the edge copied from the picture, the middle
// of an opaque disc filled unblended (inside the shape only), a ring's middle left out.
TEST_F(EngineTest, LargeGroundShapesFillOnlyTheirOpaqueMiddle) {
    struct Case {
        const char* name;
        VisualShape shape;
        float alpha;
        bool filled;   // an opaque middle is expected
    };
    const Case cases[] = {
        {"opaque disc", VisualShape::Disc, 1.0f, true},
        {"see-through disc", VisualShape::Disc, 0.5f, false},
        {"ring", VisualShape::Ring, 1.0f, false},
    };
    Camera* cam = MakeCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Visual* v = Shape(c.shape, {0, 0, 0}, 30, Color(0.2f, 0.6f, 0.3f, c.alpha));
        v->thickness = 1.0f;
        engine.Frame(1.0f / 60.0f);
        DrawList list;
        BuildWorldPass(*cam, list);
        // The shape's box: all its quads together (it lies inside the view).
        Rect box{1e9f, 1e9f, 0, 0};
        float x1 = -1e9f, y1 = -1e9f;
        for (const DrawVertex& p : list.vertices) {
            box.x = std::min(box.x, p.x);
            box.y = std::min(box.y, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        box.width = x1 - box.x;
        box.height = y1 - box.y;
        ASSERT_GT(box.width, 96.0f);
        const Vector2 centre = box.center();
        auto inside = [&](const DrawVertex& p) {
            const float dx = (p.x - centre.x) / (box.width * 0.5f), dy = (p.y - centre.y) / (box.height * 0.5f);
            return dx * dx + dy * dy <= 1.0f;
        };
        bool anyOpaque = false, centreCovered = false;
        for (const DrawCommand& cmd : list.commands)
            for (uint32_t i = 0; i < cmd.indexCount; i += 6) {
                const DrawVertex& a = list.vertices[static_cast<size_t>(list.indices[cmd.firstIndex + i])];
                const DrawVertex& b = list.vertices[static_cast<size_t>(list.indices[cmd.firstIndex + i + 2])];
                centreCovered = centreCovered || (a.x <= centre.x && centre.x <= b.x && a.y <= centre.y && centre.y <= b.y);
                if (!cmd.opaque) continue;
                anyOpaque = true;
                EXPECT_EQ(a.color, Color32::From(v->color));
                for (const DrawVertex& corner : {a, b, DrawVertex{a.x, b.y, {}, 0, 0}, DrawVertex{b.x, a.y, {}, 0, 0}})
                    EXPECT_TRUE(inside(corner)) << corner.x << "," << corner.y;
            }
        EXPECT_EQ(anyOpaque, c.filled);
        EXPECT_EQ(centreCovered, c.shape == VisualShape::Disc);
        Destroy(v->gameObject());
        engine.Frame(1.0f / 60.0f);
    }
}

TEST_F(EngineTest, LabelsAndLinesAndBoxes) {
    Camera* cam = MakeCamera();
    Visual* label = Shape(VisualShape::Label, {0, 2, 0}, 1);
    label->text = "-128";
    label->fontSize = 1.5f;
    label->outline = Color::black();
    Visual* line = Shape(VisualShape::Line, {-5, 1, 0}, 1);
    line->lineEnd = {5, 1, 0};
    line->thickness = 0.3f;
    Shape(VisualShape::Box, {0, 1, 10}, 2);
    engine.Frame(1.0f / 60.0f);
    DrawList list;
    BuildWorldPass(*cam, list);
    // The label: its outline under it, both centred on the point.
    size_t texts = 0;
    for (const DrawCommand& c : list.commands)
        if (c.image.kind == ImageRef::Kind::Text) {
            EXPECT_FLOAT_EQ(c.textAnchor, 0.5f);
            ++texts;
        }
    ASSERT_EQ(texts, 2u);
    ASSERT_EQ(list.texts.size(), 2u);
    EXPECT_GT(list.texts[0].outline, 0);
    EXPECT_EQ(list.texts[1].outline, 0);
    EXPECT_EQ(list.texts[1].text, "-128");
    // The line is plain geometry; the box (straight ahead) a picture of its silhouette and the
    // two faces it turns to the camera, top and front, drawn at the picture's size.
    bool untextured = std::any_of(list.commands.begin(), list.commands.end(),
                                  [](const DrawCommand& c) { return c.image.kind == ImageRef::Kind::White; });
    EXPECT_TRUE(untextured);
    ASSERT_EQ(list.shapes.size(), 1u);
    EXPECT_EQ(list.shapes[0].parts, 3);
    for (const DrawCommand& c : list.commands)
        if (c.image.kind == ImageRef::Kind::Shapes) {
            const DrawVertex& tl = list.vertices[static_cast<size_t>(list.indices[c.firstIndex])];
            const DrawVertex& br = list.vertices[static_cast<size_t>(list.indices[c.firstIndex + 2])];
            EXPECT_FLOAT_EQ(br.x - tl.x, list.shapes[0].width);
            EXPECT_FLOAT_EQ(br.y - tl.y, list.shapes[0].height);
            EXPECT_FLOAT_EQ(tl.x, std::round(tl.x));
        }
}

// ---- the interface pass ----

class UiPassTest : public ::testing::Test {
protected:
    UiPassTest() {
        Screen::width = 1080;
        Screen::height = 1920;
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
    }
    GameObject* Box(const char* name, Transform* parent, Vector2 at, Vector2 size) {
        GameObject* go = GameObject::CreateUI(name, parent ? parent : canvas->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return go;
    }
    DrawList Build() {
        engine.Frame(1.0f / 60.0f);
        DrawList list;
        BuildUiPass(list);
        return list;
    }
    Engine engine;
    GameObject* canvas;
};

TEST_F(UiPassTest, FilledImagesShowOnlyTheirShare) {
    auto* bar = Box("bar", nullptr, {100, 100}, {400, 50})->AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    float lo = 1e9f, hi = -1e9f, umax = 0;
    for (const DrawVertex& v : list.vertices) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
        umax = std::max(umax, v.u);
    }
    EXPECT_FLOAT_EQ(lo, 100.0f);
    EXPECT_FLOAT_EQ(hi, 200.0f);   // a quarter of 400 units at one pixel a unit
    EXPECT_FLOAT_EQ(umax, 0.25f);  // and a quarter of the picture

    bar->SetFillAmount(0.0f);
    EXPECT_TRUE(Build().commands.empty());
}

TEST_F(UiPassTest, TextRunsKeepTheirColoursAndOutlinesGoUnder) {
    GameObject* go = Box("label", nullptr, {0, 0}, {600, 100});
    auto* t = go->AddComponent<Text>();
    t->text = "金币 <color=#FF0000>500</color>";
    t->fontSize = 40;
    t->color = Color::white();
    go->AddComponent<Outline>()->effectColor = Color::black();
    DrawList list = Build();
    ASSERT_EQ(list.texts.size(), 4u);   // two runs, each with its outline first
    EXPECT_GT(list.texts[0].outline, 0);
    EXPECT_GT(list.texts[1].outline, 0);
    EXPECT_EQ(list.texts[2].outline, 0);
    EXPECT_EQ(list.texts[2].text, "金币 ");
    EXPECT_EQ(list.texts[3].text, "500");
    auto colourOf = [&](size_t command) { return list.vertices[static_cast<size_t>(list.indices[list.commands[command].firstIndex])].color; };
    EXPECT_EQ(colourOf(0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(colourOf(2), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(colourOf(3), (Color32{255, 0, 0, 255}));
}

TEST_F(UiPassTest, MasksClipTheirChildren) {
    GameObject* view = Box("view", nullptr, {100, 200}, {300, 300});
    view->AddComponent<Image>();
    view->AddComponent<Mask>();
    Box("item", view->transform(), {0, 0}, {500, 500})->AddComponent<Image>();
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FALSE(list.commands[0].clipped);
    ASSERT_TRUE(list.commands[1].clipped);
    // The mask's rectangle with a top-left origin: 1920 - (200 + 300).
    EXPECT_EQ(list.commands[1].clip, (Rect{100, 1420, 300, 300}));
}

TEST_F(UiPassTest, RawImagesShowTheirRenderTexture) {
    auto texture = std::make_unique<RenderTexture>(256, 256, "portrait");
    auto* raw = Box("portrait", nullptr, {0, 0}, {256, 256})->AddComponent<RawImage>();
    raw->texture = Ref<RenderTexture>(texture.get());
    raw->uvRect = {0, 0, 1, 0.5f};   // the bottom half
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].image.kind, ImageRef::Kind::Texture);
    EXPECT_EQ(list.commands[0].image.texture, texture.get());
    float vmin = 1, vmax = 0;
    for (const DrawVertex& v : list.vertices) {
        vmin = std::min(vmin, v.v);
        vmax = std::max(vmax, v.v);
    }
    // Render textures keep their top row first: the bottom half is v 0.5..1.
    EXPECT_FLOAT_EQ(vmin, 0.5f);
    EXPECT_FLOAT_EQ(vmax, 1.0f);
}

TEST_F(UiPassTest, KeysPressTheFirstBoundWidgetThatIsThere) {
    GameObject* bomb = Box("bomb", nullptr, {100, 100}, {200, 200});
    bomb->AddComponent<Image>();
    int clicks = 0;
    bomb->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    KeyBindings& keys = KeyBindings::Get();
    keys.SetKeys("bomb", {"b", "n"});
    keys.Bind("bomb", {"Canvas/gone", "Canvas/bomb"});
    engine.Frame(1.0f / 60.0f);

    EXPECT_TRUE(keys.OnKey("B", true));   // key names match without regard to case
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetButtonDown("bomb"));   // the game reads the action, whatever the key
    EXPECT_FALSE(keys.OnKey("b", true));  // already held
    EXPECT_TRUE(keys.OnKey("b", false));
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::GetButtonUp("bomb"));

    // Two keys of one action: it is held until the last is let go.
    EXPECT_TRUE(keys.OnKey("b", true));
    EXPECT_FALSE(keys.OnKey("n", true));
    EXPECT_FALSE(keys.OnKey("b", false));
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetButton("bomb"));
    EXPECT_TRUE(keys.OnKey("n", false));
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(Input::GetButton("bomb"));

    EXPECT_FALSE(keys.OnKey("x", true));  // no action's key
    keys.SetKeys("bomb", {"x"});
    EXPECT_FALSE(keys.OnKey("b", true));  // no longer the bomb's
    bomb->SetActive(false);
    EXPECT_FALSE(keys.OnKey("x", true));  // no bound widget is there
    EXPECT_FALSE(keys.OnKey("x", false));
}

// ---- pixels of recipes ----

SpriteLayer Layer(SpriteShape shape, Color fill, Rect box = {0, 0, 1, 1}) {
    SpriteLayer l;
    l.shape = shape;
    l.fill = fill;
    l.box = box;
    return l;
}

Color32 At(const Pixmap& p, int x, int y) {
    const uint8_t* q = p.At(x, y);
    return {q[0], q[1], q[2], q[3]};
}

TEST(Raster, ShapesEdgesAndOutlines) {
    Sprite s;
    s.layers = {Layer(SpriteShape::Ellipse, Color::red())};
    Pixmap disc = RasterizeSprite(s, 100, 100);
    EXPECT_EQ(At(disc, 50, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(disc, 1, 1).a, 0);
    // The edge is soft: some pixel on the rim is partly covered.
    bool partial = false;
    for (int x = 0; x < 10; ++x) partial = partial || (At(disc, x, 50).a > 0 && At(disc, x, 50).a < 255);
    EXPECT_TRUE(partial);
    // Clear pixels next to the edge carry the edge's colour, so filtering makes no dark fringe.
    EXPECT_EQ(At(disc, 50, 0).r, 255);

    SpriteLayer framed = Layer(SpriteShape::Rect, Color::white());
    framed.outline = Color::black();
    framed.outlineWidth = 0.1f;   // 10 of 100 pixels, inside the edge
    s.layers = {framed};
    Pixmap box = RasterizeSprite(s, 100, 100);
    EXPECT_EQ(At(box, 5, 50), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(At(box, 50, 50), (Color32{255, 255, 255, 255}));

    SpriteLayer ring = Layer(SpriteShape::Ring, Color::blue());
    ring.outlineWidth = 0.1f;
    s.layers = {ring};
    Pixmap hoop = RasterizeSprite(s, 100, 100);
    EXPECT_EQ(At(hoop, 50, 50).a, 0);
    EXPECT_EQ(At(hoop, 50, 5), (Color32{0, 0, 255, 255}));

    SpriteLayer tri = Layer(SpriteShape::Polygon, Color::green());
    tri.points = {{0, 0}, {1, 0}, {0, 1}};   // the lower-left half (y up)
    s.layers = {tri};
    Pixmap half = RasterizeSprite(s, 100, 100);
    EXPECT_EQ(At(half, 20, 80).a, 255);   // lower left
    EXPECT_EQ(At(half, 80, 20).a, 0);     // upper right

    // A thin horizontal bar turned a quarter round stands upright.
    SpriteLayer bar = Layer(SpriteShape::Rect, Color::white(), {0, 0.45f, 1, 0.1f});
    bar.rotation = 90;
    s.layers = {bar};
    Pixmap turned = RasterizeSprite(s, 100, 100);
    EXPECT_EQ(At(turned, 50, 10).a, 255);
    EXPECT_EQ(At(turned, 10, 50).a, 0);
}

// A box seen from the camera as a picture: the silhouette's edge soft, faces that share an edge
// meeting without a seam (no silhouette colour between them), see-through parts laid over.
TEST(Raster, ShapePicturesOfBoxes) {
    ShapePicture s;
    s.width = s.height = 20;
    auto part = [&s](std::initializer_list<std::array<int16_t, 2>> pts, Color32 c) {
        const int p = s.parts++;
        s.counts[p] = static_cast<uint8_t>(pts.size());
        s.colors[p] = c;
        int i = 0;
        for (const auto& q : pts) {
            s.points[p][i][0] = q[0];
            s.points[p][i][1] = q[1];
            ++i;
        }
    };
    const Color32 ink{0, 0, 0, 255}, top{200, 0, 0, 255}, side{0, 0, 200, 255};
    part({{4, 1}, {18, 2}, {19, 16}, {16, 19}, {2, 18}, {1, 4}}, ink);   // the silhouette
    part({{3, 3}, {17, 3}, {17, 10}, {3, 10}}, top);    // two faces meeting along y = 10
    part({{3, 10}, {17, 10}, {17, 17}, {3, 17}}, side);
    Pixmap p = RasterizeShapes(s);
    ASSERT_EQ(p.width, 20);
    EXPECT_EQ(At(p, 0, 10).a, 0);                      // outside
    EXPECT_EQ(At(p, 2, 10), ink);                      // the silhouette's line
    int partial = 0;                                   // its slanted edges are soft...
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) partial += At(p, x, y).a > 0 && At(p, x, y).a < 255 ? 1 : 0;
    EXPECT_GT(partial, 4);
    for (int y = 3; y < 17; ++y) {                     // ...and no seam between the faces
        SCOPED_TRACE(y);
        EXPECT_EQ(At(p, 10, y), y < 10 ? top : side);
    }
    // A see-through face over the silhouette.
    s.colors[2] = {0, 0, 200, 128};
    EXPECT_EQ(At(RasterizeShapes(s), 10, 14), (Color32{0, 0, 100, 255}));
    // Equal shapes are equal pictures, whatever made them.
    ShapePicture copy = s;
    EXPECT_EQ(copy, s);
    EXPECT_EQ(copy.Hash(), s.Hash());
    copy.points[1][0][0] = 4;
    EXPECT_NE(copy.Hash(), s.Hash());
}

TEST(Raster, GlyphLayersUseTheFrontEndsFont) {
    struct Square : GlyphSource {
        int calls = 0;
        bool Render(std::string_view, int size, bool, int, AlphaMask& out) override {
            ++calls;
            out.width = out.height = size / 2;
            out.alpha.assign(static_cast<size_t>(out.width * out.height), 255);
            return true;
        }
    } font;
    Sprite s;
    SpriteLayer g = Layer(SpriteShape::Glyph, Color::white());
    g.text = "!";
    s.layers = {g};
    Pixmap withFont = RasterizeSprite(s, 64, 64, &font);
    EXPECT_GT(font.calls, 0);
    EXPECT_EQ(At(withFont, 32, 32).a, 255);
    EXPECT_EQ(At(withFont, 2, 2).a, 0);
    Pixmap without = RasterizeSprite(s, 64, 64);
    EXPECT_EQ(At(without, 32, 32).a, 0);   // skipped
}

}  // namespace
}  // namespace rh
