/*
 * Update steers afresh from the current position each frame, so a change of position or
 * destination takes effect on the next one. Every case without movement goes through Halt, which
 * also clears the built-up speed, so the next walk accelerates from rest.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace rh {

namespace {
float GroundDistance(const Vector3& a, const Vector3& b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // The current speed is kept, so a new target in mid-walk does not restart the acceleration.
    destination_ = target;
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    Halt();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    transform()->SetPosition(position);
    ResetPath();
    return true;
}

float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? GroundDistance(transform()->position(), destination_) : 0.0f;
}

void NavMeshAgent::Halt() {
    velocity_ = Vector3::zero();
    currentSpeed_ = 0.0f;
}

void NavMeshAgent::OnDisable() { Halt(); }

void NavMeshAgent::Update() {
    const float dt = Time::deltaTime;
    // Rejecting dt of 0 also protects the division by dt below.
    if (!hasPath_ || isStopped || dt <= 0.0f || speed <= 0.0f) {
        Halt();
        return;
    }
    Transform* t = transform();
    Vector3 pos = t->position();
    const float dx = destination_.x - pos.x, dz = destination_.z - pos.z;
    const float dist = std::sqrt(dx * dx + dz * dz);
    if (dist <= stoppingDistance) {
        Halt();
        return;
    }
    currentSpeed_ = acceleration > 0.0f ? std::min(currentSpeed_ + acceleration * dt, speed) : speed;
    // From rest with acceleration 8 and dt 0.1, the speed is 0.8 and the step 0.08, cut short near
    // the stopping point.
    const float step = std::min(currentSpeed_ * dt, dist - stoppingDistance);
    const Vector3 dir{dx / dist, 0.0f, dz / dist};
    pos.x += dir.x * step;
    pos.z += dir.z * step;
    t->SetPosition(pos);
    // Taken from the real step, so a shortened last step reports less than currentSpeed_.
    velocity_ = dir * (step / dt);
    if (updateRotation) t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(dir), angularSpeed * dt));
}

}  // namespace rh
