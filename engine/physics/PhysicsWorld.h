#pragma once
// The physics of one engine, kept as an engine service (one per Engine, gone with it). It takes
// part in every fixed step after FixedUpdate (System::PhysicsStep), which does, in order (each
// phase in the file named after it: PhysicsWorld.cpp, PhysicsRegistration.cpp, PhysicsGrid.cpp,
// PhysicsNarrowPhase.cpp, PhysicsPairSort.cpp and PhysicsEvents.cpp):
//   1. bodies: each active Rigidbody applies its forces and moves its object (Rigidbody.h)
//   2. shapes: the transform pool's marks (TransformPool.h) tell which transforms changed since
//      the last step; only the colliders on those take their new world shape into flat arrays
//      (a root that only moved hands over its new position). Unmoved colliders cost nothing here.
//   3. broad phase: for each pair of layers that interact, the layer with fewer colliders is
//      the querying side and the other one gets a uniform grid on x/z for this step (a layer
//      paired with itself gets one too), laid over its extent as measured in its last grid
//      (cells of cellSize() units, coarser when a layer is spread thin); colliders wider than a
//      cell or far out (beyond 128 units from the origin) go to the layer's list of wide ones
//      instead. Each grid is a counting sort of its colliders into their cells.
//   4. narrow phase: every collider of the querying layer, in slot order, looks up the cells
//      its shape reaches and the wide list; a pair counts when at least one of its colliders is
//      a trigger and the shapes touch (Shape.h). Each collider's partners are sorted, so the
//      pairs of one pair of layers usually come out in key order already.
//   5. events: the pairs, in (lower slot, higher slot) order (runs that are not in order yet get
//      a radix sort over the key bits in use, then the runs are merged), are merged with the
//      previous step's list. In that order each pair gets OnTriggerExit (it was in the list, is
//      not now and both colliders are still registered), or OnTriggerEnter then OnTriggerStay
//      (new), or OnTriggerStay (kept). Each event goes to the lower slot's side first, then the
//      other's; a side is every component of the collider's object that overrides a trigger
//      hook, then those of its attached body's object when that is another object (disabled
//      components included, as usual for trigger messages). A side none of whose components
//      overrides the event's hook is passed over without a look at them.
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
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shape.h"

namespace rh {

class Collider;
class GameObject;
class Rigidbody;

// A collider in a broad-phase grid as the narrow phase reads it, in one piece (16 bytes): filling
// the grid writes one place per collider, and four entries are four loads from one or two cache
// lines.
struct PhysicsGridEntry {
    float x, z;       // centre on the ground plane
    uint32_t slot;    // its registration slot
    uint32_t kind;    // its kind bits (trigger, box, invalid; see PhysicsWorld.cpp)
};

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
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

    // slotOfEntry_: the first slot on a transform, and kPlain when that is the only one and a
    // sphere without offset on a root object (the usual case: a move is its new centre).
    static constexpr uint32_t kPlain = 0x80000000u, kUntracked = 0x7FFFFFFFu;

    // What a refresh of a moved collider reads of its slot (16 bytes).
    struct Slot {
        uint32_t next = kNoSlot;          // next slot whose collider shares this transform
        uint32_t member = 0;              // place in layers_[layer]
        uint32_t entry = 0;               // its transform's entry in the transform pool
        uint8_t layer = 0;                // the object's layer
    };
    struct SlotTransform {
        Transform* transform = nullptr;   // null: free, or released and waiting to be reused
        Transform* parent = nullptr;      // the transform's parent when the body was resolved
    };
    // A shape as the broad phase sees it: its centre, and its half width on the ground plane (a
    // sphere's radius; for a box the larger of its world half sizes along x and z). A sphere is
    // invalid (meets nothing) when any of these is not finite, a box when kInvalid says so.
    struct Ball {
        float x, y, z, r;
    };
    // The registered colliders of one layer, in slot order once SortMembers ran, with their
    // transforms' pool entries, half widths and kinds side by side (their centres: see CentreOf).
    struct Members {
        std::vector<uint32_t> slot;
        std::vector<uint32_t> entry;
        std::vector<float> r;            // the Ball's r of each
        std::vector<uint8_t> kind;       // kTrigger, kBox, kInvalid, kRoot
    };
    // What delivering an event reads of a slot, in one piece (24 bytes).
    struct Head {
        // kRegistered, which events its receivers hear (kHearsEnter, kHearsStay, kHearsExit)
        // and, above them, the epoch of the last check of its receivers (0: never). A check
        // holds while the engine's component lists stay unchanged: the epoch grows whenever
        // they change.
        uint32_t state = 0;
        uint32_t receiverCount = 0;       // as of that check
        Component* firstReceiver = nullptr;   // when receiverCount > 0
        Collider* collider = nullptr;     // null: free, or released and waiting to be reused
    };
    // The trigger-hook components of the collider's object and of its body's object, valid while
    // both objects' component lists are unchanged.
    struct Info {
        GameObject* object = nullptr;
        Rigidbody* body = nullptr;
        GameObject* bodyObject = nullptr;   // null when none or the same object
        uint32_t objectVersion = 0, bodyVersion = 0;
        bool receiversKnown = false;
        uint8_t hooks = 0;                  // the trigger hooks they override, together
        uint32_t receiverCount = 0;
        Component* receivers[kInlineReceivers] = {};
        std::vector<Component*> moreReceivers;   // beyond the first few; keeps its capacity
    };
    struct Grid {
        // This step's frame. Colliders outside it fall into its border cells, and queries clamp
        // to it the same way, so a stale frame costs time, never a pair.
        float originX = 0, originZ = 0, inv = 1;
        float lastX = 0, lastZ = 0;     // nx - 1 and nz - 1
        float cell = 1;                 // edge of a cell; wider colliders go to the wide list
        int nx = 0, nz = 0;
        uint32_t cellBase = 0;          // first cell of this layer in cellStart_
        uint32_t smallCount = 0;        // entries in the grid
        float reach = 0;                // their largest half width
        bool anyBox = false;            // some entry in the grid is a box
        bool allTriggers = true;        // every entry in the grid is a trigger
        bool uniform = false;           // every entry is a sphere of this height and radius:
        float height = 0, radius = 0;   // their yAt_ and rAt_ are not filled in
        uint32_t onBorder = 0;          // entries in the outermost cells: some moved off the frame
        // The extent of the layer's centres (within the grids' reach) and their mean half width,
        // as last measured.
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        float meanHalf = 0;
        uint32_t measured = 0;          // colliders the measurement saw; 0: none yet
        uint32_t stepsSinceMeasured = 0;
    };
    // The pairs that one pair of layers found, a range of pairs_.
    struct Run {
        uint32_t begin, end;
        bool sorted;
    };
    // Querying layer and grid layer of one pair of layers that interact this step.
    struct LayerPair {
        uint8_t query, grid;
    };

    void Refresh(uint32_t slot);
    void RefreshMoved();
    void NotePlain(uint32_t entry);
    void ResolveBody(uint32_t slot);
    void ResolveBodiesBelow(const Rigidbody* body);
    void ReleaseSlot(uint32_t slot);
    void Join(uint32_t slot, uint8_t layer);
    void Leave(uint32_t slot);
    Ball BallOf(uint32_t slot) const;
    uint8_t KindOf(uint32_t slot) const;
    void Integrate(float dt);
    void SortMembers();
    void PlanPairs();
    void PlanFrame(Grid& g, uint32_t count);
    void MeasureNow(int layer);
    void BuildGrids();
    void BuildGrid(int layer);
    void FindPairs();
    struct QueryState;
    template <bool kSameLayer> void QueryLayer(int q, int t);
    template <bool kSameLayer>
    void QueryOne(QueryState& st, const Members& m, uint32_t i, const std::vector<uint32_t>& wide);
    void Emit(QueryState& st, uint32_t s, uint32_t* out);
    template <bool kSameLayer>
    uint32_t* AnyInRange(uint32_t qslot, bool qTrigger, uint32_t begin, uint32_t end, uint32_t* out) const;
    bool Touch(uint32_t a, uint32_t b) const;
    bool Valid(uint32_t s) const;   // its shape meets anything
    bool ValidMember(const Members& m, uint32_t i) const;   // the same by place in its layer
    void SortPairs();
    void RadixSort(uint64_t* keys, uint32_t n);
    void DispatchEvents();
    enum EventKind { kEnter, kStay, kExit };
    template <int kKind> void Deliver(uint32_t a, uint32_t b);
    template <int kKind> void SendSide(uint32_t self, Collider& them);
    template <int kKind> void SendRest(uint32_t self, Collider& them);
    template <int kKind> static void Call(Component* c, Collider& them);
    void CheckReceivers(uint32_t slot);
    void Recheck(uint32_t a, uint32_t b);
    void NewEpoch(uint64_t changes);
    ShapeData ShapeOf(uint32_t slot) const;
    // The centre of member i of m; `pool` is the transform pool's local positions.
    const Vector3& CentreOf(const Members& m, uint32_t i, const Vector3* pool) const;
    bool Alive(uint32_t s) const { return heads_[s].collider != nullptr; }
    bool QueryAccepts(uint32_t s, int layerMask, QueryTriggerInteraction q) const;

    float cellSize_ = 1.0f;
    uint32_t interacts_[kLayerCount];   // bit b of interacts_[a]: layers a and b make pairs

    // By slot.
    std::vector<Slot> slots_;
    std::vector<SlotTransform> transforms_;
    std::vector<Head> heads_;
    std::vector<LocalShape> local_;
    std::vector<ShapeData> boxOf_;      // the full shape, kept for boxes only
    std::vector<Info> info_;
    // By slot: the world centre of its shape as of its last refresh (the Ball's x, y, z), for
    // all but root spheres (kRoot), whose centre is their transform's local position.
    std::vector<Vector3> centre_;
    // By transform pool entry: the first slot of the colliders on that transform (the rest hang
    // on to it through Slot::next) with kPlain, or kUntracked.
    std::vector<uint32_t> slotOfEntry_;

    std::vector<uint32_t> free_;        // slots ready for reuse
    std::vector<uint32_t> released_;    // slots released since the last event merge began
    std::vector<uint32_t> recycling_;   // slots released before the merge in progress
    size_t liveColliders_ = 0;

    std::vector<Rigidbody*> bodies_;
    std::vector<uint32_t> bodyEntries_;   // parallel to bodies_: their transforms' pool entries

    Members layers_[kLayerCount];
    uint32_t unsortedLayers_ = 0;       // layers whose members are out of slot order

    // This step's broad phase.
    LayerPair layerPairs_[kLayerCount * (kLayerCount + 1) / 2];
    int layerPairCount_ = 0;
    uint32_t gridLayers_ = 0;           // layers that get a grid this step
    Grid grids_[kLayerCount];
    std::vector<uint32_t> wide_[kLayerCount];   // per layer: slots kept out of its grid
    uint32_t cellCount_ = 0;
    std::vector<uint32_t> cellStart_;   // per global cell: first entry; one extra at the end
    std::vector<uint32_t> cellOfMember_;   // scratch while a grid is built
    uint32_t entryCount_ = 0;           // entries in the grids so far
    // The grids' colliders, cell by cell and layer after layer, with a few spare entries at the
    // end (the narrow phase reads whole groups of four); heights and radii aside.
    std::vector<PhysicsGridEntry> entries_;
    std::vector<float> yAt_, rAt_;
    std::vector<uint32_t> hits_;        // one querier's partners

    std::vector<uint64_t> pairs_;       // this step's overlaps: lower slot << keyBits_ | higher
    std::vector<uint64_t> prevPairs_;   // the previous step's, encoded with prevKeyBits_
    uint32_t pairCount_ = 0;            // used part of pairs_ (its size only grows)
    uint32_t prevPairCount_ = 0;
    std::vector<Run> runs_;
    std::vector<uint64_t> sortScratch_;
    std::vector<float> floatScratch_;   // reordering members
    int keyBits_ = 1;
    int prevKeyBits_ = 1;
    uint32_t epoch_ = 1;                // see Head::state
    uint64_t seenChanges_ = ~uint64_t{0};   // Engine::componentListChanges() when epoch_ began
};

}  // namespace rh
