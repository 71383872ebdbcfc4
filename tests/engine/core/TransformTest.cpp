/*
 * Checks how world placement follows from parents, how reparenting and sibling moves change the
 * tree, and how UI rectangles are laid out from anchors. Each test gets its own Engine from the
 * fixture, builds a few objects, changes them and reads the results straight back. No frame is run
 * in between, so a change has to show in the very next read.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace rh {
namespace {

class Transforms : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(Transforms, WorldFollowsParentAndCacheInvalidates) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // A yaw of 90 degrees turns +z into +x, so the child stands at 10 + 1 = 11. Reading here,
    // before the scale changes, means a position cached now would be stale when the doubled offset
    // must give 12.
    EXPECT_EQ(child->transform()->position(), Vector3(11, 0, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    EXPECT_EQ(child->transform()->position(), Vector3(12, 0, 0));
    EXPECT_EQ(child->transform()->forward(), Vector3(1, 0, 0));
}

TEST_F(Transforms, SetParentKeepsWorldPlacementByDefault) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 2, 3});
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(b->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(b->transform()->localPosition(), Vector3(-4, 2, 3));
    // With false the local position is kept instead: (-4, 2, 3) was relative to a and now counts
    // from the origin.
    b->transform()->SetParent(nullptr, false);
    EXPECT_EQ(b->transform()->position(), Vector3(-4, 2, 3));
}

TEST_F(Transforms, SiblingOrder) {
    GameObject* p = GameObject::Create("p");
    GameObject* x = GameObject::Create("x", p->transform());
    GameObject::Create("y", p->transform());
    GameObject::Create("z", p->transform());
    x->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(2)->gameObject()->name, "x");
    EXPECT_EQ(x->transform()->GetSiblingIndex(), 2);
    x->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0)->gameObject()->name, "x");
    // Three children fill indices 0 to 2; an index past the end answers null.
    EXPECT_EQ(p->transform()->GetChild(3), nullptr);
}

TEST_F(Transforms, ReparentingUnderInactiveParentDeactivates) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("go");
    go->transform()->SetParent(off->transform());
    // The object's own flag stays on and only the state derived from its parent changes, so
    // leaving the parent is enough to bring it back.
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(Transforms, RectAnchorsAndPivot) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    auto* root = static_cast<RectTransform*>(canvas->transform());
    root->SetSizeDelta({1080, 1920});
    GameObject* bar = GameObject::CreateUI("bar", root);
    auto* rt = static_cast<RectTransform*>(bar->transform());
    // A bar along the top edge, 200 units high, stretched across the width.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    // The size adds to the span between the anchors: 1080 + 0 wide, and 0 + 200 high because both
    // anchors share one height.
    rt->SetSizeDelta({0, 200});
    rt->SetAnchoredPosition({0, 0});
    EXPECT_EQ(rt->rect().width, 1080.0f);
    // The canvas reaches from -960 to 960, and the pivot hangs the bar from its top: 960 - 200 =
    // 760.
    EXPECT_EQ(rt->worldRect(), Rect(-540, 760, 1080, 200));
    // The canvas grows: the bar stays on the top edge and stretches.
    root->SetSizeDelta({1200, 2000});
    EXPECT_EQ(rt->worldRect(), Rect(-600, 800, 1200, 200));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));
}

}  // namespace
}  // namespace rh
