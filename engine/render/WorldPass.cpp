#include "engine/render/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/PaletteSwap.h"
#include "engine/render/Visual.h"
#include "engine/render/WorldLooks.h"
#include "engine/render/WorldShapes.h"

namespace rh {
namespace {

// How each kind of visual is drawn, by VisualShape (WorldShapes.h).
constexpr DrawShapeFn kDrawShape[] = {DrawBall, DrawDisc, DrawRing, DrawBox, DrawCapsule, DrawBillboard, DrawLabel, DrawLine};
static_assert(static_cast<int>(VisualShape::Ball) == 0 && static_cast<int>(VisualShape::Disc) == 1 &&
              static_cast<int>(VisualShape::Ring) == 2 && static_cast<int>(VisualShape::Box) == 3 &&
              static_cast<int>(VisualShape::Capsule) == 4 && static_cast<int>(VisualShape::Billboard) == 5 &&
              static_cast<int>(VisualShape::Label) == 6 && static_cast<int>(VisualShape::Line) == 7 &&
              std::size(kDrawShape) == 8, "kDrawShape follows VisualShape");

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

// One gathered item drawn: a particle effect, a shadow, or a visual by its shape.
bool DrawItem(const WorldView& view, const Prepared& item, DrawList& out) {
    if (item.particles) return DrawParticles(view, *item.particles, out);
    const Visual& v = *item.visual;
    const RendererLook look = LookOfRenderer(v);
    if (look.hidden) return false;
    Transform* t = v.transform();
    PaletteSwap& palette = *view.palette;
    const WorldSubject s{v,
                         t,
                         item.centre,
                         t->lossyScale(),
                         t->rotation(),
                         Color32::From(Flashed(v, palette.Swap(v.color))),
                         palette.Swap(Color32::From(look.hasOutline ? look.outline : v.outline)),
                         look.thick ? 1 : 0,
                         v.shape == VisualShape::Billboard ? palette.Recipe(v.sprite) : SpriteRef()};
    if (item.shadow) return DrawShadow(view, s, out);
    return kDrawShape[static_cast<int>(v.shape)](view, s, out);
}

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
    WorldView view = WorldView::Of(camera);
    view.palette = &PaletteSwap::Get();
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
    for (const auto* list : {&flat, &upright})
        for (const Prepared& item : *list) {
            if (DrawItem(view, item, out)) ++stats.drawn;
            else ++stats.culled;
        }
    return stats;
}

}  // namespace rh
