#pragma once
// Every Transform of the process, stored together. The pool hands out entries: an entry is a
// place for the Transform object itself (in chunks of kSlotsPerChunk places of kSlotBytes, so
// that a transform's entry follows from its address without reading the object) and, by the
// same number, its values in a few dense arrays. Moving many objects writes these arrays
// instead of touching each object, and an engine service that mirrors many transforms (the
// physics world) reads them directly. Entries are handed out lowest first, so transforms made
// together are stored together.
//
// Invariants:
//   - An entry is live exactly as long as its Transform. Freeing it grows its generation, so a
//     TransformId kept past its transform's end finds nothing (as Ref<T> does for objects).
//   - kStale: the cached world values of the entry are out of date. A stale entry has only
//     stale descendants, so marking stops at the first entry that is stale already. A root's
//     world values are its local ones: they are read from there, and its cache may stay stale.
//   - kMoved / kChanged, the marks: set at every moment an entry's world placement may change.
//     kMoved for a new local position (SetLocalPosition, and so SetPosition), kChanged for
//     anything else (rotation, scale, parent, a change above it). They are for one reader, the
//     physics world, which takes and clears them (TakeMarks) and reads each marked entry again;
//     nothing else looks at them.
//   - kHasParent and kHasChildren mirror the hierarchy kept by the Transform objects.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace rh {

class Transform;

// A transform's entry with the generation it had when the id was taken. Generation 0 is never
// live: a default id finds nothing.
struct TransformId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const TransformId&) const = default;
};

// World position, rotation and lossy scale of a transform.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

class TransformPool {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint8_t kStale = 1, kMoved = 2, kChanged = 4, kHasParent = 8, kHasChildren = 16;
    static constexpr uint8_t kMarks = kMoved | kChanged;

    static constexpr size_t kSlotBytes = 128;       // room for a Transform or a RectTransform
    static constexpr size_t kChunkBytes = 64 * 1024;   // aligned to its size; its first slot is its header
    static constexpr uint32_t kSlotsPerChunk = kChunkBytes / kSlotBytes - 1;

    static TransformPool& Get() { return instance_; }
    ~TransformPool();

    // ---- entries ----
    // The memory for a new Transform (of `bytes`, at most kSlotBytes) at the lowest free entry.
    void* Take(size_t bytes);
    // The Transform at `owner` (in memory from Take) begins: a root at the origin, unscaled.
    void Begin(Transform* owner);
    // It ends: its id finds nothing from now on. Then its memory goes back (Give).
    void End(uint32_t e);
    void Give(void* memory);
    // The entry of a Transform, or of memory from Take, from its address alone.
    static uint32_t EntryOf(const void* p) {
        const auto at = reinterpret_cast<uintptr_t>(p);
        const auto* chunk = reinterpret_cast<const Chunk*>(at & ~uintptr_t{kChunkBytes - 1});
        return chunk->first + static_cast<uint32_t>((at & (kChunkBytes - 1)) / kSlotBytes) - 1;
    }
    size_t capacity() const { return flags_.size(); }   // entries ever made; indices are below it
    TransformId IdOf(uint32_t e) const { return {e, generation_[e]}; }
    // The transform of a live id, or null once that transform is gone.
    Transform* Find(TransformId id) const {
        return id.index < generation_.size() && generation_[id.index] == id.generation ? owner_[id.index] : nullptr;
    }
    Transform* owner(uint32_t e) const { return owner_[e]; }

    // ---- values ----
    uint8_t flags(uint32_t e) const { return flags_[e]; }
    uint32_t parent(uint32_t e) const { return parent_[e]; }
    const Vector3& localPosition(uint32_t e) const { return localPosition_[e]; }
    const Vector3* localPositions() const { return localPosition_.data(); }   // by entry
    const Quaternion& localRotation(uint32_t e) const { return localRotation_[e]; }
    const Vector3& localScale(uint32_t e) const { return localScale_[e]; }
    // The world values, worked out first if stale.
    const Pose& world(uint32_t e) {
        if (flags_[e] & kStale) UpdateWorld(e);
        return world_[e];
    }
    Vector3 worldPosition(uint32_t e) { return flags_[e] & kHasParent ? world(e).position : localPosition_[e]; }
    Quaternion worldRotation(uint32_t e) { return flags_[e] & kHasParent ? world(e).rotation : localRotation_[e]; }
    Vector3 worldScale(uint32_t e) { return flags_[e] & kHasParent ? world(e).scale : localScale_[e]; }

    // A new local position: one store and a mark (and the children's marks, the first time).
    void SetLocalPosition(uint32_t e, const Vector3& p) {
        // Member by member: a position just made by the caller is read back from where it was
        // written, instead of in one wider load that the processor cannot forward.
        Vector3& to = localPosition_[e];
        to.x = p.x;
        to.y = p.y;
        to.z = p.z;
        Mark(e, kMoved);
    }
    void SetLocalRotation(uint32_t e, const Quaternion& q) {
        localRotation_[e] = q;
        Mark(e, kChanged);
    }
    void SetLocalScale(uint32_t e, const Vector3& s) {
        localScale_[e] = s;
        Mark(e, kChanged);
    }
    // `mark` on the entry, and the entry and everything below it stale.
    void Mark(uint32_t e, uint8_t mark) {
        const uint8_t was = flags_[e];
        flags_[e] = was | mark | kStale;
        if ((was & (kStale | kHasChildren)) == kHasChildren) MarkChildren(e);
    }
    // After a change of parent: the entry changed, and its subtree is marked as if the entry had
    // not been stale.
    void MarkReparented(uint32_t e);

    // ---- hierarchy (kept by Transform, which owns the child lists) ----
    void SetParent(uint32_t e, uint32_t parent);   // parent kNone: a root
    void SetHasChildren(uint32_t e, bool has) {
        flags_[e] = has ? flags_[e] | kHasChildren : flags_[e] & ~kHasChildren;
    }

    // The physics world's look at what moved since its last one: clears every mark and calls
    // f(first, marks) for each group of eight entries from `first` (a multiple of eight) in which
    // some have marks, with their marks in the bytes of `marks` (entry first + j in byte j).
    // Entries that did not move cost next to nothing.
    template <class F>
    void TakeMarks(F&& f) {
        constexpr uint64_t kAllMarks = 0x0101010101010101u * kMarks;
        uint8_t* const flags = flags_.data();
        const size_t n = flags_.size();
        for (size_t w = 0; w + 8 <= n; w += 8) {
            uint64_t bits;
            std::memcpy(&bits, flags + w, sizeof bits);
            if (const uint64_t marks = bits & kAllMarks) {
                bits &= ~kAllMarks;
                std::memcpy(flags + w, &bits, sizeof bits);
                f(static_cast<uint32_t>(w), marks);
            }
        }
        for (size_t w = n & ~size_t{7}; w < n; ++w)
            if (const uint8_t m = flags[w] & kMarks) {
                flags[w] &= ~kMarks;
                f(static_cast<uint32_t>(w & ~size_t{7}), uint64_t{m} << (8 * (w & 7)));
            }
    }

private:
    struct Chunk {
        uint32_t first;   // entry of the chunk's first place (its second slot)
    };
    void MarkChildren(uint32_t e);
    void UpdateWorld(uint32_t e);
    void Grow();

    static TransformPool instance_;

    std::vector<Chunk*> chunks_;
    uint32_t used_ = 0;   // entries below this have been handed out at least once
    // By entry. What moving a root reads and writes comes first.
    std::vector<uint8_t> flags_;
    std::vector<Vector3> localPosition_;
    std::vector<uint32_t> parent_;          // kNone for a root
    std::vector<Quaternion> localRotation_;
    std::vector<Vector3> localScale_;
    std::vector<Pose> world_;               // valid while not kStale
    std::vector<Transform*> owner_;         // null for a free entry
    std::vector<uint32_t> generation_;      // grows when the entry is freed; never 0
    std::vector<uint32_t> free_;           // entries given back, below used_: a heap, lowest on top
};

}  // namespace rh
