/*
 * Works out interface rectangles from anchors, pivot and size delta, and converts between local
 * and anchored positions. A rectangle depends on its parent's, so rect() climbs the parents as far
 * as needed and keeps its result until the shared shape generation moves on. Setters that change a
 * size go through ResizeKeepingChildren, which records anchored positions, makes the change and
 * puts the positions back.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace rh {

static_assert(sizeof(Transform) <= TransformPool::kSlotBytes && sizeof(RectTransform) <= TransformPool::kSlotBytes,
              "a transform must fit its place in the transform pool; raise kSlotBytes");

// A root, or an object under a plain Transform, gets a default Rect.
Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

Vector2 RectTransform::ParentSize() const {
    Rect r = ParentRect();
    return {r.width, r.height};
}

Rect RectTransform::rect() const {
    // The counter is shared by all rectangles, so one shape change anywhere makes each of them
    // recompute on its next read.
    if (rectGeneration_ == shapeGeneration_) return rect_;
    Vector2 ps = ParentSize();
    // With a parent 1080 wide, anchors 0.25 to 0.75 and a size delta of 100, w is 1080 * 0.5 + 100
    // = 640; a pivot of 0.5 then puts the left edge at -320.
    float w = ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    rect_ = {-pivot_.x * w, -pivot_.y * h, w, h};
    rectGeneration_ = shapeGeneration_;
    return rect_;
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    // The reference is the point at the pivot's fraction of the anchor span. For anchors 0.25 to
    // 0.75 and pivot 0 that is 0.25; in a centred parent 1080 wide it lies at -540 + 270 = -270.
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 ref = AnchorReference();
    return {localPosition().x - ref.x, localPosition().y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 ref = AnchorReference();
    SetLocalPosition({ref.x + p.x, ref.y + p.y, localPosition().z});
}

// Runs `change` (which alters this rectangle) so that the anchored position of this object and of
// every rectangle below it stays as it was; children with stretching anchors change size with it.
// Positions are read before the change, because a child's rectangle follows its parent's at once.
template <class F>
void RectTransform::ResizeKeepingChildren(F&& change) {
    struct Kept { RectTransform* rt; Vector2 pos; };
    std::vector<Kept> kept;   // parents before children
    std::vector<RectTransform*> stack{this};
    while (!stack.empty()) {
        RectTransform* rt = stack.back();
        stack.pop_back();
        kept.push_back({rt, rt->anchoredPosition()});
        // A plain Transform ends the walk, because rectangles below it do not depend on this one.
        for (Transform* c : rt->children())
            if (auto* child = dynamic_cast<RectTransform*>(c)) stack.push_back(child);
    }
    change();
    // Must stand between the change and the loop, or SetAnchoredPosition would work from
    // rectangles remembered from before.
    NoteShapeChange();
    for (const Kept& k : kept) k.rt->SetAnchoredPosition(k.pos);
}

void RectTransform::SetAnchorMin(Vector2 v) { ResizeKeepingChildren([&] { anchorMin_ = v; }); }
void RectTransform::SetAnchorMax(Vector2 v) { ResizeKeepingChildren([&] { anchorMax_ = v; }); }
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ResizeKeepingChildren([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetSizeDelta(Vector2 v) { ResizeKeepingChildren([&] { sizeDelta_ = v; }); }

void RectTransform::SetPivot(Vector2 v) {
    // Keep the rectangle in place: move the local position by the pivot's shift.
    Rect before = rect();
    // Needs the old pivot, so it comes before the assignment. At width 200, going from 0.5 to 0
    // shifts by -100, and the left edge stays put.
    Vector2 shift{(v.x - pivot_.x) * before.width, (v.y - pivot_.y) * before.height};
    pivot_ = v;
    NoteShapeChange();
    Vector3 lp = localPosition();
    SetLocalPosition({lp.x + shift.x, lp.y + shift.y, lp.z});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 ps = ParentSize();
    Vector2 sd = sizeDelta_;
    // The width formula of rect() solved for the delta: size 1000 in a parent 1080 wide with
    // anchors 0 to 1 gives -80.
    if (axis == 0) sd.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else sd.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::Stretch() {
    ResizeKeepingChildren([&] {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {0, 0};
    });
    pivot_ = {0.5f, 0.5f};
    NoteShapeChange();
    // Comes last because the reference point depends on the new anchors and pivot, which make it
    // the parent's centre.
    SetAnchoredPosition({0, 0});
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.xMin(), r.yMin(), 0});
    out[1] = TransformPoint({r.xMin(), r.yMax(), 0});
    out[2] = TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Under rotation any corner can be the extreme one, so all four are compared.
    Vector3 lo = Vector3::Min(Vector3::Min(c[0], c[1]), Vector3::Min(c[2], c[3]));
    Vector3 hi = Vector3::Max(Vector3::Max(c[0], c[1]), Vector3::Max(c[2], c[3]));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace rh
