// Counts the program's allocations so the frame benchmark can report allocations per frame.
// Kept in its own file so the compiler does not see new and free meet.
#include <cstdlib>
#include <new>

namespace rh {
long long g_benchAllocations = 0;
}

void* operator new(std::size_t n) {
    ++rh::g_benchAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
