/*
 * Turns a text widget's fields into settings, then into measured lines. Settings() gathers the
 * fields, outline stroke and player's text scale; layout() and both preferred sizes start from it.
 * Only layout() keeps its result, in a mutable cache, while the preferred sizes run LayoutText on
 * each call.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace rh {

RichText Text::richText() const { return supportRichText ? ParseRichText(text) : PlainText(text); }

std::string Text::shownText() const { return richText().plain; }

TextSettings Text::Settings() const {
    TextSettings st;
    st.fontSize = fontSize;
    st.fontStyle = fontStyle;
    st.bestFit = resizeTextForBestFit;
    st.minSize = resizeTextMinSize;
    st.maxSize = resizeTextMaxSize;
    st.alignment = alignment;
    st.lineSpacing = lineSpacing;
    st.horizontalOverflow = horizontalOverflow;
    st.verticalOverflow = verticalOverflow;
    st.shape = fitShape;
    st.margin = std::max(fitMargin, 0.0f);
    // The stroke is the larger offset regardless of sign, so a distance of (1, -3) gives 3.
    if (const Outline* o = gameObject() ? gameObject()->GetComponent<Outline>() : nullptr; o && o->enabled() && o->effectColor.a > 0.0f)
        st.stroke = std::max(std::fabs(o->effectDistance.x), std::fabs(o->effectDistance.y));
    // The player's text size (TextScale): a larger size where the shape has room for it.
    if (const float scale = TextScale::Get(); scale > 1.0f) {
        auto scaled = [scale](int size) { return static_cast<int>(std::lround(static_cast<float>(size) * scale)); };
        // The minimum stays unscaled, so long text can still shrink as far as before.
        if (st.bestFit) {
            st.fontSize = scaled(st.fontSize);
            st.maxSize = scaled(st.maxSize);
        } else if (st.horizontalOverflow == HorizontalWrapMode::Wrap && st.verticalOverflow == VerticalWrapMode::Truncate) {
            // Best fit is borrowed to grow text only where it fits: size 20 at scale 1.5 gets the
            // range 20 to 30.
            st.bestFit = true;
            st.minSize = st.fontSize;
            st.maxSize = scaled(st.fontSize);
        }
    }
    return st;
}

const TextLayout& Text::layout() const {
    TextSettings st = Settings();
    RectTransform* rt = rectTransform();
    Vector2 box = rt ? rt->size() : Vector2{};
    uint32_t metrics = TextMetrics::generation();
    Cache& c = cache_;
    // The fields are public and change without notice, so the inputs themselves are compared. A
    // later rebuild overwrites the layout behind a reference returned earlier.
    if (!c.valid || c.text != text || c.rich != supportRichText || !(c.settings == st) || !(c.box == box) ||
        c.metrics != metrics) {
        c.text = text;
        c.rich = supportRichText;
        c.settings = st;
        c.box = box;
        c.metrics = metrics;
        c.layout = LayoutText(richText(), st, box);
        c.valid = true;
    }
    return c.layout;
}

float Text::preferredWidth() const {
    TextSettings st = Settings();
    // Also cancels best fit switched on by Settings() for scaling.
    st.bestFit = false;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(richText(), st, {}).size.x;
}

float Text::preferredHeight() const {
    TextSettings st = Settings();
    st.bestFit = false;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    RectTransform* rt = rectTransform();
    // Width stays bounded, so wrapped lines add height.
    return LayoutText(richText(), st, {rt ? rt->size().x : 0.0f, 0.0f}).size.y;
}

}  // namespace rh
