#pragma once
// A body that the physics step moves: each fixed step its accumulated forces change `velocity`,
// then its object moves by velocity × step time (semi-implicit Euler). Colliders on its object
// and below move with it and report their trigger events to its object as well. There is no
// ground: with `useGravity` a body falls for ever, which is why it is off by default. Rotation
// is never integrated.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace rh {

class PhysicsWorld;
class Transform;

enum class ForceMode {
    Force,            // newtons: velocity += force / mass × step time
    Acceleration,     // units/s²: velocity += acceleration × step time (mass ignored)
    Impulse,          // newton-seconds: velocity += impulse / mass, once
    VelocityChange,   // units/s: velocity += change, once (mass ignored)
};

class Rigidbody : public Component {
public:
    Vector3 velocity;          // world units per second
    float mass = 1.0f;         // > 0; forces and impulses are divided by it
    float drag = 0.0f;         // per second, >= 0: each step velocity *= max(0, 1 - drag × step)
    bool useGravity = false;   // adds the world's gravity (default (0, -9.81, 0)) each step
    bool isKinematic = false;  // moved only by MovePosition or its transform; forces are ignored

    // Forces add up until the next fixed step, which applies and clears them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Puts the body at `position` in the next fixed step (instead of integrating it there).
    void MovePosition(const Vector3& position);
    Vector3 position() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Moves the transform of pool entry `e` (this body's own).
    void Integrate(float dt, const Vector3& gravity, uint32_t e);

    Vector3 acceleration_;     // from Force and Acceleration modes, until the next step
    Vector3 velocityChange_;   // from Impulse and VelocityChange modes, until the next step
    Vector3 moveTarget_;
    bool hasMoveTarget_ = false;
    int index_ = -1;           // place in the world's body list while registered
};

}  // namespace rh
