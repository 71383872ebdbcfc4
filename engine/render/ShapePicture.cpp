/*
 * Rasterizes a picture made of convex polygons and hashes such pictures by content.
 * RasterizeShapes builds an Edges for each part, asks Span for the fully covered run of every row,
 * and uses Outside only for the partly covered pixels around the first part. Parts are blended in
 * order as premultiplied floats, then converted to straight 8-bit colour.
 */
#include "engine/render/ShapePicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rh {
namespace {

// One convex part as edge lines: for a point p, dot(n, p) - k is its distance outside the
// edge, in pixels; the largest over the edges is (near the part) its distance outside the part.
struct Edges {
    float nx[ShapePicture::kMaxPoints], ny[ShapePicture::kMaxPoints], k[ShapePicture::kMaxPoints];
    int count = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // pixels it can touch

    Edges(const ShapePicture& s, int part, float grow, int width, int height) {
        // The point count must be from 1 to kMaxPoints: the arrays are fixed, and the average
        // below divides by it.
        const int n = s.counts[part];
        float px[ShapePicture::kMaxPoints], py[ShapePicture::kMaxPoints];
        float cx = 0, cy = 0;
        for (int i = 0; i < n; ++i) {
            px[i] = static_cast<float>(s.points[part][i][0]);
            py[i] = static_cast<float>(s.points[part][i][1]);
            cx += px[i];
            cy += py[i];
        }
        // The average of a convex part's corners lies inside it, which gives the normals a side to
        // face away from.
        cx /= static_cast<float>(n);
        cy /= static_cast<float>(n);
        float lx = 1e9f, ly = 1e9f, hx = -1e9f, hy = -1e9f;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            float ex = px[j] - px[i], ey = py[j] - py[i];
            const float len = std::sqrt(ex * ex + ey * ey);
            lx = std::min(lx, px[i]);
            ly = std::min(ly, py[i]);
            hx = std::max(hx, px[i]);
            hy = std::max(hy, py[i]);
            // It has no direction and adds no line, so count can end up below n.
            if (len < 1e-4f) continue;   // a repeated point
            float ax = ey / len, ay = -ex / len;
            // Face the normal away from the middle, whichever way the points go round.
            if (ax * (cx - px[i]) + ay * (cy - py[i]) > 0) {
                ax = -ax;
                ay = -ay;
            }
            nx[count] = ax;
            ny[count] = ay;
            // An edge from (10, 0) to (10, 8) with the middle to its left gets normal (1, 0) and k
            // 10, so a point at x = 12 is 2 outside.
            k[count] = ax * px[i] + ay * py[i];
            ++count;
        }
        // Limiting the box to the picture is what keeps later pixel writes in bounds.
        x0 = std::max(0, static_cast<int>(std::floor(lx - grow)));
        y0 = std::max(0, static_cast<int>(std::floor(ly - grow)));
        x1 = std::min(width, static_cast<int>(std::ceil(hx + grow)));
        y1 = std::min(height, static_cast<int>(std::ceil(hy + grow)));
    }
    float Outside(float x, float y) const {
        float d = -1e9f;
        for (int i = 0; i < count; ++i) d = std::max(d, nx[i] * x + ny[i] * y - k[i]);
        return d;
    }
    // The pixels of row `y` whose centres lie no farther than `t` outside the part: [x0, x1).
    void Span(int y, float t, int& sx0, int& sx1) const {
        const float yc = static_cast<float>(y) + 0.5f;
        float lo = -1e9f, hi = 1e9f;
        for (int i = 0; i < count; ++i) {
            const float rest = t + k[i] - ny[i] * yc;   // nx * x <= rest
            if (nx[i] > 1e-6f) {
                hi = std::min(hi, rest / nx[i]);
            } else if (nx[i] < -1e-6f) {
                // Dividing by a negative nx reverses the inequality, so this edge bounds the row
                // from the left.
                lo = std::max(lo, rest / nx[i]);
            } else if (rest < 0.0f) {
                // A horizontal edge does not limit x; it either admits the whole row or, as here,
                // rules it out.
                sx0 = sx1 = 0;
                return;
            }
        }
        // Centres x + 0.5 in [lo, hi].
        sx0 = std::max(x0, static_cast<int>(std::ceil(std::max(lo, -1e6f) - 0.5f)));
        // With lo 2.3 and hi 6.7 the span is [2, 7), centres 2.5 to 6.5. The 1e6 limits keep the
        // casts within int range when a side has no bound.
        sx1 = std::min(x1, static_cast<int>(std::floor(std::min(hi, 1e6f) - 0.5f)) + 1);
        if (sx1 < sx0) sx1 = sx0;
    }
};

}  // namespace

// Covers the size and, for each part, its point count, colour and used points, each xored in and
// then multiplied, so order matters. Equal pictures hash alike, but different ones may collide.
size_t ShapePicture::Hash() const {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ULL;
    };
    mix(static_cast<uint64_t>(width) << 16 | height);
    for (int p = 0; p < parts; ++p) {
        mix(counts[p]);
        mix(static_cast<uint64_t>(colors[p].r) << 24 | static_cast<uint64_t>(colors[p].g) << 16 |
            static_cast<uint64_t>(colors[p].b) << 8 | colors[p].a);
        // Going through uint16_t stops a negative y from spreading its sign bits over the x half.
        for (int i = 0; i < counts[p]; ++i)
            mix(static_cast<uint64_t>(static_cast<uint16_t>(points[p][i][0])) << 16 | static_cast<uint16_t>(points[p][i][1]));
    }
    return static_cast<size_t>(h);
}

Pixmap RasterizeShapes(const ShapePicture& shape) {
    const int w = std::max<int>(shape.width, 1), h = std::max<int>(shape.height, 1);
    // Premultiplied RGBA while the parts go on.
    std::vector<float> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0.0f);
    for (int part = 0; part < shape.parts; ++part) {
        if (shape.counts[part] < 3) continue;
        // Only the first part gets a soft rim; later parts take whole pixels by whether their
        // centre lies inside.
        const bool soft = part == 0;
        const Edges e(shape, part, soft ? 1.0f : 0.0f, w, h);
        if (e.count < 3) continue;
        const Color32 c = shape.colors[part];
        const float ca = static_cast<float>(c.a) / 255.0f;
        const float cr = static_cast<float>(c.r) / 255.0f * ca, cg = static_cast<float>(c.g) / 255.0f * ca,
                    cb = static_cast<float>(c.b) / 255.0f * ca;
        auto over = [&](int x, int y, float cover) {
            float* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            const float keep = 1.0f - ca * cover;
            p[0] = cr * cover + p[0] * keep;
            p[1] = cg * cover + p[1] * keep;
            p[2] = cb * cover + p[2] * keep;
            p[3] = ca * cover + p[3] * keep;
        };
        // Row by row: the span a convex part covers is worked out from its edges, so only the
        // soft rim's pixels need a distance each.
        for (int y = e.y0; y < e.y1; ++y) {
            int in0, in1;
            // A centre at least half a pixel deep counts as fully covered, matching the point
            // where the rim's formula reaches 1.
            e.Span(y, soft ? -0.5f : 0.0f, in0, in1);
            for (int x = in0; x < in1; ++x) over(x, y, 1.0f);
            if (!soft) continue;
            int out0, out1;
            e.Span(y, 0.5f, out0, out1);
            for (int x = out0; x < out1; ++x) {
                if (x >= in0 && x < in1) {
                    // Jumps over the run already painted, which would otherwise be blended twice
                    // and come out too dense in a translucent colour. With in0 4 and in1 10, x
                    // becomes 9 and the loop's step makes it 10.
                    x = in1 - 1;
                    continue;
                }
                // A centre 0.25 outside gets a cover of 0.25; one exactly on the edge gets 0.5.
                const float cover = std::clamp(0.5f - e.Outside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
                if (cover > 0.0f) over(x, y, cover);
            }
        }
    }
    Pixmap out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) {
        const float* p = &px[i * 4];
        uint8_t* o = &out.rgba[i * 4];
        if (p[3] <= 1e-4f) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        // Takes the alpha back out: full red at half alpha is stored as 0.5 and 0.5, and comes out
        // as 255 with alpha 128.
        o[0] = byte(p[0] / p[3]);
        o[1] = byte(p[1] / p[3]);
        o[2] = byte(p[2] / p[3]);
        o[3] = byte(p[3]);
    }
    return out;
}

}  // namespace rh
