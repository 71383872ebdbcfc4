/*
 * Positions the children of a rectangle in a grid, a row or a column. Groups register with the
 * event system while enabled, and a layout pass collects the children that take part, measures the
 * block they need, asks StartOffset where it begins and places each child one axis at a time
 * through SetChildAlongAxis. Positions are measured from the parent's top-left corner, growing
 * right and down, and are turned into y-up anchored positions only at that last step.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace rh {

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(c);
        if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
        // ignoreLayout counts only while its LayoutElement is enabled; disabling the element puts
        // the child back into the layout.
        if (auto* le = rt->gameObject()->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::OnEnable() { EventSystem::current().AddLayoutGroup(this); }
void LayoutGroup::OnDisable() { EventSystem::current().RemoveLayoutGroup(this); }

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Anchor at the parent's top-left corner; `pos` runs right (axis 0) or down (axis 1).
    const Vector2 corner{0.0f, 1.0f};
    // Here and below, setters are called only when a value differs, so repeating a pass with
    // unchanged input writes nothing.
    if (child->anchorMin() != corner || child->anchorMax() != corner) child->SetAnchors(corner, corner);
    Vector2 sd = child->sizeDelta();
    Vector2 ap = child->anchoredPosition();
    if (axis == 0) {
        sd.x = size;
        // The anchored position is that of the pivot, not the edge: pos 10, size 100 and pivot 0.5
        // give 60.
        ap.x = pos + size * child->pivot().x;
    } else {
        sd.y = size;
        // The pivot is measured from the bottom but `pos` from the top, hence 1 - pivot, and y
        // points up, hence the minus. With pos 10, size 40 and pivot 0.25 the result is -(10 + 30)
        // = -40.
        ap.y = -(pos + size * (1.0f - child->pivot().y));
    }
    if (child->sizeDelta() != sd) child->SetSizeDelta(sd);
    if (child->anchoredPosition() != ap) child->SetAnchoredPosition(ap);
}

float LayoutGroup::StartOffset(int axis, float required) const {
    RectTransform* rt = rectTransform();
    Vector2 size = rt ? rt->size() : Vector2{};
    float available = axis == 0 ? size.x : size.y;
    float withPadding = required + (axis == 0 ? padding.horizontal() : padding.vertical());
    float surplus = available - withPadding;
    int a = static_cast<int>(childAlignment);
    // The alignment is read as a 3x3 table, column a % 3 and row a / 3, giving 0, 0.5 or 1 of the
    // surplus. With 300 available, 200 required and padding of 10 on both sides, the surplus is 80
    // and a centred block starts at 10 + 40 = 50. A negative surplus shifts centred content back
    // past the padding, so it overflows on both sides.
    float along = axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
    return (axis == 0 ? padding.left : padding.top) + surplus * along;
}

// ---- grid ----

void GridLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    std::vector<RectTransform*> kids = LayoutChildren();
    const int n = static_cast<int>(kids.size());
    if (n == 0) return;
    const Vector2 size = rt->size();

    int countX = 1, countY = 1;
    // At least 1, because the count is used as a divisor below.
    const int fixed = std::max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) {
        countX = fixed;
        // Rounds up so a part-filled row still counts: 7 children in 3 columns need 3 rows.
        countY = (n + countX - 1) / countX;
    } else if (constraint == Constraint::FixedRowCount) {
        countY = fixed;
        countX = (n + countY - 1) / countY;
    } else {
        // As many cells as fit the rectangle (at least one each way).
        auto fit = [](float room, float cell, float gap) {
            if (cell + gap <= 0.0f) return INT_MAX;
            // n cells have n - 1 gaps, so one gap is added to the room before dividing. Room 320
            // with cells of 100 and gaps of 10 gives 330 / 110 = 3; the small 0.001 keeps rounding
            // errors from losing a cell that fits exactly.
            return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
        };
        countX = fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        countY = fit(size.y - padding.vertical(), cellSize.y, spacing.y);
    }

    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = countX;
        // Counts the cells in use rather than those that would fit, so alignment applies to the
        // visible block: 2 children in a row with room for 5 are centred as 2 cells.
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, (n + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, (n + perMainAxis - 1) / perMainAxis);
    }
    const Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                           static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};

    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            // Fills along the start axis first: with 3 per row, child 4 lands at x = 1, y = 1.
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the cells in use: with actualX 3, column 0 becomes column 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

// ---- row / column ----

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    std::vector<RectTransform*> kids = LayoutChildren();
    if (kids.empty()) return;
    // Reversed before measuring, so sizes and kids keep matching indices.
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    const Vector2 box = rt->size();
    const int cross = 1 - axis;
    const bool controlMain = axis == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = axis == 0 ? childControlHeight : childControlWidth;
    const bool expandMain = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = axis == 0 ? childForceExpandHeight : childForceExpandWidth;
    auto preferred = [](RectTransform* c, int ax) {
        if (auto* le = c->gameObject()->GetComponent<LayoutElement>(); le && le->enabled()) {
            float p = ax == 0 ? le->preferredWidth : le->preferredHeight;
            // A negative preferred size means none is set, and the child's present size is used;
            // zero is a real preference.
            if (p >= 0.0f) return p;
        }
        Vector2 s = c->size();
        return ax == 0 ? s.x : s.y;
    };

    const float innerMain = (axis == 0 ? box.x - padding.horizontal() : box.y - padding.vertical());
    const float innerCross = (cross == 0 ? box.x - padding.horizontal() : box.y - padding.vertical());
    std::vector<float> sizes;
    // The early return on an empty list matters here, since size() - 1 is unsigned and would wrap.
    float total = spacing * static_cast<float>(kids.size() - 1);
    for (RectTransform* c : kids) {
        sizes.push_back(controlMain ? preferred(c, axis) : (axis == 0 ? c->size().x : c->size().y));
        total += sizes.back();
    }
    // Spare room: shared out as extra size (controlled) or as a larger slot (not controlled).
    float extra = 0.0f;
    // With 300 inside, children of 100 and 80 and spacing 20, total is 200 and each child gets 50
    // extra. Controlled children become 150 and 130 wide; others keep their size inside slots that
    // large.
    if (expandMain && total < innerMain) extra = (innerMain - total) / static_cast<float>(kids.size());
    // Once the spare room is shared out the block fills the inside, so StartOffset finds no
    // surplus and starts at the leading padding.
    const float used = expandMain && total < innerMain ? innerMain : total;
    float pos = StartOffset(axis, used);
    const float crossStart = cross == 0 ? padding.left : padding.top;
    const int a = static_cast<int>(childAlignment);
    const float crossAlong = cross == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;

    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* c = kids[i];
        float slot = sizes[i] + extra;
        float mainSize = controlMain ? slot : sizes[i];
        // Places an uncontrolled child within its larger slot by the alignment; for a controlled
        // child slot and size are equal, so the shift is zero.
        float mainPos = pos + (slot - mainSize) * (axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f);
        SetChildAlongAxis(c, axis, mainPos, mainSize);

        float crossSize = cross == 0 ? c->size().x : c->size().y;
        // Expanding across the axis resizes a child only if that side is controlled; otherwise the
        // child keeps its size and is just aligned.
        if (controlCross) crossSize = expandCross ? innerCross : preferred(c, cross);
        SetChildAlongAxis(c, cross, crossStart + (innerCross - crossSize) * crossAlong, crossSize);
        // Advances by the slot, not the child's size, so extra room pushes later children along.
        pos += slot + spacing;
    }
}

}  // namespace rh
