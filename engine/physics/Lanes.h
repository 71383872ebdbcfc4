#pragma once
// Four floats or integers at a time, for the physics step's inner loops. In GCC/Clang vector
// types: the same IEEE operations in the same order as one at a time, so the results are the
// same bits as scalar code would give (the build keeps -ffp-contract=off: no fused operations).
// For the physics world's files only.
#include <cstdint>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace rh::lanes {

constexpr uint32_t kLanes = 4;
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));

inline F4 Load4(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(uint32_t* p, U4 v) { std::memcpy(p, &v, sizeof v); }

// Per lane: a > b ? a : b, and a < b ? a : b.
inline F4 Max4(F4 a, F4 b) {
#if defined(__SSE__)
    return _mm_max_ps(a, b);
#else
    const I4 m = a > b;
    return reinterpret_cast<F4>((m & reinterpret_cast<I4>(a)) | (~m & reinterpret_cast<I4>(b)));
#endif
}
inline F4 Min4(F4 a, F4 b) {
#if defined(__SSE__)
    return _mm_min_ps(a, b);
#else
    const I4 m = a < b;
    return reinterpret_cast<F4>((m & reinterpret_cast<I4>(a)) | (~m & reinterpret_cast<I4>(b)));
#endif
}
inline F4 Abs4(F4 a) { return reinterpret_cast<F4>(reinterpret_cast<I4>(a) & 0x7FFFFFFF); }
// Bit j set when lane j is true (all ones).
inline uint32_t Mask4(I4 m) {
#if defined(__SSE__)
    return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
    return static_cast<uint32_t>((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

}  // namespace rh::lanes
