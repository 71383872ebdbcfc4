#pragma once
// The physics of one engine, kept as an engine service (one per Engine, gone with it). It takes
// part in every fixed step after FixedUpdate (System::PhysicsStep), which does, in order:
//   1. bodies: each active Rigidbody applies its forces and moves its object (Rigidbody.h)
//   2. shapes: colliders whose transform changed (Transform::worldVersion) take their new world
//      shape into flat arrays; the others cost one compare. In the same pass each collider is
//      counted into its cell: one uniform grid on x/z per layer, laid over the layer's extent
//      as last measured (cells of cellSize() units, coarser when a layer is spread thin);
//      colliders wider than a cell or far out (beyond 128 units from the origin) go to the
//      layer's list of wide ones instead
//   3. broad phase: counting sort of the colliders into their cells (no comparison sort)
//   4. narrow phase: for each pair of layers that interact, the layer with fewer colliders is
//      walked in cell order and looks up the other's cells and wide list; a pair counts when
//      at least one of its colliders is a trigger and the shapes touch (Shape.h)
//   5. events: the pairs, sorted by (lower slot, higher slot) with a radix sort, are merged
//      with the previous step's list. In that order each pair gets OnTriggerExit (it was in the
//      list, is not now and both colliders are still registered), or OnTriggerEnter then
//      OnTriggerStay (new), or OnTriggerStay (kept). Each event goes to the lower slot's side
//      first, then the other's; a side is every component of the collider's object that
//      overrides a trigger hook, then those of its attached body's object when that is another
//      object (disabled components included, as usual for trigger messages).
// A collider that leaves the world (deactivated, disabled, destroyed) takes its pairs with it
// silently. Handlers may deactivate, destroy or enable anything: before every single call both
// colliders of the pair are checked to be still registered, and a pair whose collider left
// gets no further call. Registration slots are reused only after the step that follows their
// release, so a stale pair can never name a newcomer. A component added while the events of a
// step are delivered hears the next event of its collider on.
//
// The layer of a collider's object is read when the collider joins the world, as the game sets
// layers in its templates; after changing the layer of an object whose colliders are active,
// call SyncLayers (or re-enable them).
//
// After warm-up a step allocates nothing: every buffer keeps its capacity from step to step.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shape.h"

namespace rh {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsWorld final : public System {
public:
    static constexpr int kLayerCount = 32;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Get();    // the running engine's world, made on first use
    static PhysicsWorld* Find();   // null when there is no engine or no world yet

    void PhysicsStep() override;

    // ---- settings ----
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    // Smallest edge of a broad-phase cell in world units (> 0); a layer whose colliders are
    // larger gets cells of twice their mean half width. Colliders wider than a cell of their
    // layer are kept out of its grid and tested against every collider that meets the layer.
    void SetCellSize(float units);
    float cellSize() const { return cellSize_; }
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Reads the layer of every registered collider's object again.
    void SyncLayers();

    // ---- queries (see Physics.h) ----
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q);
    void OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q,
                       std::vector<Collider*>& out);
    void SyncTransforms();

    // ---- counts, for tests and benchmarks ----
    size_t colliderCount() const { return liveColliders_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t overlapCount() const { return pairCount_; }   // pairs found by the last step

    // ---- used by Collider and Rigidbody ----
    void Register(Collider* c);
    void Unregister(Collider* c);
    void ShapeChanged(Collider* c);
    Rigidbody* BodyOf(const Collider* c) const;
    static Rigidbody* FindBodyFor(const Transform* t);   // nearest live body on t or above
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);

private:
    static constexpr int kInlineReceivers = 3;

    // What every step reads of a slot (48 bytes; the rest lives in Info).
    struct Hot {
        Transform* transform = nullptr;   // null: free, or released and waiting to be reused
        Collider* collider = nullptr;
        Transform* parent = nullptr;      // the transform's parent when the body was resolved
        uint64_t receiversChecked = ~uint64_t{0};   // Engine::componentListChanges() then; ~0: never
        uint32_t version = 0;             // transform->worldVersion() when the shape was taken
        float radius = 0.0f;              // a sphere's own radius (LocalShape::radius)
        uint8_t layer = 0;                // the object's layer
        uint8_t flags = 0;                // kTriggerFlag, kSphereFlag, kInvalidFlag
        uint8_t hasReceivers = 0;         // some component hears this slot's events
    };
    // A collider as the broad phase stores it, sorted by cell (32 bytes).
    struct Entry {
        float x, z, ax, az;   // centre and half sizes on the ground plane (ax = radius for spheres)
        float y, ay;          // the same in height
        uint32_t slot;
        uint32_t flags;
    };
    // Who hears the events of a slot: the trigger-hook components of the collider's object and
    // of its body's object, valid while both objects' component lists are unchanged.
    struct Info {
        GameObject* object = nullptr;
        Rigidbody* body = nullptr;
        GameObject* bodyObject = nullptr;   // null when none or the same object
        uint32_t objectVersion = 0, bodyVersion = 0;
        bool receiversKnown = false;
        uint32_t receiverCount = 0;
        Component* receivers[kInlineReceivers] = {};
        std::vector<Component*> moreReceivers;   // beyond the first few; keeps its capacity
    };
    struct Grid {
        // The frame of this step's dense grid, planned from the layer's last measured extent.
        // Colliders outside it fall into its border cells, and queries clamp to it the same way,
        // so a stale frame costs time, never a pair.
        bool planned = false;
        float originX = 0, originZ = 0, inv = 1;
        int nx = 0, nz = 0;
        float lastX = 0, lastZ = 0;     // nx - 1 and nz - 1
        float cell = 1;                 // edge of a cell; wider colliders go to the wide list
        uint32_t cellBase = 0;          // first cell of this layer in cellStart_
        // This step's small colliders.
        uint32_t smallCount = 0;
        float reach = 0;                // largest half width
        uint32_t outside = 0;           // how many fell outside the frame
        uint32_t entryBegin = 0;        // first entry of this layer in entries_
        // The extent of the layer's centres and their mean half width, as last measured.
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        float meanHalf = 0;
        uint32_t measured = 0;          // colliders the measurement saw; 0: none yet
        uint32_t stepsSinceMeasured = 0;
    };

    void Refresh(uint32_t slot);
    void ResolveBody(uint32_t slot);
    void ResolveBodiesBelow(const Rigidbody* body);
    void ReleaseSlot(uint32_t slot);
    void Integrate(float dt);
    void PlanFrame(Grid& g, uint32_t count);
    void Measure(Grid& g, const Entry* small, uint32_t count, const std::vector<Entry>& wide);
    void PlanGrids();
    void Gather();
    void BinLate();
    void BuildGrids();
    void FindPairs();
    template <bool kSameLayer> void QueryAll(int q, int t);
    template <bool kSameLayer> void Query(const Entry& q, int layer);
    template <bool kSameLayer> void TestRange(const Entry& q, const Entry* list, uint32_t begin, uint32_t end);
    bool TestShapes(const Entry& q, const Entry& e) const;
    void SortPairs();
    void DispatchEvents();
    enum EventKind { kEnter, kStay, kExit };
    template <int kKind> void Deliver(uint32_t a, uint32_t b);
    template <int kKind> void SendSide(uint32_t self, Collider& them);
    void CheckReceivers(uint32_t slot, uint64_t changes);
    uint32_t CellOf(const Grid& g, float x, float z) const;
    static bool Wide(const Entry& e, float cell);
    ShapeData ShapeOf(uint32_t slot) const;
    bool Alive(uint32_t s) const { return hot_[s].transform != nullptr; }
    bool QueryAccepts(uint32_t s, int layerMask, QueryTriggerInteraction q) const;

    float cellSize_ = 1.0f;
    uint32_t interacts_[kLayerCount];   // bit b of interacts_[a]: layers a and b make pairs

    // By slot.
    std::vector<Hot> hot_;
    std::vector<LocalShape> local_;
    std::vector<Entry> entryOf_;
    std::vector<ShapeData> boxOf_;      // the full shape, kept for boxes only
    std::vector<uint32_t> cellOf_;      // this step: global cell, kWide, kLate or kNone
    std::vector<Info> info_;

    std::vector<uint32_t> free_;        // slots ready for reuse
    std::vector<uint32_t> released_;    // slots released since the last event merge began
    std::vector<uint32_t> recycling_;   // slots released before the merge in progress
    size_t liveColliders_ = 0;

    std::vector<Rigidbody*> bodies_;
    std::vector<Transform*> bodyTransforms_;   // parallel to bodies_

    Grid grids_[kLayerCount];
    std::vector<Entry> wide_[kLayerCount];   // per layer: colliders kept out of its grid
    uint32_t usedLayers_ = 0;           // layers with at least one collider this step
    uint32_t gridLayers_ = 0;           // those that meet some used layer
    uint32_t lateLayers_ = 0;           // layers that had no frame when this step began
    uint32_t cellCount_ = 0;
    std::vector<uint32_t> cellStart_;   // per global cell: first entry; one extra at the end
    std::vector<Entry> entries_;

    std::vector<uint64_t> pairs_;       // this step's overlaps: lower slot << keyBits_ | higher
    std::vector<uint64_t> prevPairs_;   // the previous step's, encoded with prevKeyBits_
    uint32_t pairCount_ = 0;            // used part of pairs_ (its size only grows)
    uint32_t prevPairCount_ = 0;
    std::vector<uint64_t> sortScratch_;
    int keyBits_ = 1;
    int prevKeyBits_ = 1;
};

}  // namespace rh
