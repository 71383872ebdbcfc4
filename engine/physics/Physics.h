#pragma once
// Static facade over the running engine's physics world (engine/physics/PhysicsWorld.h): layer
// interaction, ray and overlap queries, global settings. Queries see colliders where their
// transforms stand at the moment of the call.
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace rh {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports triggers: as `Physics::queriesHitTriggers()` says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;                // where the ray enters the collider
    Vector3 normal;               // outward surface normal there, unit length
    float distance = 0.0f;        // from the ray's origin to `point`
    Collider* collider = nullptr; // valid until the end of the frame at least

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

struct Physics {
    static constexpr int kAllLayers = -1;   // a layer mask with every bit set

    // Layers a and b (0..31) stop or start reporting trigger pairs between their colliders.
    // Every pair of layers interacts until told otherwise. Queries ignore this matrix.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // The nearest collider that `ray` enters within maxDistance, on a layer in layerMask.
    // A collider the ray starts inside is not hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider that touches the sphere, in no particular order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Whether queries report triggers by default (true, the usual engine rule). With it on, a
    // ray from the camera stops at the first trigger volume it meets (an enemy's, the hero's
    // target sphere): aim at the ground with QueryTriggerInteraction::Ignore or a layer mask.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static Vector3 gravity();              // (0, -9.81, 0) until set; used by useGravity bodies
    static void SetGravity(const Vector3& g);
    // Brings every collider's shape up to date with its transform now (queries do it themselves).
    static void SyncTransforms();
    // Reads again the layer of every active collider's object: a layer is read when a collider
    // is enabled, so call this after changing the layer of an object whose colliders are active.
    static void SyncLayers();
};

}  // namespace rh
