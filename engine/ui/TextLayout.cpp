/*
 * Turns text, with or without markup, into placed lines of styled runs. ParseRichText or PlainText
 * makes the runs; LayoutText hands them to LayoutAt, which measures each code point (Shape), cuts
 * the sequence into lines (BreakLines), aligns the lines in the box and joins glyphs of one look
 * back into runs. With best fit, LayoutAt runs again at other sizes until the search settles. The
 * metric functions and the text scale live in services of the current engine, so without an engine
 * the built-in estimates and scale 1 apply.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace rh {

// ---- UTF-8 ----

namespace utf8 {
// The lead byte alone decides the length; continuation bytes are not checked. `i` must be below
// s.size(), which makes the result at least 1, so loops that advance by it come to an end.
size_t CodePointLength(std::string_view s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence cut short by the end of the string counts just the bytes that are left: a lead
    // byte 0xE4 with one byte after it gives 2, not 3.
    return std::min(n, s.size() - i);
}

size_t CountCodePoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += CodePointLength(s, i)) ++n;
    return n;
}

// Stops at `n` code points or at the end, whichever comes first, so too large a count gives all of
// `s`. The result is a view into the caller's bytes.
std::string_view Prefix(std::string_view s, size_t n) {
    size_t i = 0;
    for (; i < s.size() && n > 0; --n) i += CodePointLength(s, i);
    return s.substr(0, i);
}

std::string_view DropLast(std::string_view s) {
    if (s.empty()) return s;
    size_t i = s.size() - 1;
    // Step back over continuation bytes (10xxxxxx) to the lead byte.
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return s.substr(0, i);
}
}  // namespace utf8

namespace {

// Picks the formula by the number of bytes in the one code point passed in. The bytes E2 82 AC
// give 0x2000 | 0x80 | 0x2C = 0x20AC. A lone broken byte comes out as its own value.
uint32_t Decode(std::string_view cp) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(cp[i])); };
    switch (cp.size()) {
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default: return cp.empty() ? 0 : b(0);
    }
}

// CJK scripts and full-width forms: a line may break before or after any of them.
bool IsWide(uint32_t c) { return c >= 0x2E80; }

// Punctuation that must not start a line.
bool NoBreakBefore(uint32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
        case 0xFF09: case 0x300B: case 0x300D: case 0x300F: case 0x201D: case 0x2019: case 0xFF05:
        case ',': case '.': case '!': case '?': case ':': case ';': case ')': case '%':
            return true;
        default:
            return false;
    }
}

// ---- metrics ----

struct MetricsState {
    TextMetrics::AdvanceFn advance;
    TextMetrics::LineHeightFn lineHeight;
    // Starts at 1, so that the 0 answered without an engine differs from the first real state.
    uint32_t generation = 1;
};

MetricsState* State() {
    Engine* e = Engine::Current();
    return e ? &e->Service<MetricsState>() : nullptr;
}

float EstimateAdvance(std::string_view s, int fontSize) {
    float w = 0.0f;
    for (size_t i = 0; i < s.size();) {
        size_t n = utf8::CodePointLength(s, i);
        // One-byte code points count as narrow, longer ones as a full font size wide: "aé" at size
        // 20 gives 11 + 20 = 31.
        w += (n == 1 ? 0.55f : 1.0f) * static_cast<float>(fontSize);
        i += n;
    }
    return w;
}

// ---- rich text ----

const struct {
    const char* name;
    uint32_t rgb;
} kColourNames[] = {
    {"black", 0x000000}, {"blue", 0x0000FF}, {"cyan", 0x00FFFF}, {"gray", 0x808080}, {"grey", 0x808080},
    {"green", 0x008000}, {"magenta", 0xFF00FF}, {"orange", 0xFFA500}, {"red", 0xFF0000},
    {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
};

std::optional<Color> ParseColourValue(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        // The length includes the '#', so this admits six or eight digits.
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        return Color::Parse(v);
    }
    for (const auto& c : kColourNames)
        if (v == c.name) return Color::Hex(c.rgb);
    return std::nullopt;
}

// One level of open markup. It holds the complete look inside the tag, copied from the level
// outside and then changed, so closing a tag is a plain pop.
struct Style {
    std::string tag;   // "color", "b" or "i"
    std::optional<Color> color;
    bool bold = false, italic = false;
};

}  // namespace

RichText PlainText(std::string_view text) {
    RichText r;
    r.plain = std::string(text);
    if (!text.empty()) r.runs.push_back({r.plain, std::nullopt, false, false});
    return r;
}

RichText ParseRichText(std::string_view s) {
    RichText out;
    // The bottom entry is the look outside all tags. It is never popped, so stack.back() is valid
    // throughout.
    std::vector<Style> stack{Style{}};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        const Style& st = stack.back();
        TextRun run{pending, st.color, st.bold, st.italic};
        // Joins text to the previous run when the look is the same, as an empty pair of tags
        // leaves it: "a<b></b>c" gives the single run "ac".
        if (!out.runs.empty() && out.runs.back().color == run.color && out.runs.back().bold == run.bold &&
            out.runs.back().italic == run.italic)
            out.runs.back().text += pending;
        else
            out.runs.push_back(std::move(run));
        out.plain += pending;
        pending.clear();
    };
    // Whether a closing tag for `name` follows `from` (so that an opening tag there is honoured).
    auto closedLater = [&](std::string_view name, size_t from) {
        std::string close = "</" + std::string(name) + ">";
        return s.find(close, from) != std::string_view::npos;
    };

    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            size_t end = s.find('>', i + 1);
            if (end != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, end - i - 1);
                bool handled = false;
                if (!tag.empty() && tag.front() == '/') {
                    std::string_view name = tag.substr(1);
                    // A closing tag counts when it names the innermost open tag. Otherwise it
                    // stays in the text as typed and the stack is left alone.
                    if (stack.size() > 1 && stack.back().tag == name) {
                        flush();
                        stack.pop_back();
                        handled = true;
                    }
                } else {
                    Style next = stack.back();
                    // Without '=' `eq` is npos and `name` is the whole tag, so the tests below can
                    // refuse both "color" with no value and "b=1".
                    size_t eq = tag.find('=');
                    std::string_view name = tag.substr(0, eq);
                    if (name == "color" && eq != std::string_view::npos) {
                        if (auto c = ParseColourValue(tag.substr(eq + 1)); c && closedLater(name, end)) {
                            next.color = c;
                            handled = true;
                        }
                    } else if ((name == "b" || name == "i") && eq == std::string_view::npos && closedLater(name, end)) {
                        (name == "b" ? next.bold : next.italic) = true;
                        handled = true;
                    }
                    if (handled) {
                        // The pending text belongs to the look outside this tag. flush reads
                        // stack.back(), so it has to run before the push, just as it runs before
                        // the pop above.
                        flush();
                        next.tag = std::string(name);
                        stack.push_back(std::move(next));
                    }
                }
                if (handled) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // A '<' that opened no accepted tag is copied like any other character and the scan goes
        // on right behind it. In "<<b>x</b>" the first '<' is therefore shown and the <b> after it
        // still works.
        size_t n = utf8::CodePointLength(s, i);
        pending.append(s.substr(i, n));
        i += n;
    }
    flush();
    return out;
}

// ---- metrics facade ----

void TextMetrics::Install(AdvanceFn advance, LineHeightFn lineHeight) {
    MetricsState* st = State();
    if (!st) return;
    st->advance = std::move(advance);
    st->lineHeight = std::move(lineHeight);
    ++st->generation;
}

float TextMetrics::Advance(std::string_view s, int fontSize, FontStyle style) {
    MetricsState* st = State();
    // An empty function falls back to the estimate, so the two measures can be installed
    // independently of each other.
    if (st && st->advance) return st->advance(s, fontSize, style);
    return EstimateAdvance(s, fontSize);
}

float TextMetrics::LineHeight(int fontSize) {
    MetricsState* st = State();
    if (st && st->lineHeight) return st->lineHeight(fontSize);
    return 1.15f * static_cast<float>(fontSize);
}

uint32_t TextMetrics::generation() {
    MetricsState* st = State();
    return st ? st->generation : 0;
}

namespace {
struct ScaleState {
    float scale = 1.0f;
};
}  // namespace

void TextScale::Set(float scale) {
    if (Engine* e = Engine::Current()) e->Service<ScaleState>().scale = std::max(scale, 1.0f);
}

float TextScale::Get() {
    Engine* e = Engine::Current();
    return e ? e->Service<ScaleState>().scale : 1.0f;
}

// ---- layout ----

namespace {

struct Glyph {
    std::string_view text;   // one code point
    uint32_t code;
    size_t run;
    float width;
};

FontStyle StyleOf(const TextRun& r, FontStyle base) {
    // Markup adds to the widget's style and can't take away from it: a bold run on an Italic base
    // gives BoldAndItalic.
    bool bold = r.bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    bool italic = r.italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return bold && italic ? FontStyle::BoldAndItalic : bold ? FontStyle::Bold : italic ? FontStyle::Italic : FontStyle::Normal;
}

// Measures each code point on its own, so a line's width is the plain sum of its glyphs, which the
// later steps rely on. The glyphs hold views into text.runs and must not outlive `text`.
std::vector<Glyph> Shape(const RichText& text, int size, FontStyle base) {
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < text.runs.size(); ++r) {
        std::string_view s = text.runs[r].text;
        FontStyle style = StyleOf(text.runs[r], base);
        for (size_t i = 0; i < s.size();) {
            size_t n = utf8::CodePointLength(s, i);
            std::string_view cp = s.substr(i, n);
            uint32_t code = Decode(cp);
            float w = code == '\n' ? 0.0f : TextMetrics::Advance(cp, size, style);
            glyphs.push_back({cp, code, r, w});
            i += n;
        }
    }
    return glyphs;
}

// A line as a range of glyphs [begin, end).
struct Span {
    size_t begin, end;
};

// Lines may break after a space or on either side of a wide character. A break before a space is
// refused, which keeps spaces at the end of the line they follow.
bool CanBreakBefore(const std::vector<Glyph>& g, size_t k) {
    if (k == 0 || k >= g.size()) return false;
    uint32_t prev = g[k - 1].code, cur = g[k].code;
    if (cur == ' ' || NoBreakBefore(cur)) return false;
    return prev == ' ' || IsWide(prev) || IsWide(cur);
}

std::vector<Span> BreakLines(const std::vector<Glyph>& g, float width, bool wrap) {
    std::vector<Span> lines;
    size_t start = 0;
    float w = 0.0f;
    size_t lastBreak = 0;   // last break opportunity inside the current line (0: none)
    for (size_t k = 0; k < g.size(); ++k) {
        if (g[k].code == '\n') {
            // The newline itself is in neither line: this one ends before it and the next starts
            // after it.
            lines.push_back({start, k});
            start = k + 1;
            w = 0.0f;
            lastBreak = 0;
            continue;
        }
        if (k > start && CanBreakBefore(g, k)) lastBreak = k;
        w += g[k].width;
        if (!wrap || w <= width + 1e-3f || k == start || g[k].code == ' ') continue;
        // Overflow: break at the last opportunity, or inside the word when there is none.
        size_t at = lastBreak > start ? lastBreak : k;
        lines.push_back({start, at});
        start = at;
        lastBreak = 0;
        w = 0.0f;
        // The glyphs from the break up to `k` move to the new line, so its width is summed afresh
        // before the outer loop goes on with k + 1.
        for (size_t j = start; j <= k; ++j) {
            if (j > start && CanBreakBefore(g, j)) lastBreak = j;
            w += g[j].width;
        }
    }
    // The last line is added even if it has no glyphs, so text ending in a newline gets an empty
    // line at the end.
    lines.push_back({start, g.size()});
    return lines;
}

float SpanWidth(const std::vector<Glyph>& g, Span s) {
    size_t end = s.end;
    while (end > s.begin && g[end - 1].code == ' ') --end;   // trailing spaces take no room
    float w = 0.0f;
    for (size_t k = s.begin; k < end; ++k) w += g[k].width;
    return w;
}

struct Attempt {
    TextLayout layout;
    bool fits = false;
};

// Whether a centred block of ink `w` x `h` (before its stroke) lies inside the settings' shape
// in `box`, less the margin. A block fits when its corners do: an ellipse's when
// (w/W)^2 + (h/H)^2 <= 1; a capsule's when they lie within its radius of its spine.
bool InkFits(const TextSettings& st, Vector2 box, float w, float h) {
    if (st.shape == TextShape::Rect && st.margin <= 0.0f) return true;   // the lines' own test holds
    const float W = box.x - 2.0f * st.margin, H = box.y - 2.0f * st.margin;
    float iw = w + 2.0f * st.stroke, ih = h + 2.0f * st.stroke;
    if (W <= 0.0f || H <= 0.0f) return false;
    switch (st.shape) {
        case TextShape::Rect: return iw <= W + 1e-3f && ih <= H + 1e-3f;
        case TextShape::Ellipse: {
            const float x = iw / W, y = ih / H;
            return x * x + y * y <= 1.0f + 1e-4f;
        }
        case TextShape::Capsule: {
            const bool wide = W >= H;
            const float radius = (wide ? H : W) * 0.5f, spine = (wide ? W : H) * 0.5f - radius;
            // Swaps the ink for an upright capsule, so that `iw` runs along the spine in both
            // cases. For a 100 x 40 capsule the radius is 20 and the half spine 30; ink 80 x 20
            // reaches 10 beyond the spine and 10 across, and 100 + 100 <= 400 fits.
            if (!wide) std::swap(iw, ih);
            const float beyond = std::max(0.0f, iw * 0.5f - spine), across = ih * 0.5f;
            return beyond * beyond + across * across <= radius * radius * (1.0f + 1e-4f);
        }
    }
    return true;
}

Attempt LayoutAt(const RichText& text, const TextSettings& st, Vector2 box, int size) {
    Attempt a;
    TextLayout& out = a.layout;
    out.fontSize = size;
    out.lineHeight = TextMetrics::LineHeight(size) * st.lineSpacing;
    std::vector<Glyph> g = Shape(text, size, st.fontStyle);
    bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
    // Empty text must give no lines at all, whereas BreakLines would answer one empty line.
    std::vector<Span> spans = text.plain.empty() ? std::vector<Span>{} : BreakLines(g, box.x, wrap);

    float widest = 0.0f;
    std::vector<float> widths;
    for (Span s : spans) {
        widths.push_back(SpanWidth(g, s));
        widest = std::max(widest, widths.back());
    }
    const size_t n = spans.size();
    out.size = {widest, static_cast<float>(n) * out.lineHeight};

    // A line fits when its glyphs (font size high) end inside the box; at least one line shows.
    size_t shown = n;
    if (st.verticalOverflow == VerticalWrapMode::Truncate && n > 0) {
        // The first line needs `size` of height and each further one a full line height. With size
        // 14 and line height 16.1, a box 31 high leaves 17, so floor(1.05) + 1 = 2 lines fit; at
        // 30 high it is 1.
        float room = box.y - static_cast<float>(size);
        size_t fitting = room < 0.0f ? 0 : static_cast<size_t>(std::floor(room / out.lineHeight + 1e-4f)) + 1;
        shown = std::clamp<size_t>(fitting, 1, n);
        out.truncated = fitting < n;
    }
    // Tests all lines, not just the shown ones, so truncated text never counts as fitting. The
    // last line needs only the font size: three lines at size 20 and line height 23 need 66, while
    // out.size reports 69.
    a.fits = (n == 0 || box.y + 1e-3f >= static_cast<float>(n - 1) * out.lineHeight + static_cast<float>(size)) &&
             (!wrap || widest <= box.x + 1e-3f) && (n == 0 || InkFits(st, box, widest, static_cast<float>(n - 1) * out.lineHeight + static_cast<float>(size)));

    // Relies on TextAnchor listing its values row by row, three to a row. LowerCenter is 7: 7 % 3
    // = 1 gives h = 0.5 and 7 / 3 = 2 gives v = 1.
    const int anchor = static_cast<int>(st.alignment);
    const float h = static_cast<float>(anchor % 3) * 0.5f;
    const float v = static_cast<float>(anchor / 3) * 0.5f;
    // Negative when overflowing lines are taller than the box and not top-aligned: four lines of
    // 16 centred in 50 start at -7.
    const float blockTop = (box.y - static_cast<float>(shown) * out.lineHeight) * v;
    for (size_t li = 0; li < shown; ++li) {
        TextLine line;
        line.width = widths[li];
        line.x = (box.x - line.width) * h;
        line.top = blockTop + static_cast<float>(li) * out.lineHeight;
        float x = 0.0f;
        for (size_t k = spans[li].begin; k < spans[li].end; ++k) {
            // Starts a new placed run where the look changes and at the start of each line, so a
            // run that wraps is split between lines.
            if (line.runs.empty() || line.runs.back().run.color != text.runs[g[k].run].color ||
                line.runs.back().run.bold != text.runs[g[k].run].bold ||
                line.runs.back().run.italic != text.runs[g[k].run].italic) {
                const TextRun& src = text.runs[g[k].run];
                line.runs.push_back({TextRun{"", src.color, src.bold, src.italic}, x, 0.0f});
            }
            PlacedRun& pr = line.runs.back();
            pr.run.text.append(g[k].text);
            pr.width += g[k].width;
            x += g[k].width;
        }
        // Trailing spaces of a wrapped line are not drawn.
        while (!line.runs.empty()) {
            PlacedRun& last = line.runs.back();
            while (!last.run.text.empty() && last.run.text.back() == ' ') {
                last.run.text.pop_back();
                // Takes off what Shape added for this space, so it must be measured at the same
                // size and style. A run left empty is dropped and the run before it is trimmed in
                // turn.
                last.width -= TextMetrics::Advance(" ", size, StyleOf(last.run, st.fontStyle));
            }
            if (!last.run.text.empty()) break;
            line.runs.pop_back();
        }
        out.lines.push_back(std::move(line));
    }
    return a;
}

}  // namespace

TextLayout LayoutText(const RichText& text, const TextSettings& st, Vector2 box) {
    if (!st.bestFit) return LayoutAt(text, st, box, std::max(st.fontSize, 0)).layout;
    // The largest size in [minSize, maxSize] at which everything fits (binary search: a smaller
    // size never needs more room), else minSize.
    int lo = std::max(std::min(st.minSize, st.maxSize), 1), hi = std::max(st.maxSize, lo);
    Attempt best = LayoutAt(text, st, box, lo);
    if (!best.fits) return best.layout;
    while (lo < hi) {
        // Rounds up so that `lo = mid` always makes progress: with lo 10 and hi 11, rounding down
        // would try 10 again for ever. `best` holds the layout for `lo` throughout.
        int mid = (lo + hi + 1) / 2;
        Attempt a = LayoutAt(text, st, box, mid);
        if (a.fits) {
            lo = mid;
            best = std::move(a);
        } else {
            hi = mid - 1;
        }
    }
    return best.layout;
}

}  // namespace rh
