#include "content/battle/Bullets.h"

#include <string>

#include "content/battle/Layers.h"
#include "content/battle/Parts.h"
#include "content/style/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Visual.h"
#include "game/battle/AllEffect.h"
#include "game/battle/Bullet.h"
#include "game/battle/BulletSon.h"
#include "game/battle/FireBulletSon.h"
#include "game/battle/GrenadeBlast.h"
#include "game/battle/GrenadeThrow.h"
#include "game/battle/HandBoomControl.h"
#include "game/battle/LightingBulletSon.h"
#include "game/battle/StormLightBulletSon.h"
#include "game/skills/SkillFourBoom.h"

namespace rh::content {

using style::Palette;

namespace {

constexpr float kBulletGap = 0.35f;   // units between normal bullets side by side

// A streak behind a bullet, `length` units back along its flight.
void Trail(GameObject* bullet, float length, float width, Color color) {
    GameObject* tail = GameObject::Create("trail", bullet->transform());
    Visual* v = Shape(tail, VisualShape::Box, {width, width, length}, {}, color, Color::clear());
    v->offset = Vector3(0, 0, -length * 0.5f);
}

// One bullet of a group: a trigger ball with the group as its parent (enemies read the damage
// from the parent's name).
template <class Mover>
GameObject* Son(Transform* group, int index, const char* tag, float radius) {
    GameObject* son = GameObject::Create("bullet" + std::to_string(index), group);
    son->tag = tag;
    son->layer = kBulletLayer;
    SphereCollider* c = son->AddComponent<SphereCollider>();
    c->SetIsTrigger(true);
    c->SetRadius(radius);
    son->AddComponent<Mover>();
    return son;
}

GameObject* Group(const std::string& key, float flyTime, Transform* parent) {
    GameObject* root = GameObject::Create(key, parent);
    Bullet* b = root->AddComponent<Bullet>();
    b->recycleStr = key;
    b->flyTime = flyTime;
    return root;
}

// n yellow bullets abreast, 2 s of flight (40 units: past the ring enemies come from).
GameObject* BuildNormal(int n, Transform* parent) {
    GameObject* root = Group("bulletFather" + std::to_string(n), 2.0f, parent);
    Bullet* group = root->GetComponent<Bullet>();
    for (int i = 0; i < n; ++i) {
        GameObject* son = Son<BulletSon>(root->transform(), i, "bulletSon", 0.25f);
        son->transform()->SetLocalPosition(Vector3((static_cast<float>(i) - (n - 1) * 0.5f) * kBulletGap, 0, 0));
        Shape(son, VisualShape::Ball, {0.42f, 0.42f, 0.42f}, {}, Palette::Bullet, Palette::GoldDeep);
        Trail(son, 0.9f, 0.14f, Palette::Bullet.WithAlpha(0.7f));
        group->bulletSons.push_back(son);
    }
    return root;
}

// A burst of fire that burns through everything for 0.7 s (about 21 units).
GameObject* BuildFire(const std::string& key, Transform* parent) {
    GameObject* root = Group(key, 0.7f, parent);
    GameObject* son = Son<FireBulletSon>(root->transform(), 0, "firebullet", 0.6f);
    Shape(son, VisualShape::Ball, {0.9f, 0.9f, 0.9f}, {}, Palette::Flame.WithAlpha(0.8f), Palette::OrangeDeep);
    GameObject* core = GameObject::Create("core", son->transform());
    Shape(core, VisualShape::Ball, {0.45f, 0.45f, 0.45f}, {}, Palette::Bullet, Color::clear());
    root->GetComponent<Bullet>()->bulletSons.push_back(son);
    return root;
}

// A bright bolt that stops at the first enemy (where the chain lightning starts).
GameObject* BuildLightning(Transform* parent) {
    GameObject* root = Group("bulletHerolighting", 1.5f, parent);
    GameObject* son = Son<LightingBulletSon>(root->transform(), 0, "lightbullet", 0.3f);
    Shape(son, VisualShape::Ball, {0.6f, 0.6f, 0.6f}, {}, Palette::White, Palette::Lightning);
    Trail(son, 2.0f, 0.26f, Palette::Lightning);
    root->GetComponent<Bullet>()->bulletSons.push_back(son);
    return root;
}

// A slow violet shell, wide enough to sweep through a wave.
GameObject* BuildStorm(Transform* parent) {
    GameObject* root = Group("bulletHeroStorm", 3.5f, parent);
    GameObject* son = Son<StormLightBulletSon>(root->transform(), 0, "lightbullet", 0.9f);
    Shape(son, VisualShape::Ball, {1.3f, 1.3f, 1.3f}, {}, Palette::Storm.WithAlpha(0.85f), Palette::PurpleDeep);
    GameObject* core = GameObject::Create("core", son->transform());
    Shape(core, VisualShape::Ball, {0.6f, 0.6f, 0.6f}, {}, Palette::White, Palette::Lightning);
    root->GetComponent<Bullet>()->bulletSons.push_back(son);
    return root;
}

// The grenade's course: "move" reports "blast" as it starts and "blastEnd" a quarter in.
std::shared_ptr<const AnimatorController> GrenadeController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("handboom");
        c->AddState("idle", 1.0f, true).AddState("move", 1.0f, false);
        c->AddEvent("move", 0.0f, "blast");
        c->AddEvent("move", 0.25f, "blastEnd");
        return c;
    }();
    return controller;
}

// A grenade's damaging volume of `radius` at `at` (local to the grenade), hidden until the blast: a
// flame trigger and its glow on the ground. Enemies read the damage from the parent of what hit
// them: the grenade itself.
GameObject* BlastRange(GameObject* grenade, const Vector3& at, float radius) {
    GameObject* range = GameObject::Create("range", grenade->transform());
    range->tag = "firebullet";
    range->layer = kBulletLayer;
    range->transform()->SetLocalPosition(at);
    SphereCollider* c = range->AddComponent<SphereCollider>();
    c->SetIsTrigger(true);
    c->SetRadius(radius);
    Visual* ring = range->AddComponent<Visual>();
    ring->shape = VisualShape::Disc;
    ring->size = Vector3(2.0f * radius, 0, 2.0f * radius);
    ring->offset = Vector3(0, 0.05f, 0);
    ring->color = Palette::Flame.WithAlpha(0.55f);
    ring->outline = Palette::Gold;
    range->SetActive(false);
    return range;
}

// The barrage's grenade: it goes off where it is placed and returns under a pool key of its own.
// Its blast reaches 1 / kRingScale at scale 1, so that scaled as its warning ring is it covers
// the ring.
GameObject* BuildGrenade(Transform* parent) {
    GameObject* root = GameObject::Create("handboom", parent);
    Animator* anim = root->AddComponent<Animator>(GrenadeController());

    GameObject* model = GameObject::Create("model", root->transform());
    model->transform()->SetLocalPosition(Vector3(0, 0.25f, 0));
    Shape(model, VisualShape::Ball, {0.45f, 0.45f, 0.45f}, {}, Palette::GreenDeep, Palette::Ink);

    GameObject* blast = GameObject::Create("blast", root->transform());
    blast->transform()->SetLocalPosition(Vector3(0, 0.5f, 0));
    ParticleSystem* fx = blast->AddComponent<ParticleSystem>();
    fx->playOnAwake = false;
    fx->loop = false;
    fx->duration = 0.6f;
    fx->burstCount = 28;
    fx->startColor = Palette::Flame;
    fx->startSize = 0.8f;
    fx->startSpeed = 7.0f;
    fx->startLifetime = 0.6f;

    GameObject* range = BlastRange(root, Vector3::zero(), 1.0f / SkillFourBoom::kRingScale);

    HandBoomControl* boom = root->AddComponent<HandBoomControl>();
    boom->boomEffect = fx;
    boom->boomAnim = anim;
    boom->handBoomModel = model;
    boom->keepStr = std::string(SkillFourBoom::kGrenadeKey);
    GrenadeBlast* b = root->AddComponent<GrenadeBlast>();
    b->anim = anim;
    b->range = range;
    return root;
}

// The partners' grenade (GrenadeThrow): thrown from the hand along the thrower's facing, it
// blasts where it lands. The events of "move" mark the landing and the end of the blast.
std::shared_ptr<const AnimatorController> ThrownGrenadeController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("thrownHandboom");
        c->AddState("idle", 1.0f, true).AddState("move", 1.0f, false);
        c->AddEvent("move", GrenadeThrow::kFlight, "land");
        c->AddEvent("move", GrenadeThrow::kFlight + GrenadeThrow::kBlastTime, "landEnd");
        return c;
    }();
    return controller;
}

GameObject* BuildThrownGrenade(Transform* parent) {
    GameObject* root = GameObject::Create("handboom", parent);
    Animator* anim = root->AddComponent<Animator>(ThrownGrenadeController());
    GameObject* model = GameObject::Create("model", root->transform());
    model->transform()->SetLocalPosition(Vector3(0, 0.25f, 0));
    Shape(model, VisualShape::Ball, {0.45f, 0.45f, 0.45f}, {}, Palette::GreenDeep, Palette::Ink);
    GameObject* flying = GameObject::Create("flying", root->transform());
    Shape(flying, VisualShape::Ball, {0.45f, 0.45f, 0.45f}, {}, Palette::GreenDeep, Palette::Ink);

    GameObject* puff = GameObject::Create("puff", root->transform());
    ParticleSystem* launch = Sparks(puff, Palette::GreyDeep.WithAlpha(0.7f), 8, 0.4f, 2.0f, 0.4f);
    launch->playOnAwake = false;
    GameObject* landing = GameObject::Create("blast", root->transform());
    landing->transform()->SetLocalPosition(Vector3(0, 0.5f, GrenadeThrow::kThrow));
    ParticleSystem* blast = Sparks(landing, Palette::Flame, 28, 0.8f, 7.0f, 0.6f);
    blast->playOnAwake = false;

    GameObject* range = BlastRange(root, Vector3(0, 0, GrenadeThrow::kThrow), 3.5f);

    HandBoomControl* boom = root->AddComponent<HandBoomControl>();
    boom->boomEffect = launch;
    boom->boomAnim = anim;
    boom->handBoomModel = model;
    GrenadeThrow* t = root->AddComponent<GrenadeThrow>();
    t->anim = anim;
    t->flying = flying->transform();
    t->landBlast = blast;
    t->range = range;
    return root;
}

// The screen-clearing bomb: a big orange blast over the whole field (the kill itself is the
// battle controller's "enemyAllDead").
GameObject* BuildBigBomb(Transform* parent) {
    GameObject* root = GameObject::Create("boob_big_new", parent);
    ParticleSystem* fx = Sparks(root, Palette::Flame, 60, 2.5f, 18.0f, 1.1f);
    fx->duration = 1.2f;
    Sparks(GameObject::Create("smoke", root->transform()), Palette::GreyDeep.WithAlpha(0.7f), 30, 3.5f, 9.0f, 1.6f);
    ReturnsItself(root, fx, 1.8f);
    return root;
}

}  // namespace

void RegisterBullets() {
    for (int n = 1; n <= kMaxBulletNum; ++n)
        Resources::Register("little/bulletFather" + std::to_string(n),
                            Prefab{"bulletFather" + std::to_string(n), [n](Transform* p) { return BuildNormal(n, p); }});
    Resources::Register("little/bulletHeroFire", Prefab{"bulletHeroFire", [](Transform* p) { return BuildFire("bulletHeroFire", p); }});
    Resources::Register("little/bulletFire", Prefab{"bulletFire", [](Transform* p) { return BuildFire("bulletFire", p); }});
    Resources::Register("little/bulletHerolighting", Prefab{"bulletHerolighting", BuildLightning});
    Resources::Register("little/bulletHeroStorm", Prefab{"bulletHeroStorm", BuildStorm});
}

void RegisterGrenades() {
    Resources::Register("little/handboom", Prefab{"handboom", BuildThrownGrenade});
    Resources::Register("skill/handboom", Prefab{"handboom", BuildGrenade});
    Resources::Register("little/boob_big_new", Prefab{"boob_big_new", BuildBigBomb});
}

}  // namespace rh::content
