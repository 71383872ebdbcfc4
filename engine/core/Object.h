#pragma once
// Base of everything that can be destroyed and referred to weakly: game objects, components and
// assets such as render textures. `Ref<T>` is the weak reference: it reads as null once its
// object has been deleted (at the end of the frame in which it was destroyed).
#include <cstdint>
#include <type_traits>
#include <vector>

namespace rh {

class Object;

namespace detail {
// Slot table shared by all objects of the process. A slot's generation grows every time its
// object dies, so a stale reference can never match a newer object in the same slot.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
extern std::vector<Slot> g_slots;
inline Object* Lookup(uint32_t slot, uint32_t generation) {
    const Slot& s = g_slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    // Unique for the life of the process (slot and generation together).
    uint64_t instanceId() const { return (uint64_t{generation_} << 32) | slot_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

template <class T>
class Ref {
    static_assert(std::is_base_of_v<Object, T> || std::is_same_v<T, Object>, "Ref<T> needs T derived from Object");

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            slot_ = p->slot();
            generation_ = p->generation();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        Object* o = detail::Lookup(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() { slot_ = 0; generation_ = 0; }

    // Two references are equal when they name the same object (both null counts as equal).
    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == static_cast<const Object*>(o.get()); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 never matches a live slot
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) { return Ref<T>(dynamic_cast<T*>(r.get())); }

}  // namespace rh
