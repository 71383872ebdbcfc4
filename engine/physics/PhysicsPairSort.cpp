// Puts this step's pair keys in order before the event merge (phase 5 of the step): runs that
// the narrow phase could not emit in order get a radix sort over the key bits in use, then the
// runs are merged.
//
// Invariant: afterwards pairs_[0, pairCount_) is strictly increasing (keys are distinct).
#include <algorithm>
#include <bit>

#include "engine/physics/PhysicsSlotData.h"

namespace rh {

using namespace physics;

namespace {

constexpr int kDigitBits = 11;                     // radix sort digit: 2048 counters fit in L1
constexpr uint32_t kRadixMin = 256;                // below this many pairs std::sort is quicker

}  // namespace

// Puts this step's pairs in key order: each run of one pair of layers that is not in order yet
// is sorted, then the runs are merged.
void PhysicsWorld::SortPairs() {
    for (const Run& r : runs_)
        if (!r.sorted) RadixSort(pairs_.data() + r.begin, r.end - r.begin);
    if (runs_.size() < 2) return;
    Grow(sortScratch_, pairCount_);
    uint64_t* const keys = pairs_.data();
    uint64_t* const scratch = sortScratch_.data();
    for (size_t i = 1; i < runs_.size(); ++i) {
        const uint32_t mid = runs_[i].begin, end = runs_[i].end;
        std::merge(keys, keys + mid, keys + mid, keys + end, scratch);
        std::copy(scratch, scratch + end, keys);
    }
}

// Least significant digit first radix sort of n distinct keys, over the bits in which they
// differ only.
void PhysicsWorld::RadixSort(uint64_t* keys, uint32_t n) {
    if (n < kRadixMin) {
        std::sort(keys, keys + n);
        return;
    }
    uint64_t differ = 0;
    for (uint32_t i = 1; i < n; ++i) differ |= keys[i] ^ keys[0];
    Grow(sortScratch_, n);
    uint64_t* src = keys;
    uint64_t* dst = sortScratch_.data();
    constexpr uint32_t kBuckets = 1u << kDigitBits;
    const int top = static_cast<int>(std::bit_width(differ));
    for (int shift = std::countr_zero(differ); shift < top; shift += kDigitBits) {
        if (((differ >> shift) & (kBuckets - 1)) == 0) continue;   // one digit value: already in order
        uint32_t count[kBuckets] = {};
        for (uint32_t i = 0; i < n; ++i) ++count[(src[i] >> shift) & (kBuckets - 1)];
        uint32_t sum = 0;
        for (uint32_t& c : count) {
            const uint32_t v = c;
            c = sum;
            sum += v;
        }
        for (uint32_t i = 0; i < n; ++i) dst[count[(src[i] >> shift) & (kBuckets - 1)]++] = src[i];
        std::swap(src, dst);
    }
    if (src != keys) std::copy(src, src + n, keys);
}

}  // namespace rh
