#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy. Every GameObject
// has exactly one, created with it. Local values are the stored truth; world values are worked
// out on demand and cached until this transform or a parent changes.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"

namespace rh {

class Scene;

enum class Space { World, Self };

// Change flags for an engine service that mirrors many transforms (the physics world): at every
// moment a tracked transform's worldVersion grows, it adds a bit to flags[id] (the id given to
// Track): kMoved for SetLocalPosition (and so SetPosition), which also leaves the new local
// position in positions[id], so that the owner need not read the transform again; kChanged for
// anything else (rotation, scale, parent, a change above it). The owner reads and clears the
// flags, and keeps both vectors longer than every id it tracks.
struct TransformChanges {
    static constexpr uint8_t kMoved = 1, kChanged = 2;
    std::vector<uint8_t> flags;
    std::vector<Vector3> positions;
};

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    // ---- local ----
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // ---- world ----
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(const Vector3& p);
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
    // Grows with every change of this transform's own values, and with a change of a parent
    // made after this transform's world values were last read. So a root's pose is unchanged
    // while it stays equal; for a child, read position() (or any world value) right before
    // storing it.
    uint32_t worldVersion() const { return worldVersion_; }
    // Opt-in change flags: while tracked, this transform marks changes->flags[id] at every moment
    // its worldVersion grows (see TransformChanges). One owner at a time; Track(nullptr, 0)
    // stops. The owner must outlive the tracking.
    void Track(TransformChanges* changes, uint32_t id);
    TransformChanges* trackedBy() const { return changes_; }
    uint32_t trackId() const { return changeId_; }

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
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

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty(uint8_t change = TransformChanges::kChanged);
    void UpdateWorld() const;
    static void MoveToScene(GameObject* go, Scene* to);   // a child shares its parent's scene

    // What moving a transform reads and writes comes first, close together.
    Vector3 localPosition_;
    uint32_t worldVersion_ = 0;   // see worldVersion()
    Transform* parent_ = nullptr;
    TransformChanges* changes_ = nullptr;   // see Track
    uint32_t changeId_ = 0;
    Vector3 localScale_ = Vector3::one();
    mutable bool dirty_ = true;   // invariant: a dirty transform has only dirty descendants
    Quaternion localRotation_;
    std::vector<Transform*> children_;

    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
};

}  // namespace rh
