/*
 * Turns world-space requests into local values and keeps the hierarchy consistent. The world
 * setters convert through the parent's pose and end in a local setter, whose mark tells the pool
 * that cached world values are out of date. A change of parent has to keep several records in
 * step: the child lists, the pool's links and flags, the scene's root list and the owning scene.
 * SetParent runs those steps in order, with Unlink and Adopt as its halves.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

namespace rh {

// An axis with scale 0 answers 0 instead of infinity or NaN: (6, 4, 5) by (2, 0, 1) gives (3, 0,
// 5).
static Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}

Transform::Transform() { Pool().Begin(this); }
Transform::~Transform() { Pool().End(entry()); }

void Transform::SetPositionBelowParent(const Vector3& p) { SetLocalPosition(parent()->InverseTransformPoint(p)); }
void Transform::SetRotation(const Quaternion& q) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation() * q);
    else SetRotation(q * rotation());
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // Turns the offset from the point, not the position itself: half a turn about y around (1, 0,
    // 0) takes (3, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 d = worldPosition - position();
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Pose& w = Pool().world(entry());
    return w.position + w.rotation * Vector3::Scale(w.scale, p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Pose& w = Pool().world(entry());
    return SafeDivide(Quaternion::Inverse(w.rotation) * (p - w.position), w.scale);
}
Matrix4x4 Transform::localToWorldMatrix() const {
    const Pose& w = Pool().world(entry());
    return Matrix4x4::TRS(w.position, w.rotation, w.scale);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (const Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild({}): \"{}\" has {} children", index, name(), childCount());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name is taken and there is no going back: with two children
        // "arm", "arm/hand" is looked up under the first alone.
        for (const Transform* c : at->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::Adopt(Transform* child) {
    children_.push_back(child);
    Pool().SetHasChildren(entry(), true);
    Pool().SetParent(child->entry(), entry());
    RectTransform::NoteShapeChange();
}

void Transform::Unlink() {
    if (Transform* p = parent()) {
        // From the back: the engine takes children apart last first.
        auto& list = p->children_;
        // base() lies one past the element found, hence the - 1. This transform must be in the
        // list, or the erase would point before its start.
        list.erase(std::find(list.rbegin(), list.rend(), this).base() - 1);
        Pool().SetHasChildren(p->entry(), !list.empty());
    }
    Pool().SetParent(entry(), TransformPool::kNone);
    RectTransform::NoteShapeChange();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Transform* const oldParent = parent();
    if (newParent == oldParent) return;
    assert(!(newParent && newParent->IsChildOf(this)) && "SetParent: an object cannot be put under itself or its own child");
    // IsChildOf counts the transform itself, so this covers both cases. A cycle would leave root()
    // climbing forever; the return comes before anything has changed.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: \"{}\" cannot be put under its own child \"{}\"", name(), newParent->name());
        return;
    }
    Vector3 wp, ws;
    Quaternion wr;
    // Read before unlinking: afterwards these would be worked out against the new parent.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    GameObject* go = gameObject();
    Scene* oldScene = go->scene_;
    if (oldParent) Unlink();
    else oldScene->RemoveRoot(go);

    if (newParent) {
        newParent->Adopt(this);
        if (newParent->gameObject()->scene_ != oldScene) MoveToScene(go, newParent->gameObject()->scene_);
    } else {
        oldScene->AddRoot(go);
    }
    // The pool's SetParent records the link without marking, so it is this call that makes the
    // cached world values of the subtree stale.
    Pool().MarkReparented(entry());
    if (worldPositionStays) {
        // World scale 2 under a parent of scale 4 becomes local 0.5.
        Pool().SetLocalScale(entry(), SafeDivide(ws, newParent ? newParent->lossyScale() : Vector3::one()));
        SetRotation(wr);
        SetPosition(wp);
    }

    bool parentActive = !newParent || newParent->gameObject()->activeInHierarchy();
    go->PropagateActive(parentActive);
}

void Transform::MoveToScene(GameObject* go, Scene* to) {
    Scene* from = go->scene();
    if (from == to) return;
    to->Adopt(from->Release(go));
    for (Transform* c : go->transform()->children()) MoveToScene(c->gameObject(), to);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (const Transform* p = parent()) {
        list = &p->children_;
    } else {
        for (GameObject* r : gameObject()->scene()->GetRootGameObjects()) roots.push_back(r->transform());
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    Transform* p = parent();
    if (!p) {
        gameObject()->scene()->MoveRoot(gameObject(), index);
        return;
    }
    auto& list = p->children_;
    std::erase(list, this);
    // The index counts places after the removal: in A B C D, moving A to 2 gives B C A D. Clamping
    // lets SetAsLastSibling pass the largest int.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

// Each SetParent shortens children_ through Unlink, which ends the loop; taking the last child
// lets Unlink's backward search hit at once.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr);
}

}  // namespace rh
