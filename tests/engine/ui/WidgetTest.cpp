/*
 * Drives toggles, sliders, filled images, buttons and input fields, mostly through pointer, key
 * and text input fed to the engine, and checks their values, looks and notifications. Each fixture
 * builds its widget with a Make helper and wraps the input in small functions that run a frame
 * after feeding it, so a test can look at the state between two events. Tables of cases cover the
 * value rules, with out-of-range and NaN numbers among them. Coordinates are screen pixels, which
 * equal canvas units at the fixture's screen size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace rh::test {
namespace {

class Widgets : public UiTest {};

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    struct Case {
        const char* name;
        bool allowSwitchOff;
        std::vector<int> taps;      // toggle indexes tapped in turn
        const char* states;         // after each tap: 1 on, 0 off
        int changes;                // onValueChanged calls in all
    };
    // Moving the selection counts twice, once for the toggle going off and once for the one going
    // on, so three moves make 6 calls. Tapping the one that is on changes nothing and reports
    // nothing. With switch-off allowed the group starts with none on, so on, off and on again make
    // 3.
    const Case cases[] = {
        // Without switch-off the group starts with its first toggle on.
        {"switching between three", false, {1, 2, 0}, "010 001 100", 6},
        {"the one on cannot be switched off", false, {0, 0}, "100 100", 0},
        {"with switch-off all may go off", true, {1, 1, 2}, "010 000 001", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = Box("group", {0, 0}, {1080, 300}, false);
        auto* group = g->AddComponent<ToggleGroup>();
        // Set before the first frame, because the group's Start decides by it whether to switch
        // the first toggle on.
        group->allowSwitchOff = c.allowSwitchOff;
        std::vector<Toggle*> toggles;
        int changes = 0;
        for (int i = 0; i < 3; ++i) {
            GameObject* t = Box("t" + std::to_string(i), g->transform(), {100.0f + 300.0f * i, 50}, {200, 200});
            // The mark covers the middle of the toggle, where the taps land, so a press on this
            // child has to reach the Toggle on its parent.
            GameObject* mark = Box("mark", t->transform(), {50, 50}, {100, 100});
            auto* toggle = t->AddComponent<Toggle>();
            toggle->graphic = mark->GetComponent<Image>();
            toggle->SetGroup(group);
            toggles.push_back(toggle);
        }
        Step();   // the group's Start
        // Listening starts after that frame, so the toggle switched on by the group itself is not
        // counted.
        for (Toggle* t : toggles) t->onValueChanged.AddListener([&](bool) { ++changes; });
        std::string states;
        for (int tap : c.taps) {
            // Toggle i spans x from 100 + 300 * i, 200 wide, and y from 50 to 250, so this is its
            // centre.
            Tap({200.0f + 300.0f * tap, 150});
            if (!states.empty()) states += ' ';
            for (Toggle* t : toggles) states += t->isOn() ? '1' : '0';
        }
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(changes, c.changes);
        for (Toggle* t : toggles) EXPECT_EQ(t->graphic->crossFadeAlpha(), t->isOn() ? 1.0f : 0.0f);
        // The listeners hold a reference to this pass's changes counter, and the next pass puts
        // its toggles in the same place, so the group goes before the pass ends.
        Destroy(g);
        Step();
    }
}

class Sliders : public UiTest {
protected:
    // A bar from x 40 to 1040 at y 500..540, with a fill area and a 40-wide handle.
    Slider* Make(SliderDirection dir = SliderDirection::LeftToRight) {
        GameObject* bar = Box("bar", {40, 500}, {1000, 40});
        GameObject* fillArea = Box("fillArea", bar->transform(), {0, 0}, {1000, 40}, false);
        // A zero size makes the fill exactly as large as the span between its anchors, and the
        // slider moves those with the value.
        GameObject* fill = Box("fill", fillArea->transform(), {0, 0}, {0, 0});
        GameObject* handleArea = Box("handleArea", bar->transform(), {0, 0}, {1000, 40}, false);
        GameObject* handle = Box("handle", handleArea->transform(), {0, 0}, {40, 40});
        auto* s = bar->AddComponent<Slider>();
        // The direction has to be known before the value is set below, since both decide where the
        // fill and the handle are anchored.
        s->direction = dir;
        s->fillRect = static_cast<RectTransform*>(fill->transform());
        auto* h = static_cast<RectTransform*>(handle->transform());
        h->SetPivot({0.5f, 0.5f});
        s->handleRect = h;
        s->SetValueWithoutNotify(0.0f);   // anchors the handle; then centre it on its anchor
        h->SetSizeDelta({40, 0});
        h->SetAnchoredPosition({0, 0});
        return s;
    }
    // Press, DragTo and Lift each feed one event for pointer 0 and run one frame. Unlike Tap they
    // leave the finger down in between, which a drag needs.
    void Press(Vector2 p) {
        Input::FeedPointer(0, PointerPhase::Down, p);
        Step();
    }
    void DragTo(Vector2 p) {
        Input::FeedPointer(0, PointerPhase::Move, p);
        Step();
    }
    void Lift(Vector2 p) {
        Input::FeedPointer(0, PointerPhase::Up, p);
        Step();
    }
};

TEST_F(Sliders, DraggingSetsAndClampsTheValue) {
    Slider* s = Make();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // (540 - 40) / 1000 = 0.5. The handle still stands at the left end, so this press hits the bar
    // and the value jumps to the finger.
    Press({540, 520});          // half way along the bar
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    DragTo({790, 520});
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
    DragTo({2000, 520});        // past the end
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    DragTo({-300, 900});        // past the start, off the bar: the drag still follows
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
    Lift({-300, 900});
    // One entry per change: lifting where the last drag ended adds none. This is compared before
    // the SetValue below, so the list holds the finger's changes alone.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.75f, 1.0f, 0.0f}));
    // The fill spans the value, the handle sits at it.
    s->SetValue(0.25f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(s->handleRect->position().x, 40.0f + 250.0f);
}

TEST_F(Sliders, ValuesClampRoundAndFollowTheDirection) {
    Slider* s = Make(SliderDirection::RightToLeft);
    // (290 - 40) / 1000 = 0.25 from the left, and 1 - 0.25 = 0.75 in this direction.
    Press({290, 520});          // a quarter from the left is three quarters from the right
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
    Lift({290, 520});

    s->minValue = 0.0f;
    s->maxValue = 10.0f;
    s->wholeNumbers = true;
    struct Case { float set, expected; };
    // Halves round to the even neighbour: 2.5 goes down to 2 and 3.5 up to 4. NaN needs a rule of
    // its own, because its comparisons are false and a plain clamp could let it through; it ends
    // at the minimum.
    const Case cases[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {15.0f, 10.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
    for (const Case& c : cases) {
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expected) << c.set;
    }
    // Grabbing the handle keeps it under the finger: no jump on the press.
    s->wholeNumbers = false;
    s->SetValue(5.0f);
    Vector2 handle(s->handleRect->position());
    // Five of ten puts the handle's centre at x 540, and 15 to the right is still inside its half
    // width of 20. Treated as a press on the bar, x 555 would give 10 x (1 - 0.515) = 4.85.
    Press(handle + Vector2(15, 0));
    EXPECT_FLOAT_EQ(s->value(), 5.0f);
    Lift(handle + Vector2(15, 0));
}

TEST_F(Sliders, AProgressBarIgnoresPresses) {
    Slider* s = Make();
    // Blocks the finger but not SetValue, which is what lets a slider serve as a pure display.
    s->interactable = false;
    Press({540, 520});
    Lift({540, 520});
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
    s->SetValue(0.4f);   // the game still drives it
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax().x, 0.4f);
}

TEST_F(Widgets, FillAmountStaysInRange) {
    auto* image = Box("bar", {0, 0}, {100, 10})->GetComponent<Image>();
    struct Case { float set, expected; };
    // Infinity is clamped like any large number, while NaN counts as empty.
    const Case cases[] = {{0.3f, 0.3f}, {-2.0f, 0.0f}, {1.7f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (const Case& c : cases) {
        image->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.expected) << c.set;
    }
}

TEST_F(Widgets, FillPolygons) {
    auto* image = Box("clock", {0, 0}, {100, 100})->GetComponent<Image>();
    image->type = ImageType::Filled;
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<Vector2> expected;
    };
    // Points are fractions of the image with y upwards, whatever its size in units. The meaning of
    // origin depends on the method: 0 is the left edge for Horizontal and the bottom for
    // Radial360, 1 is the top for Vertical. Radial shapes start with their pivot, then follow the
    // sweep and take in each corner it passes: a quarter clockwise from the bottom runs from (0.5,
    // 0) through (0, 0) to (0, 0.5). An amount of zero gives no points rather than a flat shape.
    const Case cases[] = {
        {"half from the left", FillMethod::Horizontal, 0, true, 0.5f, {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}},
        {"a quarter from the top", FillMethod::Vertical, 1, true, 0.25f, {{0, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}}},
        {"quarter clock from the bottom", FillMethod::Radial360, 0, true, 0.25f, {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}}},
        {"quarter clock, anticlockwise", FillMethod::Radial360, 0, false, 0.25f, {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 0.5f}}},
        {"full corner fan", FillMethod::Radial90, 0, true, 1.0f, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"half arc over the top", FillMethod::Radial180, 0, true, 0.5f, {{0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        {"empty", FillMethod::Radial360, 0, true, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        std::vector<Vector2> got = image->FillPolygon();
        // Stops the test on a wrong count, so the loop below cannot index past the end of
        // expected.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-5f) << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-5f) << i;
        }
    }
}

TEST_F(Widgets, SelectableStateAndTint) {
    GameObject* b = Box("b", {100, 100}, {200, 200});
    auto* button = b->AddComponent<Button>();
    auto* image = b->GetComponent<Image>();
    Input::FeedPointer(0, PointerPhase::Down, {150, 150});
    Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(image->canvasTint(), button->colors.pressedColor);
    Input::FeedPointer(0, PointerPhase::Up, {150, 150});
    Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    // The button's own interactable flag is untouched; a group on the same object is enough to
    // disable it, and the tint follows within one frame.
    b->AddComponent<CanvasGroup>()->interactable = false;
    Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image->canvasTint(), button->colors.disabledColor);
}

class Fields : public UiTest {
protected:
    InputField* Make() {
        GameObject* box = Box("field", {100, 100}, {400, 80});
        GameObject* label = Box("label", box->transform(), {0, 0}, {400, 80}, false);
        auto* f = box->AddComponent<InputField>();
        f->textComponent = label->AddComponent<Text>();
        // Records the text of each finished edit in order, so a test can check both how often
        // editing ended and with what.
        f->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        return f;
    }
    void Type(std::string_view text) {
        Input::FeedText(text);
        Step();
    }
    void Key(std::string_view key) {
        // Press and release are fed before the same frame, so the field must act on the key even
        // though it is already up when the frame runs.
        Input::FeedKey(key, true);
        Input::FeedKey(key, false);
        Step();
    }
    std::vector<std::string> ended;
};

TEST_F(Fields, TypingEditsTheFocusedField) {
    InputField* f = Make();
    Type("9");                                   // not focused yet: ignored
    // Inside the field, which spans 100 to 500 across and 100 to 180 up.
    Tap({200, 140});
    EXPECT_TRUE(f->isFocused());
    Type("12");
    Key("backspace");
    Type("3");
    EXPECT_EQ(f->text(), "13");
    EXPECT_EQ(f->textComponent->text, "13");
    Key("return");
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"13"}));

    Tap({200, 140});
    Type("45");
    Key("escape");                               // back to the text it had when focused
    EXPECT_EQ(f->text(), "13");
    Tap({200, 140});
    Type("7");
    Tap({900, 900});                             // a press elsewhere ends the edit
    EXPECT_FALSE(f->isFocused());
    // Every way of ending reports once: return with "13", escape with the restored "13", and the
    // press elsewhere with "137", as typing after a new focus appends here.
    EXPECT_EQ(ended, (std::vector<std::string>{"13", "13", "137"}));
}

TEST_F(Fields, FilterAndLimit) {
    InputField* f = Make();
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* set;
        const char* expected;
    };
    // A limit of 0 means no limit. Otherwise it counts characters, not bytes: three ideographs are
    // kept although they take nine bytes. The line break is dropped from this field, and an
    // integer keeps a minus sign just at the front.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "a\nb", "ab"},
        {InputField::ContentType::Standard, 3, "英雄等级", "英雄等"},
        {InputField::ContentType::IntegerNumber, 0, "-12x3-", "-123"},
        {InputField::ContentType::IntegerNumber, 2, "12345", "12"},
    };
    for (const Case& c : cases) {
        f->contentType = c.type;
        f->characterLimit = c.limit;
        // Cleared first so that each case starts from an empty field. The field is never focused
        // here: text set from code passes the same filter and limit at once, without a frame.
        f->SetTextWithoutNotify("");
        f->SetText(c.set);
        EXPECT_EQ(f->text(), c.expected) << c.set;
    }
}

}  // namespace
}  // namespace rh::test
