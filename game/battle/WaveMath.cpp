#include "game/battle/WaveMath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace rh::wave {

std::vector<int32_t> SplitWaves(int32_t enemyNum, int32_t enemyWave, int32_t minNum) {
    enemyNum = std::max(enemyNum, 0);
    enemyWave = std::max(enemyWave, 1);

    // 1. Even shares, 2. the remainder one by one to random waves.
    std::vector<int32_t> waves(static_cast<size_t>(enemyWave), enemyNum / enemyWave);
    const int32_t count = enemyWave;
    for (int32_t left = enemyNum - waves[0] * count; left > 0; --left)
        waves[static_cast<size_t>(Random::Range(0, count))] += 1;

    // 3. Pair wave i with wave count-1-i and move a random a from the first to the second,
    // keeping a <= waves[i] - minNum. The draw is uniform over the allowed values, the same
    // distribution as drawing from [0, count - i) until a value fits, but it always finishes:
    // a wave with less than minNum has no allowed value above 0 and gives nothing.
    if (count >= 2) {
        for (int32_t i = 0; i < count / 2; ++i) {
            int32_t spare = waves[static_cast<size_t>(i)] - minNum;
            if (spare < 0) continue;
            int32_t a = Random::Range(0, std::min(count - i, spare + 1));
            waves[static_cast<size_t>(i)] -= a;
            waves[static_cast<size_t>(count - 1 - i)] += a;
        }
    }
    return waves;
}

int32_t DrawHp(int32_t& remaining, int32_t index, int32_t enemyNum, int32_t minHp) {
    int32_t hp;
    if (index < enemyNum - 1) {
        // Divided by the whole count, not by the enemies left: early enemies draw around the
        // average and the last one takes what is left over.
        int32_t upper = 2 * (remaining / std::max(enemyNum, 1));
        hp = Random::Range(minHp, std::max(upper, minHp + 1));
        remaining -= hp;
    } else {
        hp = remaining;
    }
    return hp;
}

namespace {
Vector3 OnRing(float angleRad, float rx, float rz) { return {std::cos(angleRad) * rx, 0.0f, std::sin(angleRad) * rz}; }
float AngleDraw() { return static_cast<float>(Random::Range(0, 360)) * Mathf::Deg2Rad; }
}  // namespace

Vector3 RingPoint(float bornRange, RingShape shape) {
    float angle = AngleDraw();
    if (Random::Range(0, 10) >= shape.farFrom) return OnRing(angle, bornRange + shape.farOffset, bornRange + shape.farOffset);
    float rx = bornRange + Random::Range(0.0f, 2.0f);
    float rz = bornRange + Random::Range(0.0f, 2.0f);
    return OnRing(angle, rx, rz);
}

Vector3 NearRingPoint(float bornRange) {
    float angle = AngleDraw();
    float rx = bornRange + Random::Range(0.0f, 2.0f);
    float rz = bornRange + Random::Range(0.0f, 2.0f);
    return OnRing(angle, rx, rz);
}

std::vector<Vector3> WavePoints(int32_t n, float bornRange, RingShape shape) {
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int32_t k = 0; k < n; ++k) {
        Vector3 p = RingPoint(bornRange, shape);
        // After a redraw the comparison goes on with the same point and the later ones only.
        for (const Vector3& q : points)
            for (int tries = 0; tries < kMaxRedraws && Vector3::Distance(p, q) < kMinSpacing; ++tries)
                p = RingPoint(bornRange, shape);
        points.push_back(p);
    }
    return points;
}

std::vector<Vector3> CirclePoints(const Vector3& centre, float radius, int32_t n) {
    auto draw = [&] {
        const float a = AngleDraw();
        return centre + Vector3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
    };
    // On a circle too small for two points a unit apart no candidate could ever pass.
    const bool room = 2.0f * radius > kMinSpacing;
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int32_t k = 0; k < n; ++k) {
        Vector3 p = draw();
        for (const Vector3& q : points)
            while (room && Vector3::Distance(p, q) < kMinSpacing) p = draw();
        points.push_back(p);
    }
    return points;
}

Vector3 SpecialPoint(const std::vector<Vector3>& wave, float bornRange) {
    Vector3 p = NearRingPoint(bornRange);
    for (const Vector3& q : wave)
        if (Vector3::Distance(p, q) < kMinSpacing) p = NearRingPoint(bornRange);
    return p;
}

}  // namespace rh::wave
