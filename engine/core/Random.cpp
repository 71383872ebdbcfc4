/*
 * Keeps one process-wide xorshift state and derives integers, floats, points, directions and
 * rotations from it. Every draw goes through NextUInt, so the sequence depends on the state and on
 * how many draws came before.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace rh {
namespace {
Random::State g_state{{123456789u, 362436069u, 521288629u, 88675123u}};
}

void Random::InitState(uint32_t seed) {
    // Spread the seed over the four words with a linear congruence, as is usual for xorshift.
    g_state.s[0] = seed;
    // The added 1 keeps the state from being all zero, where xorshift would stay forever: seed 0
    // gives 0, 1, 1812433254 for the first three words.
    g_state.s[1] = g_state.s[0] * 1812433253u + 1u;
    g_state.s[2] = g_state.s[1] * 1812433253u + 1u;
    g_state.s[3] = g_state.s[2] * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
    uint32_t* s = g_state.s;
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw and leaves the sequence where it was.
    if (maxExclusive == minInclusive) return minInclusive;
    if (maxExclusive > minInclusive) {
        // Widened to 64 bits because the difference of two ints can exceed the range of int.
        uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(static_cast<int64_t>(minInclusive) + NextUInt() % span);
    }
    // Reversed bounds: a value in (max, min].
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
    // Range(5, 2) has span 3 and gives 5, 4 or 3.
    return static_cast<int>(static_cast<int64_t>(minInclusive) - NextUInt() % span);
}

// Uses the low 23 bits; the largest, 8388607, is exact in a float, so 1.0 can be reached.
float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    return minInclusive * (1.0f - t) + maxInclusive * t;
}

// Points outside the sphere are thrown away and redrawn, which keeps the density even but makes
// the number of draws vary.
Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Points very near the centre are redrawn, as their direction would be poorly defined.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

Quaternion Random::rotation() { return Quaternion::LookRotation(onUnitSphere(), onUnitSphere()); }

Random::State Random::GetState() { return g_state; }
void Random::SetState(const State& s) { g_state = s; }

}  // namespace rh
