#pragma once
// Walks its object over the flat ground straight towards a destination, every frame in Update on
// scaled time (so nothing moves while the time scale is 0). The height of the object is kept:
// only x and z change, and distances are measured on the ground. There are no obstacles and no
// avoidance between agents: the battlefield is open.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace rh {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;              // top speed, units per second (>= 0)
    float angularSpeed = 120.0f;     // degrees per second it turns to face its way (updateRotation)
    // Units per second squared by which the speed rises from rest towards `speed`; 0 or less
    // means at once. Slowing down is always at once, and the agent never overshoots: the last
    // step ends exactly at the stopping point.
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;   // units; it stays put while at most this far from the destination
    bool isStopped = false;          // holds still (velocity zero) but keeps its destination
    bool updateRotation = true;      // turn the object about y to face where it walks

    // Starts walking to `target` (its height is ignored). The path stays until ResetPath or Warp:
    // an agent that arrived walks again if something pushes it away.
    bool SetDestination(const Vector3& target);
    void ResetPath();
    // Puts the object at `position` at once and drops the path.
    bool Warp(const Vector3& position);

    const Vector3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    Vector3 velocity() const { return velocity_; }   // of the last frame, units per second
    float remainingDistance() const;                 // on the ground, to the destination; 0 without a path

    void Update() override;
    void OnDisable() override;

private:
    void Halt();

    Vector3 destination_;
    Vector3 velocity_;
    float currentSpeed_ = 0.0f;   // units per second, rises by `acceleration`
    bool hasPath_ = false;
};

}  // namespace rh
