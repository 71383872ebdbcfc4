#pragma once
// Layout groups place their active children (those without LayoutElement::ignoreLayout) inside
// their own rectangle. They run at the start and at the end of every frame (see Canvas.h), outer
// groups before inner ones, and only write a child's rectangle when it would change. A laid-out
// child gets anchors at its parent's top-left corner; its pivot is kept.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace rh {

struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Per-child layout settings.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;     // the child is left where it is
    float preferredWidth = -1.0f;  // < 0: the child's current width
    float preferredHeight = -1.0f;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const;
    // The children this group places, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Places the children now.
    virtual void SetLayout() = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Puts a child at `pos` from the group's left (axis 0) or top (axis 1) edge with `size`.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    // Offset from the left/top edge at which content of `required` size starts (alignment).
    float StartOffset(int axis, float required) const;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis : uint8_t { Horizontal, Vertical };
    enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;   // where the first child goes
    Axis startAxis = Axis::Horizontal;        // fill rows first (Horizontal) or columns first
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;                  // columns or rows for the fixed constraints, >= 1

    void SetLayout() override;
};

// A row (Horizontal) or column (Vertical) of children, one after another with `spacing` between.
// With the defaults (no control, no expansion) children keep their own sizes and are only moved,
// so a row of tabs reflows while code changes their widths.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;       // set widths (to the preferred width, see LayoutElement)
    bool childControlHeight = false;
    bool childForceExpandWidth = false;   // share the spare room of the row between the children
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

protected:
    void Arrange(int mainAxis);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void SetLayout() override { Arrange(0); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void SetLayout() override { Arrange(1); }
};

}  // namespace rh
