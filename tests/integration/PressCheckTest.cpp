// What a script press finds at its widget, on a bare interface: the cases a finger would miss.
#include <gtest/gtest.h>

#include "app/sim/PressCheck.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace rh::test {
namespace {

// Adds nothing to UiTest; the empty class gives these tests a suite name of their own.
class PressCheck : public UiTest {};

// Each widget differs from a pressable button in one way, so its case has one reason to fail.
// Creation order matters for the last pair in the left column: "cover" is made after "under" and
// so lies above it, its y range of 1100 to 1500 enclosing the button's 1200 to 1300. The button
// "inGroup" is left interactable itself; the refusal comes from the CanvasGroup on its parent.
TEST_F(PressCheck, SaysWhatAFingerWouldFindAtTheWidget) {
    GameObject* ok = Box("ok", {100, 100}, {300, 100});
    ok->AddComponent<Button>();
    Box("caption", ok->transform(), {0, 0}, {300, 100}, false)->AddComponent<Text>()->raycastTarget = false;
    GameObject* off = Box("off", {100, 300}, {300, 100});
    off->AddComponent<Button>()->interactable = false;
    GameObject* group = Box("group", {100, 500}, {300, 300}, false);
    group->AddComponent<CanvasGroup>()->interactable = false;
    Box("inGroup", group->transform(), {0, 0}, {300, 100})->AddComponent<Button>();
    Box("stick", {600, 100}, {300, 300})->AddComponent<EventTrigger>();
    Box("picture", {600, 500}, {300, 300});
    Box("label", {600, 900}, {300, 100}, false)->AddComponent<Text>()->raycastTarget = false;
    Box("under", {100, 1200}, {300, 100})->AddComponent<Button>();
    Box("cover", {0, 1100}, {1080, 400});
    GameObject* panel = Box("panel", {0, 1600}, {1080, 300}, false);
    Box("close", panel->transform(), {0, 0}, {100, 100})->AddComponent<Button>();
    panel->SetActive(false);
    Box("away", {2000, 100}, {100, 100})->AddComponent<Button>();
    Step();

    // `found` is the whole expected answer, compared exactly; empty means that the press would go
    // through.
    struct Case {
        const char* path;
        const char* found;
    };
    // A broken path is reported at its first missing step: for "Canvas/ok/none/deeper" that is
    // "none", and "deeper" is not mentioned. A hidden widget is likewise explained by the inactive
    // ancestor, here the panel around "close".
    const Case cases[] = {
        {"Canvas/ok", ""},
        {"Canvas/ok/caption", ""},   // the finger lands on the button the caption sits on
        {"Canvas/stick", ""},        // a widget that takes pointer events of its own
        {"Canvas/nothingHere", "nothing there (\"Canvas\" has no child \"nothingHere\")"},
        {"Canvas/ok/none/deeper", "nothing there (\"Canvas/ok\" has no child \"none\")"},
        {"Menu/ok", "nothing there (no object \"Menu\" in the scene)"},
        {"Canvas/panel/close", "hidden (\"Canvas/panel\" is not active)"},
        {"Canvas/away", "off the screen"},
        {"Canvas/label", "nothing there takes a finger (no graphic that catches it)"},
        {"Canvas/under", "covered by \"Canvas/cover\""},
        {"Canvas/picture", "takes no press"},
        {"Canvas/off", "not interactable"},
        {"Canvas/group/inGroup", "not interactable"},
    };
    // The check leaves the widgets unpressed, and EXPECT lets the remaining rows run after a
    // mismatch.
    for (const Case& c : cases) EXPECT_EQ(sim::WhyNotPressable(c.path), c.found) << c.path;
}

}  // namespace
}  // namespace rh::test
