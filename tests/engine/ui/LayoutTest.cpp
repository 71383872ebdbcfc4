/*
 * Builds small widget trees on the fixture's canvas, gives them a grid, row or column layout
 * group, runs a frame and compares where the children ended up. Corners flattens the placed
 * children into one string, so an expectation reads as a list of positions. Group settings are
 * plain fields written before the frame that has to apply them. Two of the tests then alter a live
 * group or its children and step again, with no explicit rebuild call in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace rh::test {
namespace {

class Layout : public UiTest {
protected:
    // Bottom-left corners of the children, relative to the group's top-left corner, as "x,y".
    static std::string Corners(GameObject* group) {
        // y counts downwards here: it is the gap between the group's top edge and the child's top
        // edge, so a child flush with the group's upper left prints 0,0. Subtracting the group's
        // own rectangle keeps the result independent of where the group stands on the canvas.
        auto* g = static_cast<RectTransform*>(group->transform());
        Rect gr = g->worldRect();
        std::string out;
        for (Transform* c : g->children()) {
            // Entries follow child order. An inactive child leaves no entry, while an active child
            // that opts out of the layout is still printed.
            if (!c->gameObject()->activeSelf()) continue;
            Rect r = static_cast<RectTransform*>(c)->worldRect();
            if (!out.empty()) out += ' ';
            out += std::to_string(static_cast<int>(r.x - gr.x)) + "," + std::to_string(static_cast<int>(gr.yMax() - r.yMax()));
        }
        return out;
    }
};

TEST_F(Layout, GridPlacesCellsByCornerAxisAndConstraint) {
    using G = GridLayoutGroup;
    struct Case {
        const char* name;
        G::Corner corner;
        G::Axis axis;
        G::Constraint constraint;
        int count;
        TextAnchor align;
        const char* expected;   // top-left of each of five cells, from the group's top-left
    };
    // A 400 x 300 group with 100 x 100 cells, 10 apart, padding 5: three columns fit.
    const Case cases[] = {
        {"rows from the upper left", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::Flexible, 0,
         TextAnchor::UpperLeft, "5,5 115,5 225,5 5,115 115,115"},
        {"rows from the lower right", G::Corner::LowerRight, G::Axis::Horizontal, G::Constraint::Flexible, 0,
         TextAnchor::UpperLeft, "225,115 115,115 5,115 225,5 115,5"},
        {"columns first", G::Corner::UpperLeft, G::Axis::Vertical, G::Constraint::Flexible, 0, TextAnchor::UpperLeft,
         "5,5 5,115 115,5 115,115 225,5"},
        {"two fixed columns", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::FixedColumnCount, 2,
         TextAnchor::UpperLeft, "5,5 115,5 5,115 115,115 5,225"},
        {"one fixed row", G::Corner::UpperRight, G::Axis::Horizontal, G::Constraint::FixedRowCount, 1,
         TextAnchor::UpperLeft, "445,5 335,5 225,5 115,5 5,5"},
        {"centred block", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::Flexible, 0, TextAnchor::MiddleCenter,
         "40,45 150,45 260,45 40,155 150,155"},
    };
    // Flexible counts come from the space inside the padding: 390 across holds 3 x 100 + 2 x 10 =
    // 320, and a fourth column would need 430; 290 down holds two rows (210), not three (320).
    // Starting at the lower right mirrors the cells within the 320 x 210 block, which itself stays
    // at the upper left. Centring gives (400 - 320) / 2 = 40 and (300 - 210) / 2 = 45. A fixed
    // count may overflow: with two columns the fifth cell ends at 225 + 100 = 325.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Box("grid", {100, 100}, {400, 300}, false);
        auto* grid = go->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->spacing = {10, 10};
        grid->padding = {5, 5, 5, 5};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->childAlignment = c.align;
        for (int i = 0; i < 5; ++i) Box("cell" + std::to_string(i), go->transform(), {0, 0}, {50, 50});
        Step();
        EXPECT_EQ(Corners(go), c.expected);
        Destroy(go);
        Step();
    }
}

TEST_F(Layout, GridSkipsInactiveAndIgnoredChildrenAndFollowsChanges) {
    GameObject* go = Box("grid", {0, 0}, {400, 300}, false);
    auto* grid = go->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    GameObject* a = Box("a", go->transform(), {0, 0}, {10, 10});
    GameObject* b = Box("b", go->transform(), {0, 0}, {10, 10});
    GameObject* c = Box("c", go->transform(), {0, 0}, {10, 10});
    Step();
    EXPECT_EQ(Corners(go), "0,0 100,0 200,0");
    b->SetActive(false);
    Step();
    // With b inactive its cell is not kept free: c moves up from 200 to 100.
    EXPECT_EQ(Corners(go), "0,0 100,0");
    c->AddComponent<LayoutElement>()->ignoreLayout = true;
    // c keeps the top anchor and the 100 x 100 size from its last placement by the grid, so its
    // bottom edge lies 250 below the group's top and its top edge at 250 - 100 = 150.
    static_cast<RectTransform*>(c->transform())->SetAnchoredPosition({300, -250});
    grid->cellSize = {150, 120};   // as the narrow-screen rule changes it at run time
    Step();
    EXPECT_EQ(Corners(go), "0,0 300,150");
    EXPECT_EQ(static_cast<RectTransform*>(a->transform())->size(), Vector2(150, 120));
}

TEST_F(Layout, RowFollowsChangingWidths) {
    // Five tabs across the bottom: the selected one 320 wide, the others 190 (1080 in all).
    GameObject* bar = Box("tabs", {0, 0}, {1080, 200}, false);
    bar->AddComponent<HorizontalLayoutGroup>();
    std::vector<RectTransform*> tabs;
    for (int i = 0; i < 5; ++i)
        tabs.push_back(static_cast<RectTransform*>(
            Box("tab" + std::to_string(i), bar->transform(), {0, 0}, {i == 2 ? 320.0f : 190.0f, 200})->transform()));
    Step();
    EXPECT_EQ(Corners(bar), "0,0 190,0 380,0 700,0 890,0");
    // Half way through moving the selection from tab 2 to tab 3.
    tabs[2]->SetSizeWithCurrentAnchors(0, 250);
    // 250 + 260 equals the earlier 320 + 190, so the border between the two tabs moves from 700 to
    // 380 + 250 = 630 while the last tab stays at 890.
    tabs[3]->SetSizeWithCurrentAnchors(0, 260);
    Step();
    EXPECT_EQ(Corners(bar), "0,0 190,0 380,0 630,0 890,0");
}

TEST_F(Layout, ColumnControlsAndExpands) {
    GameObject* col = Box("list", {0, 0}, {300, 1000}, false);
    auto* v = col->AddComponent<VerticalLayoutGroup>();
    v->spacing = 20;
    v->padding = {10, 10, 10, 10};
    v->childControlWidth = true;
    v->childForceExpandWidth = true;
    for (int i = 0; i < 3; ++i) Box("row" + std::to_string(i), col->transform(), {0, 0}, {50, 100});
    Step();
    // Each row starts 100 + 20 below the one before. The heights stay at 100 because just the
    // width is controlled, and the width becomes 300 less the padding of 10 on both sides.
    EXPECT_EQ(Corners(col), "10,10 10,130 10,250");
    EXPECT_EQ(static_cast<RectTransform*>(col->transform()->GetChild(0))->size(), Vector2(280, 100));
}

}  // namespace
}  // namespace rh::test
