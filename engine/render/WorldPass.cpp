#include "engine/render/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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

// Colours are baked into the recipes (a tint could not keep the white highlight); hit flashes
// are rounded to quarter steps so that a flash makes at most four extra pictures per look.
const SpriteRef& LookSprite(Look look, Color32 fill, Color32 outline, int param = 0) {
    using Key = std::tuple<uint8_t, uint32_t, uint32_t, int>;
    static std::map<Key, SpriteRef> cache;
    auto pack = [](Color32 c) {
        return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 | static_cast<uint32_t>(c.b) << 8 | c.a;
    };
    Key key{static_cast<uint8_t>(look), pack(fill), pack(outline), param};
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
                disc.outlineWidth = 0.03f;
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
            // White, tinted by the vertex colour: a hot core in a soft halo.
            for (int i = 0; i < 4; ++i) {
                float inset = 0.1f * static_cast<float>(i);
                L.push_back(layer(SpriteShape::Ellipse, {inset, inset, 1 - 2 * inset, 1 - 2 * inset}, Color(1, 1, 1, 0.3f)));
            }
            L.push_back(layer(SpriteShape::Ellipse, {0.36f, 0.36f, 0.28f, 0.28f}, Color(1, 1, 1, 0.9f)));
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
    int sortingOrder() const { return visual ? visual->sortingOrder : 0; }
};

// What a Renderer on the visual's object says: hidden, or an outline from its material.
struct RendererLook {
    bool hidden = false;
    bool hasOutline = false;
    Color outline;
    bool thick = false;
};
RendererLook LookOfRenderer(const GameObject* go) {
    RendererLook look;
    auto* r = go->GetComponent<Renderer>();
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
    for (const auto& c : go->components())
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && ps->isActiveAndEnabled() && ps->particleCount() > 0)
            out.push_back(ps);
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

// A flat picture lying in the plane of `ax` and `az` (half-extent vectors in world units)
// around `centre`; large ones are cut into a grid so that perspective does not bend them.
bool DrawFlat(const WorldView& view, DrawList& out, const ImageRef& image, Vector3 centre, Vector3 ax, Vector3 az, Color32 tint,
              int rasterW, int rasterH) {
    Vector2 c[4];
    float d;
    const Vector3 corners[4] = {centre - ax + az, centre + ax + az, centre + ax - az, centre - ax - az};
    float extent = 0;
    for (int i = 0; i < 4; ++i) {
        if (!view.Project(corners[i], c[i], d)) return false;
    }
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect& vp = view.viewport;
    if (hi.x < vp.x || lo.x > vp.xMax() || hi.y < vp.y || lo.y > vp.yMax()) return false;
    extent = std::max(hi.x - lo.x, hi.y - lo.y);
    ImageRef img = image;
    if (img.kind == ImageRef::Kind::Sprite) {
        img.width = std::max(rasterW, 1);
        img.height = std::max(rasterH, 1);
    }
    const int n = std::clamp(static_cast<int>(std::ceil(extent / 96.0f)), 1, 12);
    if (n == 1) {
        out.Quad(img, c, tint);
        return true;
    }
    // Grid of exactly projected points; u runs along ax, v from +az (top of the picture) to -az.
    std::vector<Vector2> grid(static_cast<size_t>((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(n), v = static_cast<float>(j) / static_cast<float>(n);
            Vector3 w = centre + ax * (2 * u - 1) + az * (1 - 2 * v);
            if (!view.Project(w, grid[static_cast<size_t>(j * (n + 1) + i)], d)) return false;
        }
    const float step = 1.0f / static_cast<float>(n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            auto at = [&](int x, int y) { return grid[static_cast<size_t>(y * (n + 1) + x)]; };
            const Vector2 q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            out.Quad(img, q, tint, {static_cast<float>(i) * step, static_cast<float>(j) * step, step, step});
        }
    return true;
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
    std::vector<Prepared> flat, upright;
    for (Visual* v : VisualRegistry::Get().visuals()) {
        GameObject* go = v->gameObject();
        if (!(mask & (1 << (go->layer & 31)))) continue;
        Vector3 p = v->transform()->TransformPoint(v->offset);
        float depth = view.view.MultiplyPoint3x4(p).z;
        if (!view.orthographic && depth < view.nearClip) {
            ++stats.culled;
            continue;
        }
        bool isFlat = v->shape == VisualShape::Disc || v->shape == VisualShape::Ring;
        (isFlat ? flat : upright).push_back({v, nullptr, depth, false});
        if (v->castShadow && !isFlat) flat.push_back({v, nullptr, depth, true});
    }
    std::vector<ParticleSystem*> effects;
    for (Scene* scene : {&Engine::Get().activeScene(), &Engine::Get().persistentScene()})
        for (GameObject* root : scene->GetRootGameObjects()) CollectParticles(root->transform(), effects);
    for (ParticleSystem* ps : effects) {
        if (!(mask & (1 << (ps->gameObject()->layer & 31)))) continue;
        float depth = view.view.MultiplyPoint3x4(ps->transform()->position()).z;
        if (!view.orthographic && depth < view.nearClip) continue;
        upright.push_back({nullptr, ps, depth, false});
    }

    // 2. Far to near; sortingOrder breaks ties, and on the ground it comes first (a marker of
    //    higher order lies on top of the field whatever the depths).
    std::stable_sort(flat.begin(), flat.end(), [](const Prepared& a, const Prepared& b) {
        if (a.shadow != b.shadow) return b.shadow;   // shadows above ground markings
        if (a.sortingOrder() != b.sortingOrder()) return a.sortingOrder() < b.sortingOrder();
        return a.depth > b.depth;
    });
    std::stable_sort(upright.begin(), upright.end(), [](const Prepared& a, const Prepared& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sortingOrder() < b.sortingOrder();
    });

    // 3. Draw.
    ImageRef sparkImage;   // made on the first particle (it keeps the recipe in the list)
    bool haveSpark = false;
    auto drawParticles = [&](ParticleSystem& ps) {
        // One burst: particles fly out from the emitter, slow down, shrink and fade over their life.
        Transform* t = ps.transform();
        const Vector3 origin = t->position();
        const float life = std::max(ps.startLifetime, 1e-3f);
        const float age = ps.burstAge(), k = Mathf::Clamp01(age / life);
        const float travel = ps.startSpeed * age * (1.0f - 0.5f * k);
        const Vector3 scale = t->lossyScale();
        const float size = ps.startSize * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * (1.0f - 0.6f * k);
        Color c = ps.startColor;
        c.a *= (1.0f - k) * (1.0f - k);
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
                sparkImage = out.SpriteImage(LookSprite(Look::Spark, {255, 255, 255, 255}, {0, 0, 0, 0}), 32, 32);
                haveSpark = true;
            }
            ImageRef img = sparkImage;
            img.width = img.height = RasterBucket(radius * 2);
            out.Rectangle(img, {px.x - radius, px.y - radius, radius * 2, radius * 2}, tint);
            any = true;
        }
        return any;
    };

    auto drawOne = [&](const Prepared& item) {
        if (item.particles) return drawParticles(*item.particles);
        Visual& v = *item.visual;
        const RendererLook look = LookOfRenderer(v.gameObject());
        if (look.hidden) return false;
        Transform* t = v.transform();
        const Vector3 scale = t->lossyScale();
        const Quaternion rot = t->rotation();
        const Vector3 centre = t->TransformPoint(v.offset);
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
            Vector3 ax{width * 0.5f, 0, 0}, az{0, 0, width * 0.5f};
            Vector2 a, b;
            if (!view.Project(ground - ax, a, depth) || !view.Project(ground + ax, b, depth)) return false;
            int s = RasterBucket(Vector2::Distance(a, b));
            return DrawFlat(view, out, out.SpriteImage(LookSprite(Look::Shadow, {0, 0, 0, 255}, {0, 0, 0, 0}), s, s), ground, ax, az,
                            {255, 255, 255, 255}, s, s);
        }

        switch (v.shape) {
            case VisualShape::Ball: {
                if (!view.Project(centre, px, depth)) return false;
                float r = v.size.x * std::fabs(scale.x) * 0.5f * view.PixelsPerUnit(depth);
                if (r < 0.3f || !Visible(view, px, r)) return false;
                int s = RasterBucket(r * 2);
                out.Rectangle(out.SpriteImage(LookSprite(Look::Ball, fill, outline, rim), s, s, &v), {px.x - r, px.y - r, r * 2, r * 2},
                              {255, 255, 255, 255});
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
                Vector2 side{-dir.y, dir.x};
                Vector2 tip = top + dir * r, foot = bottom - dir * r;
                const Vector2 q[4] = {tip - side * r, tip + side * r, foot + side * r, foot - side * r};
                out.Quad(out.SpriteImage(LookSprite(Look::Capsule, fill, outline, rim), RasterBucket(r * 2), RasterBucket(len + r * 2), &v), q,
                         {255, 255, 255, 255});
                return true;
            }
            case VisualShape::Disc:
            case VisualShape::Ring: {
                const float sx = v.size.x * std::fabs(scale.x), sz = v.size.z * std::fabs(scale.z);
                if (sx <= 0 || sz <= 0) return false;
                const Vector3 ax = rot * Vector3::right() * (sx * 0.5f), az = rot * Vector3::forward() * (sz * 0.5f);
                Vector2 a, b, c, d;
                if (!view.Project(centre - ax, a, depth) || !view.Project(centre + ax, b, depth) ||
                    !view.Project(centre - az, c, depth) || !view.Project(centre + az, d, depth))
                    return false;
                // Drawn from a picture of the shape seen from straight above, at screen resolution.
                float across = std::max(Vector2::Distance(a, b), Vector2::Distance(c, d));
                float big = std::max(sx, sz);
                int w = RasterBucket(across * sx / big), h = RasterBucket(across * sz / big);
                const SpriteRef& sprite = v.shape == VisualShape::Disc
                                              ? LookSprite(Look::Disc, fill, outline)
                                              : LookSprite(Look::Ring, fill, {0, 0, 0, 0},
                                                           static_cast<int>(std::lround(1000.0f * Mathf::Clamp01(v.thickness / std::min(sx, sz)))));
                return DrawFlat(view, out, out.SpriteImage(sprite, w, h, &v), centre, ax, az, {255, 255, 255, 255}, w, h);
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
                for (int f = 0; f < 6; ++f) {
                    Vector3 n = rot * normals[f];
                    Vector3 mid = (corner[faces[f][0]] + corner[faces[f][2]]) * 0.5f;
                    float facing = view.orthographic ? -Vector3::Dot(n, view.forward) : Vector3::Dot(n, view.position - mid);
                    if (facing <= 0) continue;
                    float shade = 0.62f + 0.38f * std::max(0.0f, Vector3::Dot(n, light));
                    Color c(base.r * shade, base.g * shade, base.b * shade, base.a);
                    const Vector2 q[4] = {pc[faces[f][0]], pc[faces[f][1]], pc[faces[f][2]], pc[faces[f][3]]};
                    out.ConvexPolygon(q, 4, Pack(c));
                    if (outline.a > 0) {
                        float w = std::max(1.2f, 0.04f * view.PixelsPerUnit(depth));
                        for (int e = 0; e < 4; ++e) out.Line(q[e], q[(e + 1) % 4], w, outline);
                    }
                }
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
