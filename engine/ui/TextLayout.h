#pragma once
// Rich-text parsing and line layout for Text widgets. The engine lays text out (wrapping, best
// fit, alignment) with one set of font metrics so that the simulator, the UI dump and the desktop
// agree on what a text looks like; front ends draw the placed runs it answers.
//
// Markup (when a text supports rich text): <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name
// (black, blue, cyan, gray, grey, green, magenta, orange, red, white, yellow) ... </color>, <b>,
// </b>, <i>, </i>. Tags nest. A tag that is unknown, malformed or never closed is shown as typed.
//
// Metrics: by default an estimate (ASCII characters 0.55 x the font size wide, others 1.0, line
// height 1.15 x the size); the desktop installs the real font's measures with
// TextMetrics::Install. All lengths are canvas units; font sizes are canvas units too.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace rh {

enum class FontStyle : uint8_t { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };
// The shape a text sits in, inside its rectangle: the rectangle itself, the ellipse inscribed in
// it (a round badge), or the capsule inscribed in it (a pill with round ends, as wide as the
// rectangle's shorter side).
enum class TextShape : uint8_t { Rect, Ellipse, Capsule };

// A stretch of text with one look. `color` is empty where the widget's own colour applies.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct RichText {
    std::string plain;             // the shown text, tags removed
    std::vector<TextRun> runs;     // in order; their texts joined give `plain`
};
RichText ParseRichText(std::string_view markup);
// The same for a text that does not support rich text: one run, tags shown as typed.
RichText PlainText(std::string_view text);

struct TextSettings {
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit keeps the text's ink inside `shape` less `margin` on every side. The ink is the
    // lines' block (the widest line, and font-size-high glyphs on the last line) grown by
    // `stroke` (an outline drawn round the glyphs). With the plain rectangle and no margin the
    // block need only fit the rectangle as the lines do.
    TextShape shape = TextShape::Rect;
    float margin = 0.0f;           // canvas units, >= 0
    float stroke = 0.0f;           // canvas units, >= 0
    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct PlacedRun {
    TextRun run;
    float x = 0.0f;                // from the line's left edge
    float width = 0.0f;
};
struct TextLine {
    std::vector<PlacedRun> runs;
    float x = 0.0f;                // left edge, from the rectangle's left edge
    float top = 0.0f;              // top edge, downwards from the rectangle's top edge
    float width = 0.0f;
};
struct TextLayout {
    int fontSize = 0;              // the size used (best fit may choose another than fontSize)
    float lineHeight = 0.0f;       // distance between line tops, line spacing included
    std::vector<TextLine> lines;   // only the lines shown
    Vector2 size;                  // extent of all lines (before truncation)
    bool truncated = false;        // lines were dropped because they did not fit the height
};

// Lays `text` out in a rectangle of `box` canvas units. With vertical Truncate a line is kept
// while its glyphs (font-size high) end inside the box, and the first line always shows, so a
// text in a box a little short of its line height does not vanish. Best fit picks the largest
// size in [minSize, maxSize] at which every line fits (the box's width too when wrapping) and
// the ink fits the shape less its margin.
TextLayout LayoutText(const RichText& text, const TextSettings& settings, Vector2 box);

// Font measures of the running engine (an engine service; the default is the estimate above).
class TextMetrics {
public:
    using AdvanceFn = std::function<float(std::string_view utf8, int fontSize, FontStyle style)>;
    using LineHeightFn = std::function<float(int fontSize)>;
    static void Install(AdvanceFn advance, LineHeightFn lineHeight);
    static float Advance(std::string_view utf8, int fontSize, FontStyle style);
    static float LineHeight(int fontSize);
    // Grows with every Install, so cached layouts know to redo their work.
    static uint32_t generation();
};

// How much larger than their own size texts are drawn: the player's text size (an engine
// service; 1 unless set, never below 1). A text grows only as far as its shape allows and never
// shrinks below what it shows at scale 1 (Text::layout):
//   - a text with best fit scales its font size and the top of its range; it still picks the
//     largest size that fits;
//   - a text without best fit that wraps and truncates in its rectangle takes the largest size
//     from its own up to the scaled one at which it fits there;
//   - a text that may overflow its rectangle keeps its size (its shape is not its rectangle).
class TextScale {
public:
    static void Set(float scale);
    static float Get();
};

// UTF-8 helpers shared by text widgets and input fields.
namespace utf8 {
// Byte length of the code point starting at s[i] (1 for a broken byte).
size_t CodePointLength(std::string_view s, size_t i);
size_t CountCodePoints(std::string_view s);
// The first `n` code points of s.
std::string_view Prefix(std::string_view s, size_t n);
// s without its last code point.
std::string_view DropLast(std::string_view s);
}  // namespace utf8

}  // namespace rh
