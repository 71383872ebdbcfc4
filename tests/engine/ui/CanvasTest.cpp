/*
 * Checks how a canvas scales to the screen and what that does to layout, hit tests and drawing.
 * Anchors, offsets and sizes are in canvas units, while world rectangles, taps and raycasts are in
 * screen pixels, so most expected numbers involve the scale factor. The screen size is static
 * state: a test sets it and then steps a frame before it reads any rectangle. The nested and
 * masked trees are read through both the raycast and the draw list, so that hits and drawing agree
 * on order and clipping.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiDraw.h"
#include "tests/engine/ui/UiFixture.h"

namespace rh::test {
namespace {

class Canvases : public UiTest {};

// The expected scale is the smaller of width / 1080 and height / 1920, so the whole reference area
// fits and the other axis gains units. For 1920 x 1080 that is min(1.78, 0.5625) = 0.5625, giving
// 1920 / 0.5625 = 3413.33 by 1080 / 0.5625 = 1920 units.
TEST_F(Canvases, ExpandSizingFollowsTheScreen) {
    struct Case {
        const char* name;
        int w, h;
        float scale;
        Vector2 size;
    };
    const Case cases[] = {
        {"9:16 at the reference size", 1080, 1920, 1.0f, {1080, 1920}},
        {"9:16 desktop window", 540, 960, 0.5f, {1080, 1920}},
        {"9:20 phone: taller canvas", 1080, 2400, 1.0f, {1080, 2400}},
        {"16:9 landscape: wider canvas", 1920, 1080, 0.5625f, {3413.3333f, 1920}},
    };
    auto* root = static_cast<RectTransform*>(canvasObject->transform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::width = c.w;
        Screen::height = c.h;
        Step();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        EXPECT_NEAR(root->size().x, c.size.x, 0.01f);
        EXPECT_NEAR(root->size().y, c.size.y, 0.01f);
        // The root covers the screen exactly: world units are screen pixels.
        Rect screen = root->worldRect();
        EXPECT_NEAR(screen.x, 0.0f, 0.01f);
        EXPECT_NEAR(screen.y, 0.0f, 0.01f);
        EXPECT_NEAR(screen.width, static_cast<float>(c.w), 0.01f);
        EXPECT_NEAR(screen.height, static_cast<float>(c.h), 0.01f);
    }
}

TEST_F(Canvases, WidgetsKeepTheirAnchorsWhenTheScreenChanges) {
    // A 200-unit button anchored to the top-right corner, 20 units in from both edges.
    GameObject* b = GameObject::CreateUI("pause", canvasObject->transform());
    b->AddComponent<Image>();
    auto* rt = static_cast<RectTransform*>(b->transform());
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition({-20, -20});
    int clicks = 0;
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    Screen::width = 540;
    Screen::height = 1200;   // 9:20 at half scale: the canvas is 1080 x 2400 units
    Step();
    Rect r = rt->worldRect();   // screen pixels
    // At scale 0.5 the 20-unit inset is 10 pixels and the 200-unit width is 100. Converted back,
    // the corner is 530 / 0.5 = 1060 and 1190 / 0.5 = 2380.
    EXPECT_NEAR(r.xMax(), 540.0f - 10.0f, 0.01f);
    EXPECT_NEAR(r.yMax(), 1200.0f - 10.0f, 0.01f);
    EXPECT_NEAR(r.width, 100.0f, 0.01f);
    EXPECT_EQ(canvas->ScreenToCanvasPoint({r.xMax(), r.yMax()}), Vector2(1060, 2380));
    EXPECT_EQ(canvas->CanvasToScreenPoint({1060, 2380}), Vector2(r.xMax(), r.yMax()));
    Tap(r.center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Canvases, NestedCanvasSortsByItsOwnOrder) {
    GameObject* popupRoot = Box("popup", {0, 0}, {1080, 1920}, false);
    Canvas* popup = popupRoot->AddComponent<Canvas>();
    EXPECT_FALSE(popup->isRootCanvas());
    EXPECT_EQ(popup->rootCanvas(), canvas);
    EXPECT_FLOAT_EQ(popup->scaleFactor(), 1.0f);
    GameObject* inPopup = Box("inPopup", popupRoot->transform(), {100, 100}, {200, 200});
    GameObject* later = Box("later", {100, 100}, {200, 200});   // a later sibling of the popup
    EventSystem& es = EventSystem::current();
    // Until overrideSorting is set, the nested canvas sorts by its place among its siblings, so
    // the later box covers the popup's child.
    EXPECT_EQ(es.Raycast({150, 150}).gameObject.get(), later);
    popup->overrideSorting = true;
    popup->sortingOrder = 10;
    EXPECT_EQ(es.Raycast({150, 150}).gameObject.get(), inPopup);
    std::vector<UiDrawItem> items = CollectUiDrawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.back().graphic->gameObject(), inPopup);   // drawn last, on top
}

TEST_F(Canvases, DrawListCarriesGroupAlphaTintAndClip) {
    GameObject* panel = Box("panel", {0, 0}, {500, 500}, false);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<Mask>()->showMaskGraphic = false;
    panel->AddComponent<Image>();
    // The icon spans 400 to 600 on both axes and the mask ends at 500, so 450 lies in the part
    // that shows and 550 in the part cut off.
    GameObject* icon = Box("icon", panel->transform(), {400, 400}, {200, 200});
    icon->GetComponent<Image>()->color = Color(1, 0, 0, 0.8f);
    std::vector<UiDrawItem> items = CollectUiDrawList();
    // The hidden mask graphic still has an entry, which puts the icon at index 1.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].visible);            // the mask's own graphic is hidden
    EXPECT_FALSE(items[0].clipped);
    // Group alpha 0.5 times the icon's own 0.8.
    EXPECT_NEAR(items[1].color.a, 0.4f, 1e-6f);
    EXPECT_TRUE(items[1].clipped);
    EXPECT_EQ(items[1].clipRect, Rect(0, 0, 500, 500));
    // Outside the mask the icon is not hit; inside it is.
    EXPECT_EQ(EventSystem::current().Raycast({550, 550}).gameObject.get(), nullptr);
    EXPECT_EQ(EventSystem::current().Raycast({450, 450}).gameObject.get(), icon);
}

}  // namespace
}  // namespace rh::test
