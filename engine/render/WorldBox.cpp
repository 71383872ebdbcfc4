// The drawing of a box visual (WorldShapes.h): its silhouette grown by an ink line, then the
// faces turned to the camera, each shaded by one light. A box small enough is drawn as one
// picture of those polygons (ShapePicture), which the visual keeps while it moves (ShapeHold);
// a larger one (scenery) as plain geometry.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/PaletteSwap.h"
#include "engine/render/Visual.h"
#include "engine/render/WorldLooks.h"
#include "engine/render/WorldShapes.h"

namespace rh {
namespace {

constexpr int kShadeDrift = 8;   // levels (of 255) a box's kept picture may be off in shade

// The convex hull of `n` points (counter-clockwise on screen), each corner pushed `grow` pixels
// outwards along its corner's bisector.
std::vector<Vector2> GrownHull(const Vector2* pts, size_t n, float grow) {
    std::vector<Vector2> p(pts, pts + n);
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vector2> h(2 * n);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = n - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    h.resize(k > 1 ? k - 1 : k);
    if (grow <= 0 || h.size() < 3) return h;
    Vector2 centre;
    for (const Vector2& q : h) centre += q;
    centre = centre / static_cast<float>(h.size());
    std::vector<Vector2> g(h.size());
    for (size_t i = 0; i < h.size(); ++i) {
        Vector2 prev = h[(i + h.size() - 1) % h.size()], cur = h[i], next = h[(i + 1) % h.size()];
        Vector2 e0 = (cur - prev).normalized(), e1 = (next - cur).normalized();
        // Normals of the two edges, turned to face away from the middle.
        Vector2 n0{e0.y, -e0.x}, n1{e1.y, -e1.x};
        if (Vector2::Dot(n0, cur - centre) < 0) n0 = -n0;
        if (Vector2::Dot(n1, cur - centre) < 0) n1 = -n1;
        Vector2 m = (n0 + n1).normalized();
        float c = std::max(Vector2::Dot(m, n0), 0.35f);
        g[i] = cur + m * (grow / c);
    }
    return g;
}

// The box as polygons on screen: the silhouette (hull) and the faces turned to the camera.
struct BoxOnScreen {
    Vector2 corners[8];
    std::vector<Vector2> hull;
    Color32 edge;                 // the silhouette's colour
    Vector2 face[3][4];
    Color32 faceColor[3];
    int faceCount = 0;
    Vector2 mid;                  // the mean of the corners
};

// False when some corner is behind the camera or the box is out of view.
bool Outline(const WorldView& view, const WorldSubject& s, BoxOnScreen& b) {
    const Visual& v = s.visual;
    const Vector3 h = v.size * 0.5f;
    Vector3 corner[8];
    float depth = 0.0f;   // of the last corner: sets the ink's width
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{v.offset.x + ((i & 1) ? h.x : -h.x), v.offset.y + ((i & 2) ? h.y : -h.y),
                            v.offset.z + ((i & 4) ? h.z : -h.z)};
        corner[i] = s.transform->TransformPoint(local);
        if (!view.Project(corner[i], b.corners[i], depth)) return false;
    }
    Vector2 lo = b.corners[0], hi = b.corners[0];
    for (const Vector2& p : b.corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect& vp = view.viewport;
    if (hi.x < vp.x || lo.x > vp.xMax() || hi.y < vp.y || lo.y > vp.yMax()) return false;
    // Faces by corner index, wound so that the picture's order goes round each face.
    static constexpr int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    static const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    const Vector3 light = Vector3(-0.35f, 1.0f, -0.55f).normalized();
    const Color base = Flashed(v, view.palette ? view.palette->Swap(v.color) : v.color);
    // The silhouette, grown by the ink line (or, without one, in the darkest shade) with a soft
    // rim: the box's edge against the world. Then the faces turned to the camera, each shaded by
    // the light, plain on top (their shared edges need no softening).
    const float ink = s.outline.a > 0 ? std::max(1.2f, 0.04f * view.PixelsPerUnit(depth)) : 0.0f;
    b.hull = GrownHull(b.corners, 8, ink);
    b.edge = s.outline.a > 0 ? s.outline : Color32::From(Color(base.r * 0.62f, base.g * 0.62f, base.b * 0.62f, base.a));
    for (int f = 0; f < 6 && b.faceCount < 3; ++f) {
        const Vector3 n = s.rotation * normals[f];
        const Vector3 mid = (corner[faces[f][0]] + corner[faces[f][2]]) * 0.5f;
        const float facing = view.orthographic ? -Vector3::Dot(n, view.forward) : Vector3::Dot(n, view.position - mid);
        if (facing <= 0) continue;
        const float shade = 0.62f + 0.38f * std::max(0.0f, Vector3::Dot(n, light));
        b.faceColor[b.faceCount] = Color32::From(Color(base.r * shade, base.g * shade, base.b * shade, base.a));
        for (int k = 0; k < 4; ++k) b.face[b.faceCount][k] = b.corners[faces[f][k]];
        ++b.faceCount;
    }
    for (const Vector2& p : b.corners) b.mid += p;
    b.mid = b.mid / 8.0f;
    return true;
}

// The box's polygons as the parts of a picture: the silhouette, then the faces.
struct Parts {
    const Vector2* points[ShapePicture::kMaxParts];
    size_t counts[ShapePicture::kMaxParts];
    Color32 colors[ShapePicture::kMaxParts];
    int count;
};
Parts PartsOf(const BoxOnScreen& b) {
    return {{b.hull.data(), b.face[0], b.face[1], b.face[2]},
            {b.hull.size(), 4, 4, 4},
            {b.edge, b.faceColor[0], b.faceColor[1], b.faceColor[2]},
            1 + b.faceCount};
}

// Whether the picture held still fits: no point has strayed a pixel from where the picture has
// it and no shade has drifted by more than a few levels (turning, the faces' shading changes a
// little every frame).
bool StillFits(const ShapeHold& hold, const Parts& parts, Vector2 mid) {
    if (!hold.valid || hold.picture.parts != parts.count) return false;
    for (int p = 0; p < parts.count; ++p) {
        const Color32 a = hold.picture.colors[p], b = parts.colors[p];
        if (hold.picture.counts[p] != parts.counts[p] || a.a != b.a || std::abs(a.r - b.r) > kShadeDrift ||
            std::abs(a.g - b.g) > kShadeDrift || std::abs(a.b - b.b) > kShadeDrift)
            return false;
        for (size_t k = 0; k < parts.counts[p]; ++k) {
            const Vector2 d = parts.points[p][k] - mid;
            if (!(std::fabs(d.x - static_cast<float>(hold.picture.points[p][k][0] + hold.x)) < 1.0f &&
                  std::fabs(d.y - static_cast<float>(hold.picture.points[p][k][1] + hold.y)) < 1.0f))
                return false;
        }
    }
    return true;
}

// A new picture of the parts, measured in whole pixels from `mid`; false when the box is too
// large for one.
bool Hold(ShapeHold& hold, const Parts& parts, const std::vector<Vector2>& hull, Vector2 mid) {
    int lx = 1 << 14, ly = 1 << 14, hx = -(1 << 14), hy = -(1 << 14);
    for (const Vector2& p : hull) {
        const int qx = static_cast<int>(std::lround(p.x - mid.x)), qy = static_cast<int>(std::lround(p.y - mid.y));
        lx = std::min(lx, qx);
        ly = std::min(ly, qy);
        hx = std::max(hx, qx);
        hy = std::max(hy, qy);
    }
    // A pixel of room round it for the soft rim.
    hold.x = lx - 1;
    hold.y = ly - 1;
    const int pw = hx + 1 - hold.x, ph = hy + 1 - hold.y;
    hold.valid = pw <= ShapePicture::kLargest && ph <= ShapePicture::kLargest;
    if (!hold.valid) return false;
    ShapePicture& sp = hold.picture;
    sp = {};
    sp.width = static_cast<uint16_t>(pw);
    sp.height = static_cast<uint16_t>(ph);
    sp.parts = static_cast<uint8_t>(parts.count);
    for (int p = 0; p < parts.count; ++p) {
        sp.counts[p] = static_cast<uint8_t>(parts.counts[p]);
        sp.colors[p] = parts.colors[p];
        for (size_t k = 0; k < parts.counts[p]; ++k) {
            sp.points[p][k][0] = static_cast<int16_t>(std::lround(parts.points[p][k].x - mid.x) - hold.x);
            sp.points[p][k][1] = static_cast<int16_t>(std::lround(parts.points[p][k].y - mid.y) - hold.y);
        }
    }
    return true;
}

}  // namespace

bool DrawBox(const WorldView& view, const WorldSubject& s, DrawList& out) {
    BoxOnScreen b;
    if (!Outline(view, s, b)) return false;
    // A box of a size a picture takes is one, drawn on whole pixels; moving, it keeps the
    // picture it had while that still fits.
    const Parts parts = PartsOf(b);
    ShapeHold& hold = s.visual.shapeHold();
    bool keep = StillFits(hold, parts, b.mid);
    if (!keep && b.hull.size() >= 3 && b.hull.size() <= static_cast<size_t>(ShapePicture::kMaxPoints))
        keep = Hold(hold, parts, b.hull, b.mid);
    if (keep) {
        const Vector2 at{std::round(b.mid.x), std::round(b.mid.y)};
        out.Rectangle(out.ShapeImage(hold.picture),
                      {at.x + static_cast<float>(hold.x), at.y + static_cast<float>(hold.y), static_cast<float>(hold.picture.width),
                       static_cast<float>(hold.picture.height)},
                      {255, 255, 255, 255});
        return true;
    }
    // Too large for a picture: plain geometry.
    out.ConvexPolygon(b.hull.data(), b.hull.size(), b.edge);
    const Vector2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    for (int f = 0; f < b.faceCount; ++f) out.Fan(DrawList::White(), b.face[f], uv, 4, b.faceColor[f]);
    return true;
}

}  // namespace rh
