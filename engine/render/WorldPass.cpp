#include "engine/render/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Visual.h"
#include "engine/ui/TextLayout.h"

namespace rh {
namespace {

// ---- the pictures of round shapes, one recipe per look ----

enum class Look : uint8_t { Ball, Capsule, Disc, Ring, Shadow, Spark };

constexpr float kDiscStroke = 0.03f;   // a disc's outline, share of its picture's smaller side
constexpr int kShadeDrift = 8;          // levels (of 255) a box's kept picture may be off in shade

// Colours are baked into the recipes (a tint could not keep the white highlight); hit flashes
// are rounded to quarter steps so that a flash makes at most four extra pictures per look.
struct LookKey {
    uint64_t colours;   // fill, outline
    uint64_t kind;      // look, param
    friend bool operator==(const LookKey&, const LookKey&) = default;
};
struct LookKeyHash {
    size_t operator()(const LookKey& k) const { return std::hash<uint64_t>()(k.colours * 0x9E3779B97F4A7C15ULL ^ k.kind); }
};

const SpriteRef& LookSprite(Look look, Color32 fill, Color32 outline, int param = 0) {
    static std::unordered_map<LookKey, SpriteRef, LookKeyHash> cache;
    auto pack = [](Color32 c) {
        return static_cast<uint64_t>(c.r) << 24 | static_cast<uint64_t>(c.g) << 16 | static_cast<uint64_t>(c.b) << 8 | c.a;
    };
    const LookKey key{pack(fill) << 32 | pack(outline), static_cast<uint64_t>(look) << 32 | static_cast<uint32_t>(param)};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    auto toColor = [](Color32 c) { return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); };
    Color f = toColor(fill), o = toColor(outline);
    Color shade(f.r * 0.68f, f.g * 0.68f, f.b * 0.74f, f.a);
    auto layer = [](SpriteShape shape, Rect box, Color fillColor) {
        SpriteLayer l;
        l.shape = shape;
        l.box = box;
        l.fill = fillColor;
        return l;
    };
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "world/" + std::to_string(static_cast<int>(look));
    std::vector<SpriteLayer>& L = sprite->layers;
    switch (look) {
        case Look::Ball:
            // A darker crescent low on the right, the lit body, a small gloss.
            L.push_back(layer(SpriteShape::Ellipse, {0, 0, 1, 1}, shade));
            L.push_back(layer(SpriteShape::Ellipse, {0.02f, 0.1f, 0.86f, 0.88f}, f));
            L.push_back(layer(SpriteShape::Ellipse, {0.22f, 0.62f, 0.24f, 0.16f}, Color(1, 1, 1, 0.55f * f.a)));
            if (o.a > 0) {
                SpriteLayer rim = layer(SpriteShape::Ellipse, {0, 0, 1, 1}, Color::clear());
                rim.outline = o;
                rim.outlineWidth = param > 0 ? 0.16f : 0.08f;
                L.push_back(rim);
            }
            break;
        case Look::Capsule: {
            SpriteLayer base = layer(SpriteShape::Rect, {0, 0, 1, 1}, shade);
            base.cornerRadius = 0.5f;
            SpriteLayer body = layer(SpriteShape::Rect, {0, 0.02f, 0.8f, 0.98f}, f);
            body.cornerRadius = 0.5f;
            SpriteLayer gloss = layer(SpriteShape::Rect, {0.16f, 0.4f, 0.14f, 0.45f}, Color(1, 1, 1, 0.3f * f.a));
            gloss.cornerRadius = 0.5f;
            L = {base, body, gloss};
            if (o.a > 0) {
                SpriteLayer rim = layer(SpriteShape::Rect, {0, 0, 1, 1}, Color::clear());
                rim.cornerRadius = 0.5f;
                rim.outline = o;
                rim.outlineWidth = param > 0 ? 0.18f : 0.09f;
                L.push_back(rim);
            }
            break;
        }
        case Look::Disc: {
            SpriteLayer disc = layer(SpriteShape::Ellipse, {0, 0, 1, 1}, f);
            if (o.a > 0) {
                disc.outline = o;
                disc.outlineWidth = kDiscStroke;
            }
            L.push_back(disc);
            break;
        }
        case Look::Ring: {
            SpriteLayer ring = layer(SpriteShape::Ring, {0, 0, 1, 1}, f);
            ring.outlineWidth = static_cast<float>(param) / 1000.0f;
            L.push_back(ring);
            break;
        }
        case Look::Shadow:
            // Stacked discs make a soft edge.
            for (int i = 0; i < 5; ++i) {
                float inset = 0.07f * static_cast<float>(i);
                L.push_back(layer(SpriteShape::Ellipse, {inset, inset, 1 - 2 * inset, 1 - 2 * inset}, Color(0, 0, 0, 0.2f)));
            }
            break;
        case Look::Spark:
            // A soft halo in the effect's colour round a hot white core.
            for (int i = 0; i < 4; ++i) {
                float inset = 0.1f * static_cast<float>(i);
                L.push_back(layer(SpriteShape::Ellipse, {inset, inset, 1 - 2 * inset, 1 - 2 * inset}, f.WithAlpha(0.3f * f.a)));
            }
            L.push_back(layer(SpriteShape::Ellipse, {0.36f, 0.36f, 0.28f, 0.28f}, Color::Lerp(f, Color::white(), 0.7f).WithAlpha(0.9f * f.a)));
            break;
    }
    return cache.emplace(key, std::move(sprite)).first->second;
}

Color Flashed(const Visual& v) {
    float flash = std::round(Mathf::Clamp01(v.flash) * 4.0f) / 4.0f;
    return flash > 0 ? Color::Lerp(v.color, Color(1, 1, 1, v.color.a), flash) : v.color;
}

// ---- projection helpers ----

struct Prepared {
    Visual* visual;               // or null for a particle effect
    ParticleSystem* particles;
    float depth;
    bool shadow;                  // this entry is the visual's ground shadow
    Vector3 centre;               // the shape's world position (offset applied)
    uint32_t order;               // place in the gathering: ties keep it, whatever the sort
    int sortingOrder() const { return visual ? visual->sortingOrder : 0; }
};

struct Scratch {
    std::vector<Prepared> flat, upright;
    std::vector<ParticleSystem*> effects;
};

// What a Renderer on the visual's object says: hidden, or an outline from its material.
struct RendererLook {
    bool hidden = false;
    bool hasOutline = false;
    Color outline;
    bool thick = false;
};
RendererLook LookOfRenderer(const Visual& v) {
    RendererLook look;
    const Renderer* r = v.renderer();
    if (!r) return look;
    if (!r->enabled()) {
        look.hidden = true;
        return look;
    }
    const MaterialRef& m = r->sharedMaterial();
    if (m && m->shader.find("Outline") != std::string::npos && m->HasProperty("_OutlineColor")) {
        look.hasOutline = true;
        look.outline = m->GetColor("_OutlineColor");
        // The game's widths are tiny shares of the screen: 0.00035 normal, 0.0035 a warning.
        look.thick = m->GetFloat("_Outline") >= 0.001f;
    }
    return look;
}

void CollectParticles(Transform* t, std::vector<ParticleSystem*>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // The exact type (nothing derives from it): far cheaper than a cast across the hierarchy
    // for every component of the scene.
    for (const auto& c : go->components())
        if (const Component& comp = *c; typeid(comp) == typeid(ParticleSystem)) {
            auto* ps = static_cast<ParticleSystem*>(c.get());
            if (ps->isActiveAndEnabled() && ps->particleCount() > 0) out.push_back(ps);
        }
    for (Transform* child : t->children()) CollectParticles(child, out);
}

// A small well-mixed hash: particle directions must not change from frame to frame.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / 16777215.0f; }

// Is a circle of radius r around p (target pixels) anywhere inside the viewport?
bool Visible(const WorldView& view, Vector2 p, float r) {
    const Rect& vp = view.viewport;
    return p.x + r >= vp.x && p.x - r <= vp.xMax() && p.y + r >= vp.y && p.y - r <= vp.yMax();
}

// Where an ellipse lying in the plane of `ax` and `az` (half-axis vectors in world units) round
// `centre` appears: the bounding box of its projected rim, in target pixels. A circle seen in
// perspective is an ellipse again, and, for the level camera the game uses, one that fills
// this box; drawn as an upright rectangle it stays a plain copy of a picture.
bool FlatBox(const WorldView& view, Vector3 centre, Vector3 ax, Vector3 az, Rect& box) {
    constexpr int kRim = 24;
    struct Rim {
        float c[kRim], s[kRim];
        Rim() {
            for (int i = 0; i < kRim; ++i) {
                const float a = Mathf::PI * 2.0f * static_cast<float>(i) / kRim;
                c[i] = std::cos(a);
                s[i] = std::sin(a);
            }
        }
    };
    static const Rim rim;
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < kRim; ++i) {
        Vector2 p;
        float d;
        if (!view.Project(centre + ax * rim.c[i] + az * rim.s[i], p, d)) return false;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    const Rect& vp = view.viewport;
    return box.width > 0.3f && box.height > 0.3f && box.xMax() >= vp.x && box.x <= vp.xMax() && box.yMax() >= vp.y &&
           box.y <= vp.yMax();
}

// A picture `w` x `h` pixels centred on `p`, on whole pixels: drawn at the size it was made,
// it is a plain copy (no filtering, and the fastest path of a software renderer).
Rect Snapped(Vector2 p, int w, int h) {
    return {std::round(p.x - static_cast<float>(w) * 0.5f), std::round(p.y - static_cast<float>(h) * 0.5f), static_cast<float>(w),
            static_cast<float>(h)};
}

// A large disc or ring lying on the ground, drawn as rows of spans: where a row crosses the
// shape's middle (inside its stroke, clear of its soft edge) a ring leaves it out and an opaque
// disc fills it with plain colour, unblended; the rest of the row, the shape's edge, is copied
// from its picture. `share` is the stroke as a share of the box's width and height, as the
// picture has it (0 for a disc without one). Rows about 24 pixels high keep the copied edge
// thin without many more quads; spans are cut to the viewport.
void DrawFlatBands(DrawList& out, const ImageRef& image, const Rect& box, float share, const Rect& viewport, const Color32* solid) {
    const int rows = std::clamp(static_cast<int>(std::ceil(box.height / 24.0f)), 8, 32);
    const float a = box.width * 0.5f, b = box.height * 0.5f;
    const float ia = a - share * box.width, ib = b - share * box.height;
    auto halfWidth = [](float semiX, float semiY, float v) {
        float k = 1.0f - (v * v) / (semiY * semiY);
        return k > 0 ? semiX * std::sqrt(k) : 0.0f;
    };
    // Rows and spans on whole pixels (the box is): each span is then a plain copy of its part
    // of the picture, and neighbours neither overlap nor leave a seam. The middles go first,
    // then the edges (they do not overlap): two batches, whatever the number of rows.
    auto emitRows = [&](bool middles) {
        for (int row = 0; row < rows; ++row) {
            float y0 = std::round(box.height * static_cast<float>(row) / static_cast<float>(rows));
            float y1 = std::round(box.height * static_cast<float>(row + 1) / static_cast<float>(rows));
            const float v0 = y0 - b, v1 = y1 - b;
            const float nearV = (v0 <= 0 && v1 >= 0) ? 0.0f : std::min(std::fabs(v0), std::fabs(v1));
            const float farV = std::max(std::fabs(v0), std::fabs(v1));
            // A pixel of soft edge round the outside, and round the middle; the box's half width
            // may end on half a pixel, so spans are measured from its left edge.
            const float outer = std::min(a, halfWidth(a, b, nearV) + 1.5f);
            const float inner = ia > 0 && ib > 0 && farV < ib ? std::max(0.0f, halfWidth(ia, ib, farV) - 1.5f) : 0.0f;
            const float left = std::floor(a - outer), right = std::ceil(a + outer);
            const float holeLeft = std::ceil(a - inner), holeRight = std::floor(a + inner);
            // The row's part of the viewport.
            y0 = std::max(y0, std::ceil(viewport.y - box.y));
            y1 = std::min(y1, std::floor(viewport.yMax() - box.y));
            if (y1 - y0 < 0.5f) continue;
            auto span = [&](float x0, float x1, bool fill) {   // pixels from the box's left edge
                if (fill != middles) return;
                x0 = std::max(x0, std::ceil(viewport.x - box.x));
                x1 = std::min(x1, std::floor(viewport.xMax() - box.x));
                if (x1 - x0 < 0.5f) return;
                Rect r{box.x + x0, box.y + y0, x1 - x0, y1 - y0};
                if (fill) {
                    out.OpaqueRectangle(r, *solid);
                    return;
                }
                Rect uv{x0 / box.width, y0 / box.height, (x1 - x0) / box.width, (y1 - y0) / box.height};
                out.Rectangle(image, r, {255, 255, 255, 255}, uv);
            };
            if (holeRight - holeLeft < 1.0f) {
                span(left, right, false);
            } else {
                span(left, holeLeft, false);
                if (solid) span(holeLeft, holeRight, true);
                span(holeRight, right, false);
            }
        }
    };
    if (solid) emitRows(true);
    emitRows(false);
}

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

Color32 Pack(const Color& c) { return Color32::From(c); }

}  // namespace

WorldView WorldView::Of(const Camera& camera) {
    WorldView v;
    v.view = camera.worldToCameraMatrix();
    v.orthographic = camera.orthographic;
    v.nearClip = camera.nearClipPlane;
    v.position = camera.transform()->position();
    v.forward = camera.transform()->forward();
    const float pw = static_cast<float>(camera.pixelWidth()), ph = static_cast<float>(camera.pixelHeight());
    if (camera.targetTexture) {
        v.viewport = {0, 0, pw, ph};
    } else {
        // The camera's rect is measured from the bottom-left of the screen.
        const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
        v.viewport = {camera.rect.x * sw, sh - (camera.rect.y * sh + ph), pw, ph};
    }
    v.cx = v.viewport.x + pw * 0.5f + camera.viewportJitter.x;
    v.cy = v.viewport.y + ph * 0.5f - camera.viewportJitter.y;
    v.focal = camera.orthographic ? ph * 0.5f / std::max(camera.orthographicSize, 1e-4f)
                                  : ph * 0.5f / std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
    return v;
}

bool WorldView::Project(const Vector3& world, Vector2& pixel, float& depth) const {
    Vector3 c = view.MultiplyPoint3x4(world);
    depth = c.z;
    if (orthographic) {
        pixel = {cx + c.x * focal, cy - c.y * focal};
        return true;
    }
    if (c.z < nearClip) return false;
    pixel = {cx + c.x * focal / c.z, cy - c.y * focal / c.z};
    return true;
}

WorldPassStats BuildWorldPass(const Camera& camera, DrawList& out) {
    WorldPassStats stats;
    const WorldView view = WorldView::Of(camera);
    const int mask = camera.cullingMask;

    // 1. Gather what this camera sees, with its depth.
    // The lists live on between passes (an engine service) so that a frame allocates nothing
    // once warm.
    Scratch& scratch = Engine::Get().Service<Scratch>();
    std::vector<Prepared>& flat = scratch.flat;
    std::vector<Prepared>& upright = scratch.upright;
    std::vector<ParticleSystem*>& effects = scratch.effects;
    flat.clear();
    upright.clear();
    effects.clear();
    uint32_t order = 0;
    for (Visual* v : VisualRegistry::Get().visuals()) {
        GameObject* go = v->gameObject();
        if (!(mask & (1 << (go->layer & 31)))) continue;
        const Vector3 p = v->transform()->TransformPoint(v->offset);
        const float depth = view.view.MultiplyPoint3x4(p).z;
        if (!view.orthographic && depth < view.nearClip) {
            ++stats.culled;
            continue;
        }
        bool isFlat = v->shape == VisualShape::Disc || v->shape == VisualShape::Ring;
        (isFlat ? flat : upright).push_back({v, nullptr, depth, false, p, order++});
        if (v->castShadow && !isFlat) flat.push_back({v, nullptr, depth, true, p, order++});
    }
    for (Scene* scene : {&Engine::Get().activeScene(), &Engine::Get().persistentScene()})
        for (GameObject* root : scene->GetRootGameObjects()) CollectParticles(root->transform(), effects);
    for (ParticleSystem* ps : effects) {
        if (!(mask & (1 << (ps->gameObject()->layer & 31)))) continue;
        const Vector3 p = ps->transform()->position();
        float depth = view.view.MultiplyPoint3x4(p).z;
        if (!view.orthographic && depth < view.nearClip) continue;
        upright.push_back({nullptr, ps, depth, false, p, order++});
    }

    // 2. Far to near; sortingOrder breaks ties, and on the ground it comes first (a marker of
    //    higher order lies on top of the field whatever the depths). Equal keys keep the order
    //    they were gathered in.
    std::sort(flat.begin(), flat.end(), [](const Prepared& a, const Prepared& b) {
        if (a.shadow != b.shadow) return b.shadow;   // shadows above ground markings
        if (a.sortingOrder() != b.sortingOrder()) return a.sortingOrder() < b.sortingOrder();
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    std::sort(upright.begin(), upright.end(), [](const Prepared& a, const Prepared& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.sortingOrder() != b.sortingOrder()) return a.sortingOrder() < b.sortingOrder();
        return a.order < b.order;
    });

    // 3. Draw.
    auto drawParticles = [&](ParticleSystem& ps) {
        ImageRef sparkImage;   // made on the first particle shown (it keeps the recipe in the list)
        bool haveSpark = false;
        // One burst: particles fly out from the emitter, slow down, shrink and fade over their life.
        Transform* t = ps.transform();
        const Vector3 origin = t->position();
        const float life = std::max(ps.startLifetime, 1e-3f);
        const float age = ps.burstAge(), k = Mathf::Clamp01(age / life);
        const float travel = ps.startSpeed * age * (1.0f - 0.5f * k);
        const Vector3 scale = t->lossyScale();
        const float size = ps.startSize * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * (1.0f - 0.6f * k);
        // The colour is baked into the picture (tinting would cost a software renderer its fast
        // copies); the fade is rounded to eighths for the same reason.
        Color c = ps.startColor;
        c.a *= std::round((1.0f - k) * (1.0f - k) * 8.0f) / 8.0f;
        const Color32 tint = Pack(c);
        if (tint.a == 0 || size <= 0) return false;
        const uint32_t seed = Mix(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&ps) >> 4) ^ Mix(static_cast<uint32_t>(ps.emissionCount())));
        bool any = false;
        for (int i = 0, n = std::min(ps.particleCount(), 200); i < n; ++i) {
            uint32_t h = Mix(seed + static_cast<uint32_t>(i) * 0x9E3779B9U);
            // A direction on the upper half of the sphere (bursts spray up and out).
            float z = Unit(h), a = Unit(Mix(h)) * 2.0f * Mathf::PI, r = std::sqrt(1.0f - z * z);
            float speedShare = 0.55f + 0.45f * Unit(Mix(h ^ 0xA5A5A5A5U));
            Vector3 dir{r * std::cos(a), z, r * std::sin(a)};
            Vector2 px;
            float depth;
            if (!view.Project(origin + dir * (travel * speedShare), px, depth)) continue;
            float radius = size * 0.5f * view.PixelsPerUnit(depth);
            if (radius < 0.4f || !Visible(view, px, radius)) continue;
            if (!haveSpark) {
                sparkImage = out.SpriteImage(LookSprite(Look::Spark, tint, {0, 0, 0, 0}), 32, 32);
                haveSpark = true;
            }
            ImageRef img = sparkImage;
            const int s = RasterBucket(radius * 2);
            img.width = img.height = s;
            out.Rectangle(img, Snapped(px, s, s), {255, 255, 255, 255});
            any = true;
        }
        return any;
    };

    auto drawOne = [&](const Prepared& item) {
        if (item.particles) return drawParticles(*item.particles);
        Visual& v = *item.visual;
        const RendererLook look = LookOfRenderer(v);
        if (look.hidden) return false;
        Transform* t = v.transform();
        const Vector3 scale = t->lossyScale();
        const Quaternion rot = t->rotation();
        const Vector3 centre = item.centre;
        const Color32 fill = Pack(Flashed(v));
        const Color32 outline = Pack(look.hasOutline ? look.outline : v.outline);
        const int rim = look.thick ? 1 : 0;
        Vector2 px;
        float depth;

        if (item.shadow) {
            float width = v.size.x * std::fabs(scale.x);
            switch (v.shape) {
                case VisualShape::Capsule: width *= 1.25f; break;
                case VisualShape::Box: width = std::max(v.size.x * std::fabs(scale.x), v.size.z * std::fabs(scale.z)) * 1.1f; break;
                case VisualShape::Billboard: width *= 0.7f; break;
                default: break;
            }
            Vector3 ground{centre.x, 0.02f, centre.z};
            Rect box;
            if (!FlatBox(view, ground, {width * 0.5f, 0, 0}, {0, 0, width * 0.5f}, box)) return false;
            const int w = RasterBucket(box.width), h = RasterBucket(box.height);
            out.Rectangle(out.SpriteImage(LookSprite(Look::Shadow, {0, 0, 0, 255}, {0, 0, 0, 0}), w, h), Snapped(box.center(), w, h),
                          {255, 255, 255, 255});
            return true;
        }

        switch (v.shape) {
            case VisualShape::Ball: {
                if (!view.Project(centre, px, depth)) return false;
                float r = v.size.x * std::fabs(scale.x) * 0.5f * view.PixelsPerUnit(depth);
                if (r < 0.3f || !Visible(view, px, r)) return false;
                int s = RasterBucket(r * 2);
                out.Rectangle(out.SpriteImage(LookSprite(Look::Ball, fill, outline, rim), s, s), Snapped(px, s, s), {255, 255, 255, 255});
                return true;
            }
            case VisualShape::Capsule: {
                if (!view.Project(centre, px, depth)) return false;
                const float diameter = v.size.x * std::fabs(scale.x), height = v.size.y * std::fabs(scale.y);
                const float half = std::max(height * 0.5f - diameter * 0.5f, 0.0f);
                const Vector3 up = rot * Vector3::up();
                Vector2 bottom, top;
                float d0, d1;
                if (!view.Project(centre - up * half, bottom, d0) || !view.Project(centre + up * half, top, d1)) return false;
                const float r = diameter * 0.5f * view.PixelsPerUnit(depth);
                Vector2 axis = top - bottom;
                float len = axis.magnitude();
                if (r < 0.3f || !Visible(view, px, len * 0.5f + r)) return false;
                Vector2 dir = len > 0.01f ? axis / len : Vector2(0, -1);
                const int w = RasterBucket(r * 2), h = RasterBucket(len + r * 2);
                const ImageRef img = out.SpriteImage(LookSprite(Look::Capsule, fill, outline, rim), w, h);
                if (std::fabs(dir.x) < 0.34f && dir.y < 0) {
                    // Standing (within 20 degrees of upright: the lean that perspective gives
                    // figures near the screen's sides included): an upright copy on whole pixels,
                    // as figures in a game of this kind are drawn.
                    out.Rectangle(img, Snapped((top + bottom) * 0.5f, w, h), {255, 255, 255, 255});
                    return true;
                }
                Vector2 side{-dir.y, dir.x};
                Vector2 tip = top + dir * r, foot = bottom - dir * r;
                const Vector2 q[4] = {tip - side * r, tip + side * r, foot + side * r, foot - side * r};
                out.Quad(img, q, {255, 255, 255, 255});
                return true;
            }
            case VisualShape::Disc:
            case VisualShape::Ring: {
                const float sx = v.size.x * std::fabs(scale.x), sz = v.size.z * std::fabs(scale.z);
                if (sx <= 0 || sz <= 0) return false;
                const Vector3 ax = rot * Vector3::right() * (sx * 0.5f), az = rot * Vector3::forward() * (sz * 0.5f);
                Rect box;
                if (!FlatBox(view, centre, ax, az, box)) return false;
                // Drawn at its true size on whole pixels from a picture of that size: ground
                // markings may be large, and while the camera flies in (their size changes every
                // frame) the front end draws a near picture scaled instead of making new ones.
                const int w = std::max(1, static_cast<int>(std::lround(box.width)));
                const int h = std::max(1, static_cast<int>(std::lround(box.height)));
                box = Snapped(box.center(), w, h);
                // Large ones are drawn as bands (see DrawFlatBands); small ones as one copy (a
                // disc's bands pay off once its middle is a good part of the screen).
                if (v.shape == VisualShape::Disc) {
                    const ImageRef img = out.SpriteImage(LookSprite(Look::Disc, fill, outline), w, h, &v);
                    if (w * h >= 40000 && fill.a == 255) DrawFlatBands(out, img, box, outline.a > 0 ? kDiscStroke : 0.0f, view.viewport, &fill);
                    else out.Rectangle(img, box, {255, 255, 255, 255});
                    return true;
                }
                const int stroke = static_cast<int>(std::lround(1000.0f * Mathf::Clamp01(v.thickness / std::max(sx, sz))));
                const ImageRef img = out.SpriteImage(LookSprite(Look::Ring, fill, {0, 0, 0, 0}, stroke), w, h, &v);
                if (w >= 96 && h >= 48) DrawFlatBands(out, img, box, static_cast<float>(stroke) / 1000.0f, view.viewport, nullptr);
                else out.Rectangle(img, box, {255, 255, 255, 255});
                return true;
            }
            case VisualShape::Box: {
                const Vector3 h = v.size * 0.5f;
                Vector3 corner[8];
                Vector2 pc[8];
                for (int i = 0; i < 8; ++i) {
                    Vector3 local{v.offset.x + ((i & 1) ? h.x : -h.x), v.offset.y + ((i & 2) ? h.y : -h.y),
                                  v.offset.z + ((i & 4) ? h.z : -h.z)};
                    corner[i] = t->TransformPoint(local);
                    if (!view.Project(corner[i], pc[i], depth)) return false;
                }
                Vector2 lo = pc[0], hi = pc[0];
                for (const Vector2& p : pc) {
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                }
                const Rect& vp = view.viewport;
                if (hi.x < vp.x || lo.x > vp.xMax() || hi.y < vp.y || lo.y > vp.yMax()) return false;
                // Faces by corner index, wound so that the picture's order goes round each face.
                static constexpr int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
                static const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
                const Vector3 light = Vector3(-0.35f, 1.0f, -0.55f).normalized();
                const Color base = Flashed(v);
                // The silhouette, grown by the ink line (or, without one, in the darkest shade)
                // with a soft rim: the box's edge against the world. Then the faces turned to
                // the camera, each shaded by the light, plain on top (their shared edges need no
                // softening).
                const float ink = outline.a > 0 ? std::max(1.2f, 0.04f * view.PixelsPerUnit(depth)) : 0.0f;
                const std::vector<Vector2> hull = GrownHull(pc, 8, ink);
                const Color32 edge = outline.a > 0 ? outline : Pack(Color(base.r * 0.62f, base.g * 0.62f, base.b * 0.62f, base.a));
                Vector2 face[3][4];
                Color32 faceColor[3];
                int faceCount = 0;
                for (int f = 0; f < 6 && faceCount < 3; ++f) {
                    Vector3 n = rot * normals[f];
                    Vector3 mid = (corner[faces[f][0]] + corner[faces[f][2]]) * 0.5f;
                    float facing = view.orthographic ? -Vector3::Dot(n, view.forward) : Vector3::Dot(n, view.position - mid);
                    if (facing <= 0) continue;
                    float shade = 0.62f + 0.38f * std::max(0.0f, Vector3::Dot(n, light));
                    faceColor[faceCount] = Pack(Color(base.r * shade, base.g * shade, base.b * shade, base.a));
                    for (int k = 0; k < 4; ++k) face[faceCount][k] = pc[faces[f][k]];
                    ++faceCount;
                }
                // A box of a size a picture takes is one: its shape measured in whole pixels from
                // its middle, drawn on whole pixels. Moving, it keeps the picture it had while no
                // point has strayed a pixel from where the picture has it and no shade has
                // drifted by more than a few levels (turning, its faces' shading changes a little
                // every frame).
                Vector2 mid;
                for (const Vector2& p : pc) mid += p;
                mid = mid / 8.0f;
                const Vector2 at{std::round(mid.x), std::round(mid.y)};
                const Vector2* partPoints[ShapePicture::kMaxParts] = {hull.data(), face[0], face[1], face[2]};
                size_t partCounts[ShapePicture::kMaxParts] = {hull.size(), 4, 4, 4};
                Color32 partColors[ShapePicture::kMaxParts] = {edge, faceColor[0], faceColor[1], faceColor[2]};
                const int parts = 1 + faceCount;
                ShapeHold& hold = v.shapeHold();
                bool keep = hold.valid && hold.picture.parts == parts;
                for (int p = 0; keep && p < parts; ++p) {
                    const Color32 a = hold.picture.colors[p], b = partColors[p];
                    keep = hold.picture.counts[p] == partCounts[p] && a.a == b.a && std::abs(a.r - b.r) <= kShadeDrift &&
                           std::abs(a.g - b.g) <= kShadeDrift && std::abs(a.b - b.b) <= kShadeDrift;
                    for (size_t k = 0; keep && k < partCounts[p]; ++k) {
                        const Vector2 d = partPoints[p][k] - mid;
                        keep = std::fabs(d.x - static_cast<float>(hold.picture.points[p][k][0] + hold.x)) < 1.0f &&
                               std::fabs(d.y - static_cast<float>(hold.picture.points[p][k][1] + hold.y)) < 1.0f;
                    }
                }
                if (!keep && hull.size() >= 3 && hull.size() <= static_cast<size_t>(ShapePicture::kMaxPoints)) {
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
                    if (hold.valid) {
                        ShapePicture& sp = hold.picture;
                        sp = {};
                        sp.width = static_cast<uint16_t>(pw);
                        sp.height = static_cast<uint16_t>(ph);
                        sp.parts = static_cast<uint8_t>(parts);
                        for (int p = 0; p < parts; ++p) {
                            sp.counts[p] = static_cast<uint8_t>(partCounts[p]);
                            sp.colors[p] = partColors[p];
                            for (size_t k = 0; k < partCounts[p]; ++k) {
                                sp.points[p][k][0] = static_cast<int16_t>(std::lround(partPoints[p][k].x - mid.x) - hold.x);
                                sp.points[p][k][1] = static_cast<int16_t>(std::lround(partPoints[p][k].y - mid.y) - hold.y);
                            }
                        }
                    }
                    keep = hold.valid;
                }
                if (keep) {
                    out.Rectangle(out.ShapeImage(hold.picture), {at.x + static_cast<float>(hold.x), at.y + static_cast<float>(hold.y),
                                                                 static_cast<float>(hold.picture.width), static_cast<float>(hold.picture.height)},
                                  {255, 255, 255, 255});
                    return true;
                }
                // Too large for a picture: plain geometry.
                out.ConvexPolygon(hull.data(), hull.size(), edge);
                const Vector2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
                for (int f = 0; f < faceCount; ++f) out.Fan(DrawList::White(), face[f], uv, 4, faceColor[f]);
                return true;
            }
            case VisualShape::Billboard: {
                if (!v.sprite || !view.Project(centre, px, depth)) return false;
                const float ppu = view.PixelsPerUnit(depth);
                const float w = v.size.x * std::fabs(scale.x) * ppu, hgt = v.size.y * std::fabs(scale.y) * ppu;
                if (w < 0.5f || hgt < 0.5f || !Visible(view, px, std::max(w, hgt))) return false;
                const float roll = t->eulerAngles().z * Mathf::Deg2Rad;
                const float cs = std::cos(roll), sn = std::sin(roll);
                auto corner = [&](float x, float y) { return Vector2(px.x + x * cs + y * sn, px.y - x * sn + y * cs); };
                const Vector2 q[4] = {corner(-w / 2, -hgt / 2), corner(w / 2, -hgt / 2), corner(w / 2, hgt / 2), corner(-w / 2, hgt / 2)};
                out.Quad(out.SpriteImage(v.sprite, RasterBucket(w), RasterBucket(hgt), &v), q, fill);
                return true;
            }
            case VisualShape::Label: {
                if (v.text.empty() || !view.Project(centre, px, depth)) return false;
                int size = static_cast<int>(std::lround(v.fontSize * std::fabs(scale.y) * view.PixelsPerUnit(depth)));
                if (size < 4) return false;
                size = std::min(size, 256);
                const float width = TextMetrics::Advance(v.text, size, FontStyle::Bold);
                const float height = TextMetrics::LineHeight(size);
                if (!Visible(view, px, std::max(width, height))) return false;
                const Rect box{px.x - width / 2, px.y - height / 2, width, height};
                if (outline.a > 0) {
                    int stroke = std::max(1, size / 10);
                    out.TextQuad(out.TextImageRef({v.text, size, true, false, stroke}), box, 0.5f, outline);
                }
                out.TextQuad(out.TextImageRef({v.text, size, true, false, 0}), box, 0.5f, fill);
                return true;
            }
            case VisualShape::Line: {
                Vector2 a, b;
                float d1;
                if (!view.Project(centre, a, depth) || !view.Project(v.lineEnd, b, d1)) return false;
                float w = v.thickness * view.PixelsPerUnit((depth + d1) * 0.5f);
                if (outline.a > 0) out.Line(a, b, w * 2.6f + 2.0f, outline);   // a glow around the core
                out.Line(a, b, std::max(w, 1.0f), fill);
                return true;
            }
        }
        return false;
    };

    for (const auto* list : {&flat, &upright})
        for (const Prepared& item : *list) {
            if (drawOne(item)) ++stats.drawn;
            else ++stats.culled;
        }
    return stats;
}

}  // namespace rh
