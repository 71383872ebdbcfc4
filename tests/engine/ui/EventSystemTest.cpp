/*
 * Feeds raw pointer events through Input, steps frames, and checks which objects the event system
 * calls and in which order. Positions are screen pixels, and fed events take effect in the next
 * step, so several events fed before one step are handled in that same frame. Most tests attach an
 * EventLog that appends "name:Event" entries to one shared string, which makes order part of the
 * comparison; others count button clicks. The cases go from choosing the target, through clicks,
 * drags, drops and scrolling, to hover and to handlers that throw or remove their own object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace rh::test {
namespace {

// Holds the one string that every logger of a test writes to, so entries from different objects
// appear in the order they happened.
class Events : public UiTest {
protected:
    std::string log;
    // The logger keeps writing through this pointer to the fixture's string, so a test that taps
    // more than once must clear the string between checks.
    EventLog* Logged(GameObject* go) { return go->AddComponent<EventLog>(&log); }
};

// Two overlapping boxes, "below" first (drawn under) and "above" over it; each case changes the
// upper one (or what lies above it) and says which box the press reaches.
TEST_F(Events, PressReachesTheTopmostActiveRaycastTargetOnly) {
    struct Case {
        const char* name;
        std::function<void(GameObject* above, Events& t)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"upper box takes it", [](GameObject*, Events&) {}, "above:Down above:Up above:Click"},
        {"upper box inactive", [](GameObject* a, Events&) { a->SetActive(false); }, "below:Down below:Up below:Click"},
        {"upper graphic is no raycast target", [](GameObject* a, Events&) { a->GetComponent<Image>()->raycastTarget = false; },
         "below:Down below:Up below:Click"},
        {"upper graphic disabled", [](GameObject* a, Events&) { a->GetComponent<Image>()->SetEnabled(false); },
         "below:Down below:Up below:Click"},
        {"group over it blocks no raycasts", [](GameObject* a, Events&) { a->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "below:Down below:Up below:Click"},
        {"a child group that ignores its parents takes presses again",
         [](GameObject* a, Events&) {
             // The child has no handler of its own. It takes the press because it ignores the
             // blocking group on its parent, and the event then goes up to the logger on "above",
             // which is why the expected names are the parent's.
             a->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             GameObject* child = UiTest::Box("child", a->transform(), {0, 0}, {200, 200});
             child->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         "above:Down above:Up above:Click"},
        {"a transparent graphic still takes presses", [](GameObject* a, Events&) { a->GetComponent<Image>()->color.a = 0.0f; },
         "above:Down above:Up above:Click"},
        {"upper box clipped away by a mask",
         [](GameObject* a, Events& t) {
             // The mask covers only 0 to 50 on each axis, so the tap at 200 falls outside it
             // wherever the reparented box ends up.
             GameObject* mask = UiTest::Box("mask", t.canvasObject->transform(), {0, 0}, {50, 50}, false);
             mask->AddComponent<RectMask2D>();
             a->transform()->SetParent(mask->transform());
         },
         "below:Down below:Up below:Click"},
        {"upper box scaled to nothing", [](GameObject* a, Events&) { a->transform()->SetLocalScale({0, 0, 1}); },
         "below:Down below:Up below:Click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        GameObject* below = Box("below", {100, 100}, {300, 300});
        GameObject* above = Box("above", {150, 150}, {300, 300});
        Logged(below);
        Logged(above);
        c.change(above, *this);
        // The point lies in both boxes: "below" covers 100 to 400 and "above" 150 to 450.
        Tap({200, 200});
        EXPECT_EQ(log, c.expected);
        Destroy(below);
        Destroy(above);
        // Only the clipping case creates a mask. It has to go too, and a frame has to run, before
        // the next case builds boxes with the same names.
        if (GameObject* mask = FindChild("mask")) Destroy(mask);
        Step();
    }
}

// The three taps hit the same point, so only the canvas state decides. Main wins with order 5
// against the overlay's untouched one; then its order goes back to 0, so the third result can only
// come from the overlay being disabled.
TEST_F(Events, CanvasOrderDecidesBetweenCanvases) {
    GameObject* second = GameObject::CreateUI("Overlay");
    Canvas* overlay = second->AddComponent<Canvas>();
    Logged(Box("onOverlay", second->transform(), {100, 100}, {300, 300}));
    Logged(Box("onMain", {100, 100}, {300, 300}));
    Tap({200, 200});
    EXPECT_EQ(log, "onOverlay:Down onOverlay:Up onOverlay:Click");   // equal order: later root on top
    log.clear();
    canvas->sortingOrder = 5;
    Tap({200, 200});
    EXPECT_EQ(log, "onMain:Down onMain:Up onMain:Click");
    log.clear();
    overlay->SetEnabled(false);
    canvas->sortingOrder = 0;
    Tap({200, 200});
    EXPECT_EQ(log, "onMain:Down onMain:Up onMain:Click");
}

// A click needs press and release on the same button. In the third case the release lands on b,
// which covers 600 to 800, but the press began on a, so neither counts. The first case moves about
// 14 pixels before the release and still clicks, since the pointer never leaves the button.
TEST_F(Events, ClickNeedsTheReleaseOverThePressedButton) {
    struct Case {
        const char* name;
        Vector2 down, up;
        int clicksA, clicksB;
    };
    const Case cases[] = {
        {"release on it", {150, 150}, {160, 160}, 1, 0},
        {"slide off and release outside", {150, 150}, {900, 900}, 0, 0},
        {"slide onto another button", {150, 150}, {650, 150}, 0, 0},
        {"press outside, release on it", {900, 900}, {150, 150}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int a = 0, b = 0;
        GameObject* boxA = Box("a", {100, 100}, {200, 200});
        GameObject* boxB = Box("b", {600, 100}, {200, 200});
        boxA->AddComponent<Button>()->onClick.AddListener([&] { ++a; });
        boxB->AddComponent<Button>()->onClick.AddListener([&] { ++b; });
        Input::FeedPointer(0, PointerPhase::Down, c.down);
        Step();
        // Move and release arrive in one frame, so the release must be judged by the new position
        // and not by what was under the pointer in the frame before.
        Input::FeedPointer(0, PointerPhase::Move, c.up);
        Input::FeedPointer(0, PointerPhase::Up, c.up);
        Step();
        EXPECT_EQ(a, c.clicksA);
        EXPECT_EQ(b, c.clicksB);
        Destroy(boxA);
        Destroy(boxB);
        Step();
    }
}

// Both buttons cover the same rectangle and the locked one is on top. Two zero counts show that
// locking a button removes its click but not its graphic as a raycast target, so the press does
// not fall through.
TEST_F(Events, NonInteractableButtonGetsNoClickAndStillBlocksWhatIsBelow) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> lock;
    };
    const Case cases[] = {
        {"its own flag", [](GameObject* b) { b->GetComponent<Button>()->interactable = false; }},
        {"a group above it", [](GameObject* b) { b->AddComponent<CanvasGroup>()->interactable = false; }},
        {"the component disabled", [](GameObject* b) { b->GetComponent<Button>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0, below = 0;
        GameObject* under = Box("under", {100, 100}, {300, 300});
        under->AddComponent<Button>()->onClick.AddListener([&] { ++below; });
        GameObject* button = Box("button", {100, 100}, {300, 300});
        button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        c.lock(button);
        Tap({200, 200});
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(below, 0);
        Destroy(under);
        Destroy(button);
        Step();
    }
}

TEST_F(Events, DragReachesTheTriggerWithDeltas) {
    GameObject* tile = Box("tile", {100, 100}, {200, 200});
    auto* trigger = tile->AddComponent<EventTrigger>();
    std::string seen;
    // The type is captured by value because the loop variable is gone when the events arrive. It
    // indexes the names by its numeric value, so the table depends on the order of the
    // enumerators; the empty entries are types with no listener here.
    for (EventTriggerType t : {EventTriggerType::PointerDown, EventTriggerType::BeginDrag, EventTriggerType::Drag,
                               EventTriggerType::EndDrag, EventTriggerType::PointerUp, EventTriggerType::PointerClick})
        trigger->AddListener(t, [&seen, t](PointerEventData& e) {
            const char* names[] = {"", "", "down", "up", "click", "", "begin", "drag", "end", ""};
            seen += std::string(names[static_cast<int>(t)]) + "(" + std::to_string(static_cast<int>(e.delta.x)) + ") ";
        });

    Input::FeedPointer(0, PointerPhase::Down, {150, 150});
    Step();
    Input::FeedPointer(0, PointerPhase::Move, {155, 150});   // inside the 10-pixel threshold
    Step();
    // The press was at 150, so 175 is 25 pixels away and starts the drag. The reported delta is
    // that of the last move, 175 - 155 = 20, not the distance from the press. The second move of
    // the frame is delivered on its own with 205 - 175 = 30 instead of being merged with the
    // first.
    Input::FeedPointer(0, PointerPhase::Move, {175, 150});
    Input::FeedPointer(0, PointerPhase::Move, {205, 150});
    Step();
    Input::FeedPointer(0, PointerPhase::Up, {205, 150});
    Step();
    // The release over the tile still clicks: the trigger is its own drag handler.
    EXPECT_EQ(seen, "down(0) begin(20) drag(20) drag(30) up(0) click(0) end(0) ");
}

// The tile itself stays where it is, so at 650 the ray finds the bin. The dragged tile still
// receives Up and EndDrag, with the bin's Drop between them, and gets no Click because the release
// is not over it.
TEST_F(Events, DropReachesTheTargetUnderTheFinger) {
    GameObject* bin = Box("bin", {600, 100}, {200, 200});
    Logged(bin);
    GameObject* tile = Box("tile", {100, 100}, {200, 200});
    Logged(tile);
    Input::FeedPointer(0, PointerPhase::Down, {150, 150});
    Step();
    Input::FeedPointer(0, PointerPhase::Move, {650, 150});
    Step();
    Input::FeedPointer(0, PointerPhase::Up, {650, 150});
    Step();
    EXPECT_EQ(log, "tile:Down tile:BeginDrag tile:Drag tile:Up bin:Drop tile:EndDrag");
}

TEST_F(Events, AScrollViewTakesTheDragFromAButtonInIt) {
    GameObject* view = Box("view", {0, 0}, {1080, 800});
    view->AddComponent<RectMask2D>();
    GameObject* content = Box("content", view->transform(), {0, 0}, {3000, 800}, false);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = static_cast<RectTransform*>(content->transform());
    scroll->vertical = false;
    // Clamping without inertia makes the positions exact: the content stops at its edge at once
    // and does not move on after the release.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    int clicks = 0;
    GameObject* stage = Box("stage", content->transform(), {100, 100}, {200, 200});
    stage->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    Tap({200, 200});
    EXPECT_EQ(clicks, 1);

    // This press misses the stage button, which covers 100 to 300, and lands on the view. Moving
    // from 600 to 300 shifts the content by the full -300, with nothing taken off for the drag
    // threshold.
    Input::FeedPointer(0, PointerPhase::Down, {600, 200});
    Step();
    Input::FeedPointer(0, PointerPhase::Move, {300, 200});
    Step();
    auto* rt = static_cast<RectTransform*>(content->transform());
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -300.0f);
    // 1000 is 400 to the right of the press, which would put the content at +400 and open a gap at
    // the left. Back at 0, the button is again under x = 200 for the next press.
    Input::FeedPointer(0, PointerPhase::Move, {1000, 200});   // back past the left edge: clamped
    Input::FeedPointer(0, PointerPhase::Up, {1000, 200});
    Step();
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0.0f);
    EXPECT_EQ(clicks, 1);

    // A press on the button that turns into a scroll does not click it.
    Input::FeedPointer(0, PointerPhase::Down, {200, 200});
    Step();
    // The pointer goes 50 pixels away and returns, so the release is over the button again. The
    // click is still lost, because the scroll view had taken the drag by then.
    Input::FeedPointer(0, PointerPhase::Move, {150, 200});
    Input::FeedPointer(0, PointerPhase::Move, {200, 200});
    Input::FeedPointer(0, PointerPhase::Up, {200, 200});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, TwoPointersAreIndependent) {
    GameObject* joystick = Box("joystick", {100, 100}, {300, 300});
    Logged(joystick);
    GameObject* skill = Box("skill", {700, 100}, {200, 200});
    int clicks = 0;
    skill->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    Input::FeedPointer(0, PointerPhase::Down, {200, 200});
    Step();
    // The second finger taps while the first is held. Its release clears only its own pressed
    // object, and the joystick still gets its Up and Click later.
    Tap({800, 200}, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::current().pressedObject(0), joystick);
    EXPECT_EQ(EventSystem::current().pressedObject(1), nullptr);
    Input::FeedPointer(0, PointerPhase::Up, {200, 200});
    Step();
    EXPECT_EQ(log, "joystick:Down joystick:Up joystick:Click");
    EXPECT_EQ(EventSystem::current().pressedObject(0), nullptr);
}

// A game component on a parent receives presses on its child graphics.
class Stick : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    int downs = 0, ups = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

TEST_F(Events, PressesBubbleToTheNearestHandler) {
    // The root has handlers but no graphic, and the knob, covering 200 to 300, has a graphic but
    // no handlers. A press therefore needs the knob to be hit and the parent to handle it.
    GameObject* root = Box("stick", {100, 100}, {300, 300}, false);
    auto* stick = root->AddComponent<Stick>();
    Box("knob", root->transform(), {100, 100}, {100, 100});
    Tap({250, 250});
    EXPECT_EQ(stick->downs, 1);
    EXPECT_EQ(stick->ups, 1);
    Tap({120, 120});   // on the stick's rectangle but on no graphic
    EXPECT_EQ(stick->downs, 1);
}

// Entering reports the child before its parent. Moving from the item to bare panel exits only the
// item, since the panel stays on the hovered path and is not entered a second time.
TEST_F(Events, HoverEntersAndExitsAlongThePath) {
    GameObject* panel = Box("panel", {100, 100}, {400, 400});
    GameObject* item = Box("item", panel->transform(), {0, 0}, {100, 100});
    Logged(panel)->logHover = true;
    Logged(item)->logHover = true;
    Input::FeedPointer(0, PointerPhase::Move, {150, 150});
    Step();
    Input::FeedPointer(0, PointerPhase::Move, {400, 400});
    Step();
    Input::FeedPointer(0, PointerPhase::Move, {900, 900});
    Step();
    EXPECT_EQ(log, "item:Enter panel:Enter item:Exit panel:Exit");
}

TEST_F(Events, AThrowingHandlerIsReportedAndTheOthersStillRun) {
    GameObject* b = Box("b", {100, 100}, {200, 200});
    int later = 0;
    auto* button = b->AddComponent<Button>();
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { ++later; });
    // Clears earlier entries so that the text found below comes from this tap.
    Log::ClearHistory();
    Tap({150, 150});
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(Log::HistoryContains("boom"));
}

// Covers handlers that change the tree while their own event is being delivered: one hides the
// panel that holds the button, the other destroys the button itself. The event system must get
// through the rest of the tap without relying on the object still being there or active.
TEST_F(Events, AClickMayDestroyOrHideItsOwnPanel) {
    GameObject* panel = Box("panel", {100, 100}, {400, 400});
    GameObject* close = Box("close", panel->transform(), {0, 0}, {100, 100});
    close->AddComponent<Button>()->onClick.AddListener([panel] { panel->SetActive(false); });
    Logged(close);
    Tap({150, 150});
    EXPECT_FALSE(panel->activeSelf());
    GameObject* kill = Box("kill", {600, 100}, {100, 100});
    kill->AddComponent<Button>()->onClick.AddListener([kill] { Destroy(kill); });
    Tap({650, 150});
    EXPECT_EQ(FindChild("kill"), nullptr);
}

TEST_F(Events, PointerOverAnInterfaceGraphic) {
    Box("b", {100, 100}, {200, 200});
    EventSystem& es = EventSystem::current();
    EXPECT_FALSE(es.IsPointerOverGameObject());
    Input::FeedPointer(0, PointerPhase::Down, {150, 150});
    Step();
    EXPECT_TRUE(es.IsPointerOverGameObject(0));
    EXPECT_TRUE(es.IsPointerOverGameObject());
    Input::FeedPointer(0, PointerPhase::Move, {900, 900});
    Step();
    EXPECT_FALSE(es.IsPointerOverGameObject(0));
    // Pointer 7 was never fed, and asking about it is a plain false.
    EXPECT_FALSE(es.IsPointerOverGameObject(7));
}

}  // namespace
}  // namespace rh::test
