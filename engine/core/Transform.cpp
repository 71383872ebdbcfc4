/*
 * Keeps local values as the stored state and works out world values lazily. Local setters write a
 * value and call MarkDirty, which flags the subtree; world getters call UpdateWorld, which
 * refreshes the parents first and then caches. World setters convert into the parent's space and
 * end in the local setters. SetParent relinks the child lists and the scene's root list, moves
 * ownership between scenes where needed, and passes the new active state down.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rh {

// A component with zero scale answers 0, where a plain division would give infinity or NaN that
// then spreads into the local values.
static Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}

void Transform::MarkDirty(uint8_t change) {
    // Version and flags come before the early return, so a tracker hears of repeated changes to a
    // transform that is still dirty. Only the walk down is skipped.
    ++worldVersion_;
    if (changes_) changes_->flags[changeId_] |= change;
    if (dirty_) return;   // descendants of a dirty transform are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent must be clean before its cached values are used. This order also keeps the
        // invariant that nothing below a dirty transform is clean.
        parent_->UpdateWorld();
        // Without rotation, a parent at x = 10 with scale 2 puts a local x of 3 at 10 + 2 * 3 =
        // 16.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::Track(TransformChanges* changes, uint32_t id) {
    changes_ = changes;
    changeId_ = id;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    if (changes_) changes_->positions[changeId_] = p;
    MarkDirty(TransformChanges::kMoved);
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const Quaternion& q) {
    // Solves world = parent * local for the local rotation, so the inverse has to stand on the
    // left.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // In Self space the delta is turned but not scaled: a delta of 1 moves an object of scale 2 by
    // 1 world unit.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // The offset from `point` is turned first, then the object by the same q; without the second
    // step it would circle while facing the same way.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 d = worldPosition - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    UpdateWorld();
    // Undoes TransformPoint in reverse order: translation, rotation, then scale.
    return SafeDivide(Quaternion::Inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}
Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return Matrix4x4::TRS(worldPosition_, worldRotation_, worldScale_);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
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
        // Without a slash, npos makes substr take the whole rest. "a/b" yields "a", then "b"; an
        // empty path returns this transform, and among equal names the first child wins.
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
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
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // With NDEBUG the assert vanishes, so the check below still refuses the move. A cycle would
    // make walks up the parents, such as root(), endless.
    assert(!(newParent && newParent->IsChildOf(this)) && "SetParent: an object cannot be put under itself or its own child");
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: \"{}\" cannot be put under its own child \"{}\"", name(), newParent->name());
        return;
    }
    Vector3 wp, ws;
    Quaternion wr;
    // World values must be read before relinking, since afterwards they would be worked out
    // through the new parent.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    GameObject* go = gameObject();
    Scene* oldScene = go->scene_;
    if (parent_) std::erase(parent_->children_, this);
    else oldScene->RemoveRoot(go);

    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        // The root entry is already gone at this point, so MoveToScene only has to hand over
        // ownership of the subtree.
        if (parent_->gameObject()->scene_ != oldScene) MoveToScene(go, parent_->gameObject()->scene_);
    } else {
        oldScene->AddRoot(go);
    }
    dirty_ = false;   // force the walk: the new parent's dirtiness says nothing about this subtree
    MarkDirty();
    if (worldPositionStays) {
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // Writing localScale_ directly is enough because this transform was just marked dirty and
        // has not been read since. World scale 6 under a parent scale of 2 gives 3.
        localScale_ = SafeDivide(ws, parentScale);
        SetRotation(wr);
        SetPosition(wp);
    }

    bool parentActive = !parent_ || parent_->gameObject()->activeInHierarchy();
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
    if (parent_) {
        list = &parent_->children_;
    } else {
        for (GameObject* r : gameObject()->scene()->GetRootGameObjects()) roots.push_back(r->transform());
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject()->scene()->MoveRoot(gameObject(), index);
        return;
    }
    auto& list = parent_->children_;
    std::erase(list, this);
    // The limit is taken after the removal: among 4 siblings, 3 or anything larger means last,
    // which SetAsLastSibling relies on.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

// Each SetParent call takes the child out of children_, which ends the loop. Working from the
// back, children A, B, C join the roots as C, B, A.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr);
}

}  // namespace rh
