/*
 * Finds widgets by path, presses, holds and drags them by that path, and checks the JSON dump of
 * the UI tree. Each test builds widgets under the fixture's canvas with Box, then names them by
 * paths that start at "Canvas". The pointer helpers feed Input, so their events arrive only as
 * frames run: the tests hand over `step` for that, or step the engine themselves after a hold.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "tests/engine/ui/UiFixture.h"

namespace rh::test {
namespace {

class Query : public UiTest {
protected:
    // Lets PressWidget and DragWidget run frames between pointer phases, so clicks and drags are
    // already counted when they return.
    StepFrame step = [this] { Step(); };
};

TEST_F(Query, FindsWidgetsByPath) {
    GameObject* panel = Box("panel", {0, 0}, {500, 500});
    GameObject* button = Box("ok", panel->transform(), {10, 10}, {100, 100});
    struct Case {
        const char* path;
        bool includeInactive;
        GameObject* expected;
    };
    // Only the parent is switched off. The button's own flag stays on, so the lookup has to go by
    // the state of the whole chain above it.
    panel->SetActive(false);
    const Case hidden[] = {
        {"Canvas/panel/ok", false, nullptr},
        {"Canvas/panel/ok", true, button},
        {"panel/ok", true, button},          // from an object at any depth
        {"Canvas/none", true, nullptr},
    };
    for (const Case& c : hidden) EXPECT_EQ(FindWidget(c.path, c.includeInactive), c.expected) << c.path;
    panel->SetActive(true);
    EXPECT_EQ(FindWidget("Canvas/panel/ok"), button);
    EXPECT_EQ(FindWidget("Canvas"), canvasObject);
    EXPECT_EQ(WidgetPath(button), "Canvas/panel/ok");
    // Half of 100 added to the corner at 10 gives 60. At 1080 x 1920 one canvas unit is one pixel.
    EXPECT_EQ(WidgetScreenCenter(button), Vector2(60, 60));
}

TEST_F(Query, PressGoesThroughTheEventSystem) {
    int clicks = 0;
    Box("start", {100, 100}, {300, 100})->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    WidgetPointer p = PressWidget("Canvas/start", step);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.hitPath, "Canvas/start");
    EXPECT_EQ(clicks, 1);

    // A cover over the button takes the press, as it would from a finger.
    Box("cover", {0, 0}, {1080, 1920});
    p = PressWidget("Canvas/start", step);
    // ok tells that a press was made, not that the named widget got it; hitPath tells who did.
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.hitPath, "Canvas/cover");
    EXPECT_EQ(clicks, 1);

    EXPECT_FALSE(PressWidget("Canvas/missing").ok);
    FindWidget("Canvas/start")->SetActive(false);
    WidgetPointer off = PressWidget("Canvas/start");
    EXPECT_FALSE(off.ok);
    EXPECT_NE(off.error.find("inactive"), std::string::npos);
}

TEST_F(Query, HoldAndDragFeedAFingerOverFrames) {
    GameObject* stick = Box("stick", {100, 100}, {200, 200});
    auto* trigger = stick->AddComponent<EventTrigger>();
    int downs = 0, ups = 0, drags = 0;
    trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { ++downs; });
    trigger->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { ++ups; });
    trigger->AddListener(EventTriggerType::Drag, [&](PointerEventData&) { ++drags; });

    // The finger stays down after the call returns, and 30 frames of holding still give one Down
    // and no Up.
    ASSERT_TRUE(HoldWidget("Canvas/stick").ok);
    Step(30);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
    ReleasePointer();
    Step();
    EXPECT_EQ(ups, 1);

    // The stick's centre is (200, 200), so the finger travels 500 to the right. Four moves give
    // four Drag events, and the release raises ups from 1 to 2.
    ASSERT_TRUE(DragWidget("Canvas/stick", {700, 200}, 4, step).ok);
    EXPECT_EQ(drags, 4);
    EXPECT_EQ(ups, 2);
}

TEST_F(Query, DumpShowsWhatAPlayerSees) {
    GameObject* panel = Box("panel", {100, 200}, {400, 300});
    GameObject* label = Box("label", panel->transform(), {0, 0}, {400, 100}, false);
    auto* text = label->AddComponent<Text>();
    text->text = "<color=#68FF00>12</color>/分钟";
    GameObject* go = Box("go", panel->transform(), {0, 150}, {200, 100});
    go->AddComponent<Button>()->interactable = false;
    Box("hidden", panel->transform(), {0, 0}, {10, 10})->SetActive(false);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // A group with no graphic of its own, fading in and not yet pressable.
    auto* fading = Box("fading", panel->transform(), {200, 150}, {100, 100}, false)->AddComponent<CanvasGroup>();
    fading->alpha = 0.5f;
    fading->interactable = false;
    // Half the screen size makes the scale factor 0.5, yet the rectangles below keep canvas units:
    // the label is still 400 wide, not 200.
    Screen::width = 540;
    Screen::height = 960;
    Step();

    nlohmann::json dump = DumpUiTree();
    EXPECT_EQ(dump["screen"]["width"], 540);
    EXPECT_EQ(dump["canvases"][0]["path"], "Canvas");
    EXPECT_EQ(dump["canvases"][0]["scaleFactor"], 0.5);
    // An unknown path gives a null value, so the checks on its fields fail instead of reading
    // another object's entry.
    auto find = [&](const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return o;
        return nlohmann::json();
    };
    nlohmann::json l = find("Canvas/panel/label");
    EXPECT_EQ(l["text"], "12/分钟");
    EXPECT_EQ(l["rect"], (nlohmann::json{{"x", 100}, {"y", 200}, {"w", 400}, {"h", 100}}));
    nlohmann::json b = find("Canvas/panel/go");
    EXPECT_EQ(b["interactable"], false);
    EXPECT_EQ(b["alpha"], 0.25);   // the group's half, times the disabled tint's half
    // The array is compared in order: Box adds the Image before the Button is added.
    EXPECT_EQ(b["widgets"], (nlohmann::json{"Image", "Button"}));
    nlohmann::json f = find("Canvas/panel/fading");
    EXPECT_EQ(f["interactable"], false);
    EXPECT_EQ(f["alpha"], 0.25);   // its own half under the panel's half
    nlohmann::json h = find("Canvas/panel/hidden");
    EXPECT_EQ(h["active"], false);
    EXPECT_FALSE(h.contains("alpha"));
}

}  // namespace
}  // namespace rh::test
