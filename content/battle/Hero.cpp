#include "content/battle/Hero.h"

#include <cmath>
#include <functional>
#include <utility>
#include <memory>
#include <string>

#include "content/battle/Bullets.h"
#include "content/battle/Guns.h"
#include "content/battle/Helicopter.h"
#include "content/battle/Parts.h"
#include "content/style/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Visual.h"
#include "game/battle/AllEffect.h"
#include "game/battle/Gun.h"
#include "game/battle/KingMissile.h"
#include "game/battle/Player.h"

namespace rh::content {

using style::Palette;

namespace {

constexpr int kMaterialCount = 30;

// The outline materials of one engine.
struct HeroMaterialSet {
    std::vector<MaterialRef> materials;
    HeroMaterialSet() {
        for (int i = 0; i < kMaterialCount; ++i)
            materials.push_back(std::make_shared<Material>("Toon/Basic", "heroOutline" + std::to_string(i)));
    }
};

// Bools "attack" and "dead"; the end poses "die" and "win" are played by name.
std::shared_ptr<const AnimatorController> HeroController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("hero");
        c->AddBool("attack").AddBool("dead");
        c->AddState("idle", 1.6f, true).AddState("attack", 0.3f, true);
        c->AddState("die", 0.8f, false).AddState("win", 0.9f, true);
        c->AddTransition("idle", "attack").If("attack");
        c->AddTransition("attack", "idle").IfNot("attack");
        c->AddTransition(AnimatorController::kAnyState, "die").If("dead");
        c->AddTransition("die", "idle").IfNot("dead");
        return c;
    }();
    return controller;
}

// The engine's animator carries no curves: this turns the hero's animation state into a pose of
// his figure (breathing, recoil while shooting, falling over, cheering).
class HeroPose : public FigurePose {
public:
    Ref<Transform> gunMount;   // the held gun, which kicks back on every shot
    Vector3 gunRest;

private:
    Pose PoseAt(const AnimatorStateInfo& s, float t, float wave) override {
        Pose p;
        float kick = 0.0f;
        if (s.IsName("die")) {
            p.turn = Quaternion::Euler(-85.0f * std::min(1.0f, t * 1.4f), 0, 0);
        } else if (s.IsName("win")) {
            p.at.y = 0.45f * std::fabs(wave);
        } else if (s.IsName("attack")) {
            p.turn = Quaternion::Euler(5.0f, 0, 0);
            kick = 0.14f * (1.0f - t);
        } else {
            p.at.y = 0.03f * wave;
        }
        if (gunMount) gunMount->SetLocalPosition(gunRest - Vector3(0, 0, kick));
        return p;
    }
};

// A part of the hero's figure; `material` (an index into HeroMaterials) gives it the outline
// material the overheat recolours.
GameObject* HeroPart(const char* name, Transform* parent, VisualShape shape, Vector3 size, Vector3 at, Color color,
                     int material = -1) {
    GameObject* go = Part(name, parent, shape, size, at, color);
    if (material >= 0) go->AddComponent<Renderer>(HeroMaterials()[static_cast<size_t>(material)]);
    return go;
}

// The look of hero level index L: four ranks of ten levels (blue, teal, red, gold uniforms),
// growing a little with every level; the top rank wears a crest.
struct HeroLook {
    Color uniform, helmet;
    float scale;
    bool crest;
};
HeroLook LookOf(int level) {
    static const Color uniforms[4] = {Palette::Hero, Palette::CyanDeep, Palette::Red, Palette::Gold};
    static const Color helmets[4] = {Palette::BlueDeep, Color::Hex(0x17607F), Palette::RedDeep, Palette::GoldDeep};
    const int rank = std::min(level / 10, 3);
    return {uniforms[rank], helmets[rank], 1.0f + 0.012f * static_cast<float>(level), rank == 3};
}

GameObject* BuildHero(int level, Transform* parent) {
    const HeroLook look = LookOf(level);
    // The root keeps scale 1: the target sphere's reach (Player::gunDis) is in world units.
    GameObject* root = GameObject::Create("hero" + std::to_string(level + 1), parent);
    const Vector3 grown(look.scale, look.scale, look.scale);

    Animator* anim = root->AddComponent<Animator>(HeroController());
    // The target sphere: a trigger on the hero's own object (the object is not tagged "Player":
    // enemies end the battle only on the small body, heroCollider).
    SphereCollider* sphere = root->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(Player::kSphereRadius);

    GameObject* shadow = GameObject::Create("shadows", root->transform());
    Visual* disc = shadow->AddComponent<Visual>();
    disc->shape = VisualShape::Disc;
    disc->size = Vector3(1.5f * look.scale, 0, 1.5f * look.scale);
    disc->offset = Vector3(0, 0.02f, 0);
    disc->color = Color(0, 0, 0, 0.35f);

    // The figure: boots, body, pack, head and helmet; the held gun in front.
    GameObject* pivot = GameObject::Create("size", root->transform());
    pivot->transform()->SetLocalScale(grown);
    GameObject* figure = GameObject::Create("figure", pivot->transform());
    Transform* f = figure->transform();
    HeroPart("boots", f, VisualShape::Box, {0.75f, 0.3f, 0.5f}, {0, 0.15f, 0.05f}, Palette::Ink);
    HeroPart("body", f, VisualShape::Capsule, {0.9f, 1.35f, 0.9f}, {0, 0.95f, 0}, look.uniform, 0);
    HeroPart("pack", f, VisualShape::Box, {0.62f, 0.7f, 0.3f}, {0, 1.05f, -0.5f}, Palette::Metal, 3);
    HeroPart("head", f, VisualShape::Ball, {0.62f, 0.62f, 0.62f}, {0, 1.85f, 0.04f}, Palette::Skin, 1);
    HeroPart("helmet", f, VisualShape::Ball, {0.7f, 0.7f, 0.7f}, {0, 2.0f, -0.02f}, look.helmet, 2);
    if (look.crest) HeroPart("crest", f, VisualShape::Ball, {0.26f, 0.26f, 0.26f}, {0, 2.38f, 0}, Palette::White);
    HeroPart("arms", f, VisualShape::Box, {1.15f, 0.26f, 0.3f}, {0, 1.25f, 0.35f}, look.uniform);

    GameObject* mount = GameObject::Create("gunMount", f);
    const Vector3 gunRest(0.3f, 1.22f, 0.55f);
    mount->transform()->SetLocalPosition(gunRest);
    GameObject* origin = HeroPart("originGun", mount->transform(), VisualShape::Box, {0.2f, 0.24f, 1.0f}, {0, 0, 0.2f},
                              Palette::Metal, 4);
    HeroPart("grip", origin->transform(), VisualShape::Box, {0.16f, 0.3f, 0.18f}, {0, -0.2f, -0.1f}, Palette::Ink);
    GameObject* gunFather = GameObject::Create("gunFather", mount->transform());

    // The muzzle: where the gun fires from, along the hero's facing. It stays out of the pose so
    // that bullets fly level.
    GameObject* muzzle = GameObject::Create("gun", root->transform());
    muzzle->transform()->SetLocalPosition(Vector3(0.3f, 1.22f, 1.0f) * look.scale);
    muzzle->AddComponent<Gun>();

    Player* player = root->AddComponent<Player>();
    player->playAnim = anim;
    player->originGun = origin;
    player->gunFather = gunFather->transform();

    HeroPose* pose = root->AddComponent<HeroPose>();
    pose->anim = anim;
    pose->figure = f;
    pose->gunMount = mount->transform();
    pose->gunRest = gunRest;
    return root;
}

// What enemies touch to end the battle: a small solid body tagged "Player".
GameObject* BuildHeroCollider(Transform* parent) {
    GameObject* body = GameObject::Create("heroCollider", parent);
    body->tag = "Player";
    SphereCollider* c = body->AddComponent<SphereCollider>();
    c->SetRadius(1.0f);
    c->SetCenter(Vector3(0, 1.0f, 0));
    return body;
}

// ---- the boss missile's hit on the hero (and on partners) ----

// The missile's animation: one pass of "kingMissile", its fall (KingMissile plays it on every
// show and moves the body by it).
std::shared_ptr<const AnimatorController> MissileController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("kingMissile");
        c->AddState("kingMissile", KingMissile::kFallSeconds, false);
        return c;
    }();
    return controller;
}

// Stars circling over a stunned head.
class Spin : public Component {
public:
    float degreesPerSecond = 240.0f;
    void Update() override { transform()->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime, 0), Space::World); }
};

GameObject* BuildMissile(Transform* parent) {
    GameObject* root = GameObject::Create("kingkong_guided missile_dd", parent);
    GameObject* missile = GameObject::Create("missile", root->transform());
    Part("body", missile->transform(), VisualShape::Capsule, {0.45f, 1.6f, 0.45f}, {}, Palette::Red);
    Part("nose", missile->transform(), VisualShape::Ball, {0.5f, 0.5f, 0.5f}, {0, -0.8f, 0}, Palette::Metal);
    Part("flame", missile->transform(), VisualShape::Ball, {0.45f, 0.6f, 0.45f}, {0, 1.0f, 0}, Palette::Flame);
    Part("streak", missile->transform(), VisualShape::Box, {0.2f, 3.5f, 0.2f}, {0, 2.9f, 0}, Palette::Paper.WithAlpha(0.6f), Color::clear());
    Visual* mark = root->AddComponent<Visual>();   // where it will land
    mark->shape = VisualShape::Ring;
    mark->size = Vector3(2.4f, 0, 2.4f);
    mark->thickness = 0.18f;
    mark->color = Palette::Red;
    KingMissile* fall = root->AddComponent<KingMissile>();
    fall->Anim = root->AddComponent<Animator>(MissileController());
    fall->missile = missile->transform();
    ReturnsItself(root, nullptr, 0.45f);
    return root;
}

GameObject* BuildDizziness(Transform* parent) {
    GameObject* root = GameObject::Create("boss_dizziness_kingkong", parent);
    GameObject* ring = GameObject::Create("stars", root->transform());
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * 2.0944f;
        Part("star", ring->transform(), VisualShape::Ball, {0.3f, 0.3f, 0.3f}, {0.6f * std::cos(a), 0, 0.6f * std::sin(a)},
             Palette::Gold);
    }
    ring->AddComponent<Spin>();
    ReturnsItself(root, nullptr, 5.0f);   // as long as a partner's stun
    return root;
}

GameObject* BuildMissileBlast(Transform* parent) {
    GameObject* root = GameObject::Create("boss_blast_baozha 1", parent);
    ParticleSystem* fire = Sparks(root, Palette::Flame, 36, 1.0f, 9.0f, 0.7f);
    Sparks(GameObject::Create("smoke", root->transform()), Palette::GreyDeep.WithAlpha(0.7f), 20, 1.6f, 5.0f, 1.2f);
    ReturnsItself(root, fire, 1.5f);
    return root;
}

}  // namespace

const std::vector<MaterialRef>& HeroMaterials() { return Engine::Get().Service<HeroMaterialSet>().materials; }

std::string HeroModelPath(int heroIndex) { return "HeroModel/hero" + std::to_string(heroIndex + 1); }

void RegisterHeroModels() {
    for (int level = 0; level < kHeroModelCount; ++level)
        Resources::Register(HeroModelPath(level), Prefab{"hero" + std::to_string(level + 1),
                                                         [level](Transform* parent) { return BuildHero(level, parent); }});
    Resources::Register("HeroModel/heroCollider", Prefab{"heroCollider", BuildHeroCollider});
    // The boss missile's hit, shown on the hero and on partners.
    const std::pair<const char*, std::function<GameObject*(Transform*)>> missileHit[] = {
        {"kingkong_guided missile_dd", BuildMissile},
        {"boss_dizziness_kingkong", BuildDizziness},
        {"boss_blast_baozha 1", BuildMissileBlast},
    };
    for (const auto& [name, build] : missileHit) {
        Resources::Register(std::string("little/King Kong/") + name, Prefab{name, build});
    }
}

void RegisterBattleHero() {
    RegisterHeroModels();
    RegisterGunModels();
    RegisterShotEffects();
    RegisterBullets();
    RegisterGrenades();
    RegisterHelicopter();
}

}  // namespace rh::content
