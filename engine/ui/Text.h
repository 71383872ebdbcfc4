#pragma once
// A text widget, and the outline and shadow effects that front ends draw behind it.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace rh {

class Text : public Graphic {
public:
    std::string text;
    std::string font;              // font name for front ends; empty: the game's default font
    int fontSize = 14;             // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    bool resizeTextForBestFit = false;   // best fit: the largest size in [min, max] that fits
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit keeps the glyphs, and the stroke of a visible Outline on the same object, inside
    // this shape of the rectangle less fitMargin on every side (see TextSettings).
    TextShape fitShape = TextShape::Rect;
    float fitMargin = 0.0f;        // canvas units, >= 0

    // The text as a player reads it (tags removed when rich text is on), and its coloured runs.
    std::string shownText() const;
    RichText richText() const;
    // Lines, runs and the size chosen for the current rectangle (worked out again only when the
    // text, a setting, the rectangle or the font measures changed).
    const TextLayout& layout() const;
    // Size the text needs without wrapping at fontSize (for layouts and "as wide as its text").
    float preferredWidth() const;
    float preferredHeight() const;

private:
    TextSettings Settings() const;
    struct Cache {
        std::string text;
        bool rich = false;
        TextSettings settings;
        Vector2 box;
        uint32_t metrics = 0;
        bool valid = false;
        TextLayout layout;
    };
    mutable Cache cache_;
};

// Draws the text a second time, offset and in another colour, behind it.
class Shadow : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{1.0f, -1.0f};   // canvas units
    bool useGraphicAlpha = true;           // multiply the effect's alpha by the text's
};

// Draws the text four more times around it (at +-x, +-y of effectDistance). It is a Shadow, so
// look for Outline before Shadow when both could be present.
class Outline : public Shadow {};

}  // namespace rh
