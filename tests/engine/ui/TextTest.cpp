/*
 * Checks how marked-up text is parsed into styled runs, then how a text widget wraps, sizes,
 * aligns and measures it. Two helpers flatten runs and laid-out lines into short strings, so that
 * a table row can hold its whole expected result. Widget tests build a label at font size 20,
 * change its fields directly and read the layout again, relying on each read to reflect the latest
 * values. Most expected numbers follow from the estimated metrics: 0.55 of the font size per ASCII
 * character and 1.15 of it per line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace rh::test {
namespace {

// Runs as "text[#RRGGBB]" (or "text[-]" where the widget's colour applies), joined by '|'.
std::string Runs(const RichText& r) {
    std::string out;
    for (const TextRun& run : r.runs) {
        // Every run adds at least its brackets, so an empty string here means the first run, even
        // if that run's text is empty.
        if (!out.empty()) out += '|';
        out += run.text + "[";
        if (run.color) {
            Color32 c = Color32::From(*run.color);
            char hex[10];
            std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.r, c.g, c.b);
            out += hex;
            // Alpha is shown in decimal and only when not fully opaque: #FF000080 gives
            // "#FF0000/128".
            if (c.a != 255) out += "/" + std::to_string(c.a);
        } else {
            out += "-";
        }
        if (run.bold) out += " b";
        if (run.italic) out += " i";
        out += "]";
    }
    return out;
}

TEST(RichTextParsing, ColourTagsAndRuns) {
    struct Case {
        const char* markup;
        const char* plain;
        const char* runs;
    };
    // Markup that isn't recognised stays in the plain text as typed, including a tag that is never
    // closed, a malformed colour with its closing tag, and a size tag. Uncoloured text between two
    // coloured runs, even a single space, forms its own run, and a nested bold run keeps the
    // enclosing colour.
    const Case cases[] = {
        {"<color=#68FF00>1.2K</color>/分钟", "1.2K/分钟", "1.2K[#68FF00]|/分钟[-]"},
        {"<color=#8BE9F5>等级:</color> <color=#FFFFFF>5</color>", "等级: 5", "等级:[#8BE9F5]| [-]|5[#FFFFFF]"},
        {"<color=#FF000080>half</color>", "half", "half[#FF0000/128]"},
        {"<color=red>a<b>b</b></color>c", "abc", "a[#FF0000]|b[#FF0000 b]|c[-]"},
        {"<color=#FF0000>never closed", "<color=#FF0000>never closed", "<color=#FF0000>never closed[-]"},
        {"<color=#12>bad</color>", "<color=#12>bad</color>", "<color=#12>bad</color>[-]"},
        {"<size=40>big</size> 1<2", "<size=40>big</size> 1<2", "<size=40>big</size> 1<2[-]"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        RichText r = ParseRichText(c.markup);
        EXPECT_EQ(r.plain, c.plain);
        EXPECT_EQ(Runs(r), c.runs);
    }
}

class Texts : public UiTest {
protected:
    Text* Make(Vector2 size, const std::string& s) {
        Text* t = Box("label", {0, 0}, size, false)->AddComponent<Text>();
        t->text = s;
        t->fontSize = 20;
        return t;
    }
    // Joins the text of a line's runs without their styling, so only the positions of the line
    // breaks are compared.
    static std::string Lines(const TextLayout& l) {
        std::string out;
        for (const TextLine& line : l.lines) {
            if (!out.empty()) out += '/';
            for (const PlacedRun& r : line.runs) out += r.run.text;
        }
        return out;
    }
};

// With the estimated metrics an ASCII character is 11 units wide at size 20, a CJK one 20.
TEST_F(Texts, WrapsAtSpacesAndBetweenCjkCharacters) {
    struct Case {
        const char* text;
        float width;
        HorizontalWrapMode wrap;
        const char* lines;
    };
    // At width 40 three ASCII characters fit (33) and a fourth does not (44), so a word too long
    // for the line is split inside. At width 70 three CJK characters fit (60) and four do not
    // (80). The space at a wrap point appears on neither line.
    const Case cases[] = {
        {"hello world", 100, HorizontalWrapMode::Wrap, "hello/world"},
        {"hello world", 200, HorizontalWrapMode::Wrap, "hello world"},
        {"hello world", 40, HorizontalWrapMode::Wrap, "hel/lo/wor/ld"},
        {"请先通过第十关！", 70, HorizontalWrapMode::Wrap, "请先通/过第十/关！"},
        {"line\nbreak", 500, HorizontalWrapMode::Wrap, "line/break"},
        {"hello world", 40, HorizontalWrapMode::Overflow, "hello world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text* t = Make({c.width, 500}, c.text);
        t->horizontalOverflow = c.wrap;
        EXPECT_EQ(Lines(t->layout()), c.lines);
        Destroy(t->gameObject());
    }
}

TEST_F(Texts, BestFitTruncationAndAlignment) {
    Text* t = Make({110, 30}, "hello world");
    // Best fit: the largest size whose lines fit the box: 18 still fits one line (108.9 wide).
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 6;
    t->resizeTextMaxSize = 40;
    // Size 19 would need 114.95 of the 110 units; wrapped onto two lines it would be 43.7 high in
    // a box of 30.
    EXPECT_EQ(t->layout().fontSize, 18);
    EXPECT_EQ(Lines(t->layout()), "hello world");
    // Turned off again (as the language switch does), the size is the one set.
    t->resizeTextForBestFit = false;
    t->fontSize = 20;
    EXPECT_EQ(t->layout().fontSize, 20);
    EXPECT_EQ(Lines(t->layout()), "hello");   // the second line does not fit 30 units
    EXPECT_TRUE(t->layout().truncated);
    t->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(t->layout().lines.size(), 2u);

    t->text = "ab";
    t->alignment = TextAnchor::LowerRight;
    // Offsets are measured from the box's left and top edges, so lower right gives x = 88 and top
    // = 7.
    const TextLine& line = t->layout().lines.at(0);
    EXPECT_FLOAT_EQ(line.x, 110.0f - 22.0f);
    EXPECT_FLOAT_EQ(line.top, 30.0f - 23.0f);   // one line of 1.15 x 20
    EXPECT_FLOAT_EQ(t->preferredWidth(), 22.0f);
}

// Numbers in badges and counters: best fit keeps the glyphs (font-size high, 0.55 x the size
// wide per character with the estimated metrics) and an Outline's stroke inside the shape less
// its margin.
TEST_F(Texts, BestFitKeepsTheInkInsideItsShapeLessTheMargin) {
    struct Case {
        const char* name;
        const char* text;
        Vector2 box;
        TextShape shape;
        float margin;
        float outline;   // Outline's effect distance, 0: none
        int size;
    };
    const Vector2 square{100, 100}, pill{200, 60};
    // For an ellipse the corners of the ink must stay within the curve: "88" at 67 has a diagonal
    // of about 99.6 in a circle of 100. A margin of 10 leaves 80, and an outline of 2 adds 4 to
    // both width and height, so 59 by 54 at size 50 just fits. With a plain rectangle and no
    // margin the outline does not reduce the size. In the capsule only the part beyond the
    // straight middle meets the round ends, which allows 51 but not 52.
    const Case cases[] = {
        {"rectangle as before", "88", square, TextShape::Rect, 0, 2, 90},          // 99 wide of 100
        {"rectangle less a margin", "88", square, TextShape::Rect, 10, 0, 72},     // 79.2 of 80
        {"ellipse", "88", square, TextShape::Ellipse, 0, 0, 67},                   // corners on the circle
        {"ellipse less a margin", "88", square, TextShape::Ellipse, 10, 0, 53},
        {"ellipse, margin and outline", "88", square, TextShape::Ellipse, 10, 2, 50},
        {"one digit is larger", "8", square, TextShape::Ellipse, 10, 0, 70},
        {"nothing fits: the smallest", "88888888", square, TextShape::Ellipse, 45, 0, 6},
        {"a square capsule is a circle", "88", square, TextShape::Capsule, 0, 0, 67},
        {"a wide rectangle", "888.8K", pill, TextShape::Rect, 0, 0, 60},
        {"a wide capsule rounds its ends", "888.8K", pill, TextShape::Capsule, 0, 0, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* t = Make(c.box, c.text);
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 6;
        // The upper limit lies above every expected size, so the shape decides the result, not
        // this cap.
        t->resizeTextMaxSize = 100;
        t->fitShape = c.shape;
        t->fitMargin = c.margin;
        if (c.outline > 0) t->gameObject()->AddComponent<Outline>()->effectDistance = {c.outline, -c.outline};
        EXPECT_EQ(t->layout().fontSize, c.size);
        Destroy(t->gameObject());
    }
}

TEST_F(Texts, InstalledMetricsReplaceTheEstimate) {
    Text* t = Make({1000, 100}, "abc");
    EXPECT_FLOAT_EQ(t->preferredWidth(), 33.0f);
    // The replacement makes each byte as wide as the font size, so "abc" goes from 33 to 60. The
    // label itself is unchanged between the two reads, so a width kept from the first would fail
    // here.
    TextMetrics::Install([](std::string_view s, int size, FontStyle) { return static_cast<float>(s.size() * size); },
                         [](int size) { return 2.0f * size; });
    EXPECT_FLOAT_EQ(t->preferredWidth(), 60.0f);
    EXPECT_FLOAT_EQ(t->layout().lineHeight, 40.0f);
}

TEST_F(Texts, ShownTextDropsTagsOnlyWithRichText) {
    Text* t = Make({500, 100}, "<color=#FF0000>9</color>/4");
    EXPECT_EQ(t->shownText(), "9/4");
    t->supportRichText = false;
    EXPECT_EQ(t->shownText(), "<color=#FF0000>9</color>/4");
}

// Counts are in code points, not bytes: the first sample has eight bytes but four code points, and
// dropping its kind of last character removes three bytes at once. An empty string stays empty.
TEST(Utf8, CountCutAndDrop) {
    EXPECT_EQ(utf8::CountCodePoints("英雄ab"), 4u);
    EXPECT_EQ(utf8::Prefix("英雄ab", 1), "英");
    EXPECT_EQ(utf8::DropLast("ab英"), "ab");
    EXPECT_EQ(utf8::DropLast(""), "");
}

}  // namespace
}  // namespace rh::test
