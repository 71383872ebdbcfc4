/*
 * Builds the partner figures of a battle, one object tree per id, where the id picks the standing
 * place and, modulo four, the look. The root carries the range trigger, the animator,
 * FriendControl and PartnerPose, while the drawn body hangs below it as size, then figure. The
 * control and the pose share the animator: the pose reads its state and moves only the figure.
 * Muzzles hang directly on the root, so neither the scale nor the recoil reaches them.
 */
#include "content/battle/Partners.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/battle/Hero.h"
#include "content/battle/Layers.h"
#include "content/battle/Parts.h"
#include "content/style/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Visual.h"
#include "game/battle/FriendControl.h"

namespace rh::content {

using style::Palette;

namespace {

constexpr float kPartnerScale = 0.85f;   // a little smaller than the hero
constexpr int kLooks = 4;
constexpr int kOutlineMaterial = 20;     // HeroMaterials(): 20..29 keep their colour when the gun overheats

// No transition leads into "attack", so it has to be started by name; it falls back to "idle" by
// itself when its clip ends.
std::shared_ptr<const AnimatorController> PartnerController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("partner");
        c->AddState("idle", 1.6f, true).AddState("attack", 0.25f, false);
        c->AddTransition("attack", "idle").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

// Breathing at rest, a kick back on each shot.
class PartnerPose : public FigurePose {
    // The recoil is strongest at t = 0 (0.12 back, 6 degrees), half that at t = 0.5 and zero at t
    // = 1. The idle wave is also zero at t = 0, so the figure passes from one state to the other
    // without a jump.
    Pose PoseAt(const AnimatorStateInfo& s, float t, float wave) override {
        Pose p;
        if (s.IsName("attack")) {
            p.at.z = -0.12f * (1.0f - t);
            p.turn = Quaternion::Euler(-6.0f * (1.0f - t), 0, 0);
        } else {
            p.at.y = 0.03f * wave;
        }
        return p;
    }
};

struct PartnerLook {
    Color uniform, helmet, weapon;
    // At least 1, because BuildPartner hangs the effects on the first muzzle.
    int muzzles;   // barrels side by side
};

// The order must match the cases of the switch in BuildPartner, which uses the same id % kLooks.
const PartnerLook kPartnerLooks[kLooks] = {
    {Palette::Partner, Color::Hex(0x1F7A70), Palette::Metal, 1},
    {Color::Hex(0x7C8B45), Color::Hex(0x4D5A26), Palette::GreenDeep, 1},
    {Palette::Orange, Palette::OrangeDeep, Palette::Flame, 1},
    {Color::Hex(0x55607A), Palette::Ink, Palette::GreyDeep, 2},
};

// Where partner `id` stands: the first four at the hero's sides, in front and behind; more on a
// ring a little further out.
Vector3 PlaceOf(int id) {
    static const Vector3 kNear[kLooks] = {{-2.6f, 0, -1.0f}, {2.6f, 0, -1.0f}, {-2.3f, 0, 1.9f}, {2.3f, 0, 1.9f}};
    if (id < kLooks) return kNear[id];
    // Each id steps 0.9 rad along the ring, and seven steps make about one full turn. Id 4 is at
    // 3.6 rad, which gives roughly (-3.8, 0, -1.9).
    const float a = static_cast<float>(id) * 0.9f;
    return {std::cos(a) * 4.2f, 0, std::sin(a) * 4.2f};
}

FriendControl* BuildPartner(int id) {
    // Ids must not be negative, since the remainder is used as an index. Id 5 takes look 1.
    const PartnerLook& look = kPartnerLooks[id % kLooks];
    GameObject* root = GameObject::Create("friend" + std::to_string(id + 1));
    root->layer = kPartnerLayer;   // its range looks only for enemies
    root->transform()->SetPositionAndRotation(PlaceOf(id), Quaternion::Euler(0, 180, 0));   // facing the camera, as the hero

    SphereCollider* range = root->AddComponent<SphereCollider>();   // untagged: only the partner reads it
    range->SetIsTrigger(true);
    range->SetRadius(12.0f);
    Animator* anim = root->AddComponent<Animator>(PartnerController());

    GameObject* shadow = Part("shadow", root->transform(), VisualShape::Disc, {1.3f, 0, 1.3f}, {0, 0.02f, 0}, Color(0, 0, 0, 0.35f));
    // Part draws an ink outline by default; a clear one leaves the shadow a soft disc.
    shadow->GetComponent<Visual>()->outline = Color::clear();
    // The scale has its own object between root and figure, so the range radius stays 12 and the
    // pose can overwrite the figure's position without losing the scale.
    GameObject* size = GameObject::Create("size", root->transform());
    size->transform()->SetLocalScale(Vector3(kPartnerScale, kPartnerScale, kPartnerScale));
    Transform* f = GameObject::Create("figure", size->transform())->transform();
    Part("boots", f, VisualShape::Box, {0.75f, 0.3f, 0.5f}, {0, 0.15f, 0.05f}, Palette::Ink);
    Part("body", f, VisualShape::Capsule, {0.9f, 1.35f, 0.9f}, {0, 0.95f, 0}, look.uniform)
        ->AddComponent<Renderer>(HeroMaterials()[kOutlineMaterial]);
    Part("head", f, VisualShape::Ball, {0.6f, 0.6f, 0.6f}, {0, 1.85f, 0.04f}, Palette::Skin);
    Part("helmet", f, VisualShape::Ball, {0.68f, 0.6f, 0.68f}, {0, 2.0f, -0.02f}, look.helmet);
    Part("arms", f, VisualShape::Box, {1.1f, 0.26f, 0.3f}, {0, 1.25f, 0.35f}, look.uniform);
    // Looks 0 and 3 share the default backpack.
    switch (id % kLooks) {
        case 1:   // grenade pouch
            Part("pouch", f, VisualShape::Box, {0.5f, 0.4f, 0.3f}, {0, 0.8f, -0.5f}, Color::Hex(0x4D5A26));
            for (int i = 0; i < 3; ++i)
                Part("grenade", f, VisualShape::Ball, {0.22f, 0.22f, 0.22f}, {-0.3f + 0.3f * static_cast<float>(i), 1.35f, 0.42f},
                     Palette::GreenDeep);
            break;
        case 2:   // fuel tank
            Part("tank", f, VisualShape::Capsule, {0.5f, 0.9f, 0.5f}, {0, 1.1f, -0.55f}, Palette::Red);
            break;
        default: Part("pack", f, VisualShape::Box, {0.6f, 0.65f, 0.3f}, {0, 1.05f, -0.5f}, Palette::Metal); break;
    }

    // The weapon and its muzzles, level with the hero's, out of the pose so that bullets fly level.
    FriendControl* control = root->AddComponent<FriendControl>();
    const float spread = 0.22f;
    for (int m = 0; m < look.muzzles; ++m) {
        // Centres the row of barrels on x = 0.3: one barrel sits at 0.3, two sit at 0.19 and 0.41.
        const float x = 0.3f + (static_cast<float>(m) - static_cast<float>(look.muzzles - 1) * 0.5f) * spread;
        Part("barrel" + std::to_string(m), f, VisualShape::Box, {0.16f, 0.18f, 0.9f}, {x, 1.22f, 0.6f}, look.weapon);
        GameObject* muzzle = GameObject::Create("gun" + std::to_string(m), root->transform());
        // The muzzle is outside the scaled "size" object, so the scale is applied by hand. Before
        // scaling, z = 1.05 is the barrel's front end (centre 0.6 plus half of 0.9); change one
        // and the other must follow.
        muzzle->transform()->SetLocalPosition(Vector3(x, 1.22f, 1.05f) * kPartnerScale);
        control->gun.push_back(muzzle->transform());
    }
    // Both effects play at the first muzzle only, even for the look with two barrels.
    Transform* first = control->gun.front();
    ParticleSystem* fire = Sparks(GameObject::Create("shootEffect", first), Palette::Bullet, 6, 0.22f, 3.0f, 0.12f);
    fire->duration = 0.12f;
    // Sparks makes a one-shot burst that plays when shown. Here it becomes a 0.12 second loop that
    // stays off until it is played; the flash below keeps its single burst.
    fire->loop = true;
    fire->playOnAwake = false;
    ParticleSystem* flash = Sparks(GameObject::Create("shootBoomEffect", first), Palette::Flame, 10, 0.35f, 4.0f, 0.2f);
    flash->playOnAwake = false;

    control->friendId = id;
    control->sphereCollider = range;
    control->friendAnim = anim;
    control->shootEffect = fire;
    control->shootBoomEffect = flash;

    PartnerPose* pose = root->AddComponent<PartnerPose>();
    pose->anim = anim;
    pose->figure = f;
    return control;
}

}  // namespace

std::vector<FriendControl*> AddPartners(int count) {
    std::vector<FriendControl*> partners;
    // Ids are built in rising order, so the entry at index i is partner i. A count of zero or less
    // gives an empty list.
    for (int id = 0; id < count; ++id) partners.push_back(BuildPartner(id));
    return partners;
}

}  // namespace rh::content
