// Replaces the global allocation functions of the test program to count allocations while a
// test asks for it. Kept apart from the tests so the compiler does not see new and free meet.
#include <cstdlib>
#include <new>

namespace rh {
int g_allocations = 0;
bool g_countAllocations = false;
}  // namespace rh

void* operator new(std::size_t n) {
    if (rh::g_countAllocations) ++rh::g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
