#include "engine/core/TransformPool.h"

#include <algorithm>
#include <functional>

#include "engine/core/Transform.h"

namespace rh {

TransformPool TransformPool::instance_;

uint32_t TransformPool::Allocate(Transform* owner) {
    uint32_t e;
    if (!free_.empty()) {   // the lowest free entry, so that what is made together is stored together
        std::pop_heap(free_.begin(), free_.end(), std::greater<>());
        e = free_.back();
        free_.pop_back();
    } else {
        e = static_cast<uint32_t>(flags_.size());
        flags_.push_back(0);
        localPosition_.emplace_back();
        parent_.push_back(kNone);
        localRotation_.emplace_back();
        localScale_.emplace_back();
        world_.emplace_back();
        owner_.push_back(nullptr);
        generation_.push_back(1);
    }
    flags_[e] = kStale;
    localPosition_[e] = Vector3::zero();
    parent_[e] = kNone;
    localRotation_[e] = Quaternion::identity();
    localScale_[e] = Vector3::one();
    owner_[e] = owner;
    return e;
}

void TransformPool::Free(uint32_t e) {
    owner_[e] = nullptr;
    flags_[e] = 0;   // no marks: nobody reads a free entry again
    if (++generation_[e] == 0) generation_[e] = 1;   // wrapped: 0 is never live
    free_.push_back(e);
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
