#include "content/battle/Guns.h"

#include <string>

#include "content/battle/Hero.h"
#include "content/battle/Parts.h"
#include "content/style/Palette.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Visual.h"
#include "game/battle/AllEffect.h"

namespace rh::content {

using style::Palette;

namespace {

// Shows its object's visuals for `seconds` each time the object is shown, then hides them: a shot
// effect is a brief flash, and goes back to the pool (AllEffect) a little later.
class BriefShow : public Component {
public:
    float seconds = 0.08f;

    void OnEnable() override {
        SetVisible(true);
        StartCoroutine(Hide());
    }

private:
    void SetVisible(bool on) {
        for (Visual* v : GetComponentsInChildren<Visual>(true)) v->SetEnabled(on);
    }
    Co Hide() {
        co_await WaitForSeconds(seconds);
        SetVisible(false);
    }
};

constexpr int kWeaponModels = 4;

struct WeaponMaterialSet {
    std::vector<MaterialRef> materials;
    WeaponMaterialSet() {
        for (int i = 0; i < kWeaponModels; ++i) materials.push_back(std::make_shared<Material>("Toon/Basic", "weapon" + std::to_string(i)));
    }
};

// Multiplies the colours of a model's shapes by its material's "_Color" whenever that changes.
class ModelTint : public Component {
public:
    MaterialRef material;

    void LateUpdate() override {
        if (!material) return;
        const Color tint = material->HasProperty("_Color") ? material->GetColor("_Color") : Color::white();
        if (taken_ && tint == applied_) return;
        if (!taken_) {
            for (Visual* v : GetComponentsInChildren<Visual>(true)) base_.emplace_back(Ref<Visual>(v), v->color);
            taken_ = true;
        }
        for (auto& [visual, color] : base_)
            if (Visual* v = visual) v->color = Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a};
        applied_ = tint;
    }

private:
    std::vector<std::pair<Ref<Visual>, Color>> base_;   // each shape's own colour
    Color applied_ = Color::white();
    bool taken_ = false;
};

// A part of a weapon model, with the hero's gun material.
GameObject* Piece(const char* name, Transform* parent, VisualShape shape, Vector3 size, Vector3 at, Color color) {
    GameObject* go = Part(name, parent, shape, size, at, color);
    go->AddComponent<Renderer>(HeroMaterials()[5]);
    return go;
}

// A burst at the muzzle; a shot's burst keeps the system playing for a second, a looping one
// (the flame) emits for as long as it is shown.
ParticleSystem* Burst(GameObject* go, Color color, int count, float size, float speed, float life, bool loop) {
    ParticleSystem* ps = Sparks(go, color, count, size, speed, life);
    ps->duration = loop ? life : 1.0f;
    ps->loop = loop;
    return ps;
}

// Weapon models along +z from the mount: 0 assault rifle, 1 flamethrower, 2 thunder gun,
// 3 storm cannon, each in its kind's colour.
GameObject* BuildGun(int id, Transform* parent) {
    GameObject* root = GameObject::Create("Gun" + std::to_string(id), parent);
    Transform* r = root->transform();
    switch (id) {
        case 1:
            Piece("barrel", r, VisualShape::Box, {0.22f, 0.22f, 1.1f}, {0, 0, 0.3f}, Palette::Metal);
            Piece("nozzle", r, VisualShape::Box, {0.32f, 0.32f, 0.2f}, {0, 0, 0.9f}, Palette::OrangeDeep);
            Piece("tank", r, VisualShape::Ball, {0.46f, 0.46f, 0.46f}, {0, -0.25f, -0.05f}, Palette::Flame);
            break;
        case 2:
            Piece("barrel", r, VisualShape::Box, {0.2f, 0.26f, 1.15f}, {0, 0, 0.3f}, Palette::CyanDeep);
            Piece("coil", r, VisualShape::Box, {0.36f, 0.36f, 0.14f}, {0, 0, 0.45f}, Palette::Lightning);
            Piece("coil2", r, VisualShape::Box, {0.36f, 0.36f, 0.14f}, {0, 0, 0.7f}, Palette::Lightning);
            Piece("core", r, VisualShape::Ball, {0.3f, 0.3f, 0.3f}, {0, 0, 0.95f}, Palette::White);
            break;
        case 3:
            Piece("barrel", r, VisualShape::Box, {0.36f, 0.36f, 1.3f}, {0, 0, 0.35f}, Palette::PurpleDeep);
            Piece("muzzle", r, VisualShape::Box, {0.46f, 0.46f, 0.22f}, {0, 0, 1.0f}, Palette::Storm);
            Piece("drum", r, VisualShape::Ball, {0.5f, 0.5f, 0.5f}, {0, -0.1f, -0.2f}, Palette::Storm);
            break;
        default:
            Piece("barrel", r, VisualShape::Box, {0.2f, 0.24f, 1.0f}, {0, 0, 0.2f}, Palette::Metal);
            Piece("magazine", r, VisualShape::Box, {0.14f, 0.34f, 0.22f}, {0, -0.22f, 0.15f}, Palette::Ink);
            break;
    }
    if (id >= 0 && id < kWeaponModels) root->AddComponent<ModelTint>()->material = WeaponMaterials()[static_cast<size_t>(id)];
    return root;
}

// A yellow flash and a few sparks at the muzzle.
GameObject* BuildMuzzleFlash(Transform* parent) {
    GameObject* root = GameObject::Create("普通机关枪特效", parent);
    Shape(root, VisualShape::Ball, {0.45f, 0.45f, 0.45f}, {0, 0, 0.2f}, Palette::Bullet, Palette::Gold);
    ParticleSystem* sparks = Burst(root, Palette::Bullet, 6, 0.12f, 6.0f, 0.12f, false);
    root->AddComponent<BriefShow>()->seconds = 0.06f;
    ReturnsItself(root, sparks, 0.3f);
    return root;
}

// A bolt 10 units along the gun's facing; the gun scales it to a tenth of the target distance,
// so it reaches the target.
GameObject* BuildLightningBolt(Transform* parent) {
    GameObject* root = GameObject::Create("雷电枪", parent);
    Shape(root, VisualShape::Box, {0.12f, 0.12f, 10.0f}, {0, 0, 5.0f}, Palette::White, Palette::Lightning);
    GameObject* glow = GameObject::Create("glow", root->transform());
    Shape(glow, VisualShape::Box, {0.3f, 0.3f, 10.0f}, {0, 0, 5.0f}, Palette::Lightning.WithAlpha(0.45f), Color::clear());
    Shape(GameObject::Create("spark", root->transform()), VisualShape::Ball, {0.5f, 0.5f, 0.5f}, {0, 0, 0.1f},
          Palette::Lightning, Palette::CyanDeep);
    ParticleSystem* sparks = Burst(root, Palette::Lightning, 8, 0.15f, 5.0f, 0.15f, false);
    root->AddComponent<BriefShow>()->seconds = 0.1f;
    ReturnsItself(root, sparks, 0.3f);
    return root;
}

// A cone of fire 4 units long in front of the gun; the gun scales it 1..3 with the distance and
// shows it only while shots keep coming.
GameObject* BuildFlame(Transform* parent) {
    GameObject* root = GameObject::Create("喷火枪_主角", parent);
    const float sizes[4] = {0.35f, 0.6f, 0.85f, 1.1f};
    for (int i = 0; i < 4; ++i) {
        GameObject* puff = GameObject::Create("flame" + std::to_string(i), root->transform());
        const float s = sizes[i];
        Shape(puff, VisualShape::Ball, {s, s, s}, {0, 0, 0.4f + i * 1.05f}, i < 2 ? Palette::Bullet : Palette::Flame,
              Palette::OrangeDeep);
    }
    Burst(root, Palette::Flame, 10, 0.35f, 9.0f, 0.35f, true);
    return root;
}

}  // namespace

const std::vector<MaterialRef>& WeaponMaterials() { return Engine::Get().Service<WeaponMaterialSet>().materials; }

void RegisterGunModels() {
    for (int id = 0; id <= 3; ++id)
        Resources::Register("GunModel/Gun" + std::to_string(id),
                            Prefab{"Gun" + std::to_string(id), [id](Transform* parent) { return BuildGun(id, parent); }});
}

void RegisterShotEffects() {
    Resources::Register("effects/普通机关枪特效", Prefab{"普通机关枪特效", BuildMuzzleFlash});
    Resources::Register("little/雷电枪", Prefab{"雷电枪", BuildLightningBolt});
    Resources::Register("little/喷火枪_主角", Prefab{"喷火枪_主角", BuildFlame});
}

}  // namespace rh::content
