#pragma once
// Base of the shapes that take part in trigger events and ray queries. A collider counts while
// it is active and enabled: it joins the physics world in OnEnable and leaves it in OnDisable,
// so deactivating, disabling or destroying it ends its contacts at once and silently (no
// OnTriggerExit). Shape settings are changed through setters so that the world notices them.
// The object's layer is read when the collider joins the world (see PhysicsWorld::SyncLayers).
//
// Events of a pair go to every component of the collider's object and, when it is another
// object, of its attached rigid body's object (see PhysicsWorld.h for when they fire).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Shape.h"

namespace rh {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    // A trigger reports overlaps; a pair of colliders reports only when at least one of them is
    // a trigger. Solid colliders never push each other: there is no contact response.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Offset of the shape's centre in the object's local space (scaled and turned with it).
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);

    // The nearest active and enabled Rigidbody on this object or an ancestor; null if none.
    Rigidbody* attachedRigidbody() const;
    // World axis-aligned box around the shape as the transform stands now.
    Bounds bounds() const;
    // The world-space shape as the transform stands now.
    ShapeData WorldShape() const;
    // This collider's settings (the physics world keeps a copy, renewed by every setter).
    virtual LocalShape localShape() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;  // only the shapes below are added to objects
    void ShapeChanged();   // a setting changed: tells the world

private:
    friend class PhysicsWorld;
    int slot_ = -1;        // place in the world's arrays while registered, else -1
    bool isTrigger_ = false;
    Vector3 center_;
};

}  // namespace rh
