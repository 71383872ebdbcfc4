#include "engine/core/Object.h"

namespace rh {
namespace detail {
std::vector<Slot> g_slots(1);  // slot 0 stays empty: a null Ref points there
namespace {
std::vector<uint32_t> g_free;
}
}  // namespace detail

Object::Object() {
    using namespace detail;
    if (!g_free.empty()) {
        slot_ = g_free.back();
        g_free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(g_slots.size());
        g_slots.emplace_back();
    }
    g_slots[slot_].object = this;
    generation_ = g_slots[slot_].generation;
}

Object::~Object() {
    using namespace detail;
    Slot& s = g_slots[slot_];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // wrapped: 0 is reserved for null references
    g_free.push_back(slot_);
}

}  // namespace rh
