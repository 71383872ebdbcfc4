/*
 * Hands out places for transforms and keeps their values in arrays under the same entry number. A
 * place goes through Take, Begin, End and Give, in that order. Changes to a transform set marks
 * that run down to its children; reads go the other way, with UpdateWorld refreshing the ancestors
 * first.
 */
#include "engine/core/TransformPool.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"

namespace rh {

TransformPool TransformPool::instance_;

TransformPool::~TransformPool() {
    for (Chunk* c : chunks_) std::free(c);
}

void* TransformPool::Take(size_t bytes) {
    RH_ASSERT(bytes <= kSlotBytes, "TransformPool: a transform type outgrew its place; raise kSlotBytes");
    uint32_t e;
    if (!free_.empty()) {
        std::pop_heap(free_.begin(), free_.end(), std::greater<>());
        e = free_.back();
        free_.pop_back();
    } else {
        if (used_ == capacity()) Grow();
        e = used_++;
    }
    // The + 1 skips the header slot. With 511 places to a chunk, entry 511 sits at byte 128 of the
    // second chunk, and EntryOf turns that address back into 511.
    return reinterpret_cast<std::byte*>(chunks_[e / kSlotsPerChunk]) + (e % kSlotsPerChunk + 1) * kSlotBytes;
}

void TransformPool::Grow() {
    void* memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
    if (!memory) throw std::bad_alloc();
    Chunk* chunk = static_cast<Chunk*>(memory);
    // capacity() is the size of flags_, so it has to be read before the resizes below. Those may
    // move the arrays: references to pool values do not outlast a Grow.
    chunk->first = static_cast<uint32_t>(capacity());
    chunks_.push_back(chunk);
    const size_t n = capacity() + kSlotsPerChunk;
    flags_.resize(n, 0);
    localPosition_.resize(n);
    parent_.resize(n, kNone);
    localRotation_.resize(n);
    localScale_.resize(n);
    world_.resize(n);
    owner_.resize(n, nullptr);
    generation_.resize(n, 1);
}

void TransformPool::Begin(Transform* owner) {
    const uint32_t e = EntryOf(owner);
    flags_[e] = kStale;
    localPosition_[e] = Vector3::zero();
    parent_[e] = kNone;
    localRotation_[e] = Quaternion::identity();
    localScale_[e] = Vector3::one();
    owner_[e] = owner;
}

void TransformPool::End(uint32_t e) {
    owner_[e] = nullptr;
    flags_[e] = 0;   // no marks: nobody reads a free entry again
    if (++generation_[e] == 0) generation_[e] = 1;   // wrapped: 0 is never live
}

void TransformPool::Give(void* memory) {
    free_.push_back(EntryOf(memory));
    // std::greater puts the lowest entry on top; Take has to pop with the same order.
    std::push_heap(free_.begin(), free_.end(), std::greater<>());
}

void TransformPool::MarkChildren(uint32_t e) {
    for (const Transform* c : owner_[e]->children()) Mark(c->entry(), kChanged);
}

void TransformPool::MarkReparented(uint32_t e) {
    flags_[e] &= ~kStale;   // the new parent's state says nothing about this subtree: walk it
    Mark(e, kChanged);
}

void TransformPool::SetParent(uint32_t e, uint32_t parent) {
    parent_[e] = parent;
    flags_[e] = parent == kNone ? flags_[e] & ~kHasParent : flags_[e] | kHasParent;
}

void TransformPool::UpdateWorld(uint32_t e) {
    Pose& w = world_[e];
    const uint32_t p = parent_[e];
    if (p != kNone) {
        // Brings the parent up to date first, so that no fresh entry is left under a stale one,
        // where Mark would stop short of it.
        const Pose& pw = world(p);
        w.position = pw.position + pw.rotation * Vector3::Scale(pw.scale, localPosition_[e]);
        w.rotation = pw.rotation * localRotation_[e];
        w.scale = Vector3::Scale(pw.scale, localScale_[e]);
    } else {
        w = {localPosition_[e], localRotation_[e], localScale_[e]};
    }
    flags_[e] &= ~kStale;
}

}  // namespace rh
