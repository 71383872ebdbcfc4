#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy. Every GameObject
// has exactly one, created with it. Local values are the stored truth; world values are worked
// out on demand and cached until this transform or a parent changes. Transforms live in the
// transform pool (TransformPool.h): the object in its entry's place, its values under its entry
// in the pool's arrays; the object keeps its children.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TransformPool.h"
#include "engine/math/Matrix4x4.h"

namespace rh {

class Scene;

enum class Space { World, Self };

class Transform : public Component {
public:
    ~Transform() override;
    // Transforms are made by their GameObject only, in the transform pool.
    static void* operator new(size_t bytes) { return TransformPool::Get().Take(bytes); }
    static void operator delete(void* memory) { TransformPool::Get().Give(memory); }

    // ---- local ----
    const Vector3& localPosition() const { return Pool().localPosition(entry()); }
    const Quaternion& localRotation() const { return Pool().localRotation(entry()); }
    const Vector3& localScale() const { return Pool().localScale(entry()); }
    Vector3 localEulerAngles() const { return localRotation().eulerAngles(); }
    void SetLocalPosition(const Vector3& p) { Pool().SetLocalPosition(entry(), p); }
    void SetLocalRotation(const Quaternion& q) { Pool().SetLocalRotation(entry(), q.normalized()); }
    void SetLocalScale(const Vector3& s) { Pool().SetLocalScale(entry(), s); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // ---- world ----
    Vector3 position() const { return Pool().worldPosition(entry()); }
    Quaternion rotation() const { return Pool().worldRotation(entry()); }
    Vector3 lossyScale() const { return Pool().worldScale(entry()); }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // A root's world position is its local one: one store and a mark.
    void SetPosition(const Vector3& p) {
        if (Pool().flags(entry()) & TransformPool::kHasParent) SetPositionBelowParent(p);
        else SetLocalPosition(p);
    }
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDeg);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    // This transform's entry in the transform pool, and the id that stays checkable after it.
    uint32_t entry() const { return TransformPool::EntryOf(this); }
    TransformId id() const { return Pool().IdOf(entry()); }

    // ---- hierarchy ----
    Transform* parent() const {
        const uint32_t p = Pool().parent(entry());
        return p == TransformPool::kNone ? nullptr : Pool().owner(p);
    }
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;          // null (and a log line) when out of range
    const std::vector<Transform*>& children() const { return children_; }
    // Looks a child up by name, or a path of names separated by '/', inactive ones included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;   // true for itself too
    // Moves under `parent` (null: to the scene root). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

protected:
    Transform();

private:
    friend class GameObject;
    friend class Engine;
    static TransformPool& Pool() { return TransformPool::Get(); }
    void SetPositionBelowParent(const Vector3& p);
    void Adopt(Transform* child);    // appends to the children and links the child's entry
    void Unlink();                   // out of its parent's children; a root until placed again
    static void MoveToScene(GameObject* go, Scene* to);   // a child shares its parent's scene

    std::vector<Transform*> children_;
};

}  // namespace rh
