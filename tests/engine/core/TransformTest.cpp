/*
 * Checks that positions, rectangles, identifiers and change marks stay right as a tree of
 * transforms is moved, resized, reordered and reparented. World values are computed from the chain
 * of parents and cached, so many tests read a value, change something above it and read again;
 * without the first read a stale cache could go unnoticed. The later tests look at the pool behind
 * the transforms, where an entry is reused after its transform is gone and collects marks until
 * they are taken.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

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
    // A turn of 90 degrees about y carries the child's local (0, 0, 1) to (1, 0, 0), and the
    // parent's x of 10 makes it 11. Doubling the scale below doubles only that offset, which gives
    // 12.
    EXPECT_EQ(child->transform()->position(), Vector3(11, 0, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    EXPECT_EQ(child->transform()->position(), Vector3(12, 0, 0));
    // A direction keeps length 1 whatever the scale.
    EXPECT_EQ(child->transform()->forward(), Vector3(1, 0, 0));
}

TEST_F(Transforms, SetParentKeepsWorldPlacementByDefault) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 2, 3});
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(b->transform()->position(), Vector3(1, 2, 3));
    // The world x of 1 is kept, so the local x becomes 1 - 5 = -4.
    EXPECT_EQ(b->transform()->localPosition(), Vector3(-4, 2, 3));
    // With false the local values are kept instead, so the object jumps in the world to what was
    // its local position.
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
    // Three children have indices 0 to 2; one past the end gives null.
    EXPECT_EQ(p->transform()->GetChild(3), nullptr);
}

TEST_F(Transforms, ReparentingUnderInactiveParentDeactivates) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("go");
    go->transform()->SetParent(off->transform());
    // The object's own switch is untouched by the inactive parent, so it becomes active again as
    // soon as it leaves that parent.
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
    rt->SetSizeDelta({0, 200});
    rt->SetAnchoredPosition({0, 0});
    EXPECT_EQ(rt->rect().width, 1080.0f);
    // The canvas is centred on the origin, so its left edge is at -540 and its top at 960; a bar
    // 200 high hanging from the top starts at 960 - 200 = 760. With the larger canvas the same sum
    // gives -600 and 1000 - 200 = 800.
    EXPECT_EQ(rt->worldRect(), Rect(-540, 760, 1080, 200));
    // The canvas grows: the bar stays on the top edge and stretches.
    root->SetSizeDelta({1200, 2000});
    EXPECT_EQ(rt->worldRect(), Rect(-600, 800, 1200, 200));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));
}

// A rectangle read once follows later changes above it: a parent's new size, a new parent, a
// grandparent's new size, and its own pivot.
TEST_F(Transforms, RectFollowsChangesAboveAfterBeingRead) {
    auto* small = static_cast<RectTransform*>(GameObject::CreateUI("small")->transform());
    auto* large = static_cast<RectTransform*>(GameObject::CreateUI("large")->transform());
    small->SetSizeDelta({100, 100});
    large->SetSizeDelta({400, 400});
    auto* mid = static_cast<RectTransform*>(GameObject::CreateUI("mid", small)->transform());
    mid->Stretch();
    auto* leaf = static_cast<RectTransform*>(GameObject::CreateUI("leaf", mid)->transform());
    leaf->SetAnchors({0, 0}, {0.5f, 1});
    leaf->SetSizeDelta({0, 0});
    // The leaf covers the left half of a parent of 100 by 100, so it measures 50 by 100. The
    // rectangle is given relative to the pivot, which lies in the middle, hence the corner at
    // (-25, -50).
    EXPECT_EQ(leaf->rect(), Rect(-25, -50, 50, 100));
    // Only the grandparent changes; the new size has to pass through the stretched middle one to
    // reach the leaf.
    small->SetSizeDelta({200, 100});
    EXPECT_EQ(leaf->rect(), Rect(-50, -50, 100, 100));
    // With false the middle one keeps its anchors and offsets, so it stretches over the new parent
    // of 400 by 400 and the leaf becomes 200 by 400.
    mid->SetParent(large, false);
    EXPECT_EQ(leaf->rect(), Rect(-100, -200, 200, 400));
    leaf->SetPivot({0, 0});
    // With the pivot in the lower left corner the rectangle starts at zero, and its size does not
    // change.
    EXPECT_EQ(leaf->rect(), Rect(0, 0, 200, 400));
}

// An id taken from a transform finds it while it lives and nothing after, also once its entry
// serves a newer transform.
TEST_F(Transforms, IdsFindNothingOnceTheirTransformIsGone) {
    TransformPool& pool = TransformPool::Get();
    GameObject* a = GameObject::Create("a");
    const TransformId id = a->transform()->id();
    EXPECT_EQ(pool.Find(id), a->transform());
    Destroy(a);
    engine.Frame(0.0f);
    EXPECT_EQ(pool.Find(id), nullptr);
    GameObject* b = GameObject::Create("b");   // the lowest free entry: a's
    // Both transforms have used the same entry, so the index alone cannot tell them apart; the old
    // id must still find nothing.
    EXPECT_EQ(b->transform()->entry(), id.index);
    EXPECT_EQ(pool.Find(id), nullptr);
    EXPECT_EQ(pool.Find(b->transform()->id()), b->transform());
    EXPECT_EQ(pool.Find(TransformId{}), nullptr);
}

// What the pool's marks say after each kind of change, for the changed transform and its child.
TEST_F(Transforms, MarksTellMovesFromOtherChanges) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    Transform* p = parent->transform();
    Transform* c = child->transform();
    // Runs one change and returns the marks it left on the parent and on the child. The empty
    // TakeMarks call first throws away marks from creation or from the case before.
    const auto marksAfter = [&](auto change) {
        (void)c->position();   // world values read: the next change marks the subtree again
        TransformPool::Get().TakeMarks([](uint32_t, uint64_t) {});
        change();
        uint8_t parentMarks = 0, childMarks = 0;
        TransformPool::Get().TakeMarks([&](uint32_t first, uint64_t marks) {
            // One 64-bit word holds the marks of eight entries, a byte for each. For entry 10, a
            // word whose first entry is 8 matches because 10 / 8 == 8 / 8, and the byte is read
            // after a shift of 8 * (10 % 8) = 16 bits. Words of other groups give 0.
            const auto at = [&](uint32_t e) { return e / 8 == first / 8 ? uint8_t(marks >> (8 * (e % 8))) : uint8_t{0}; };
            parentMarks |= at(p->entry());
            childMarks |= at(c->entry());
        });
        return std::pair{parentMarks, childMarks};
    };
    constexpr uint8_t kMoved = TransformPool::kMoved, kChanged = TransformPool::kChanged;
    struct Case {
        const char* name;
        std::function<void()> change;
        uint8_t parent, child;
    };
    // Only a transform whose own position was set counts as moved. Its child is marked as changed,
    // since its world values are out of date, and a moving child leaves its parent unmarked. The
    // marks are compared exactly, so an additional bit fails too. The cases share one pair of
    // objects and run in order, so earlier turns and scales stay in force.
    const Case cases[] = {
        {"root moves", [&] { p->SetPosition({1, 2, 3}); }, kMoved, kChanged},
        {"root turns", [&] { p->SetRotation(Quaternion::Euler(0, 30, 0)); }, kChanged, kChanged},
        {"root scales", [&] { p->SetLocalScale({2, 2, 2}); }, kChanged, kChanged},
        {"child moves", [&] { c->SetLocalPosition({0, 0, 1}); }, 0, kMoved},
        {"child placed in world", [&] { c->SetPosition({5, 0, 0}); }, 0, kMoved},
        {"root moves twice", [&] { p->SetPosition({1, 0, 0}); p->SetPosition({2, 0, 0}); }, kMoved, kChanged},
        {"nothing", [] {}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto [pm, cm] = marksAfter(k.change);
        EXPECT_EQ(pm, k.parent);
        EXPECT_EQ(cm, k.child);
    }
}

// World values stay right however reads and changes interleave down a chain of three.
TEST_F(Transforms, WorldValuesFollowEveryChangeAbove) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", b->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    b->transform()->SetLocalPosition({0, 0, 1});
    EXPECT_EQ(c->transform()->position(), Vector3(1, 0, 1));
    a->transform()->SetPosition({10, 0, 0});   // a was read through c: the change reaches c
    EXPECT_EQ(c->transform()->position(), Vector3(11, 0, 1));
    a->transform()->SetPosition({20, 0, 0});   // not read in between: c is still out of date
    a->transform()->SetLocalScale({2, 2, 2});
    // The offsets of b and c add up to (1, 0, 1); doubled by the scale of a and moved by 20 they
    // give (22, 0, 2).
    EXPECT_EQ(c->transform()->position(), Vector3(22, 0, 2));
    EXPECT_EQ(c->transform()->lossyScale(), Vector3(2, 2, 2));
    b->transform()->SetParent(nullptr);        // keeps its world placement
    EXPECT_EQ(c->transform()->position(), Vector3(22, 0, 2));
    // After the detachment a is no longer above c, so moving it must leave c where it is.
    a->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(c->transform()->position(), Vector3(22, 0, 2));
}

}  // namespace
}  // namespace rh
