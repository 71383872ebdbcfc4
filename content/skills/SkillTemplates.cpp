// The skills' templates and effects (SkillContent.h). Every skill template is built hidden: the
// dispatcher places a copy before it shows it, and showing it starts the skill.
#include <cmath>
#include <memory>
#include <string>

#include "content/battle/Parts.h"
#include "content/skills/SkillContent.h"
#include "content/style/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Visual.h"
#include "game/battle/AllEffect.h"
#include "game/skills/SkillEnergy.h"
#include "game/skills/SkillFiveIce.h"
#include "game/skills/SkillFourBoom.h"
#include "game/skills/SkillLittleFriend.h"
#include "game/skills/SkillOneRobot.h"
#include "game/skills/SkillThreeSoundWave.h"
#include "game/skills/SkillTimeDown.h"
#include "game/skills/SkillTwoFriend.h"

namespace rh::content {

using style::Palette;

namespace {

// With five robots this leaves neighbours about 5.3 apart (2 x 4.5 x sin 36°). A taunt sphere of
// radius 5 thus overlaps its neighbours' and also covers the centre of the circle.
constexpr float kRobotCircle = 4.5f;      // the robots stand this far from the hero
constexpr float kSensorRadius = 14.0f;    // a soldier finds enemies this far off
// Indexed by the soldier's number: one stands on each side of the group's middle, slightly ahead.
// The loop in Soldiers() must not run past the end of this array, as BuildSoldier checks no
// bounds.
constexpr Vector3 kSoldierPlaces[2] = {{-2.4f, 0, 0.6f}, {2.4f, 0, 0.6f}};

// A hidden root: its copies are placed before they are shown.
GameObject* HiddenRoot(const std::string& name, Transform* parent) {
    // The root is switched off before the caller adds any component or child, so the whole
    // template is assembled under an inactive object and nothing in it is on view while half
    // wired.
    GameObject* root = GameObject::Create(name, parent);
    root->SetActive(false);
    return root;
}

// A burst that returns itself to the pool under its name, `needTime` after each show.
Prefab Burst(const std::string& name, Color color, int count, float size, float speed, float life, float needTime, Color flash,
             float flashSize) {
    // Captures by value, since the builder runs after Burst has returned: a captured reference to
    // `name` or the colours would dangle by then. The same name goes to the Prefab and to its
    // root, so the two cannot drift apart.
    return Prefab{name, [=](Transform* parent) {
                      GameObject* root = HiddenRoot(name, parent);
                      ParticleSystem* ps = Sparks(root, color, count, size, speed, life);
                      // A flash colour with zero alpha means no disc at all. The disc lies 0.05
                      // above the root's origin, to stay clear of the ground plane.
                      if (flash.a > 0.0f) Shape(root, VisualShape::Disc, {flashSize, 0, flashSize}, {0, 0.05f, 0}, flash, Color::clear());
                      ReturnsItself(root, ps, needTime);
                      return root;
                  }};
}

// ---- robots ----

// Draws the taunt sphere's reach on the ground and makes the robot's lamp blink faster as its
// time runs out.
class RobotLook : public Component {
public:
    // The robot is required and the two visuals are optional: with no robot the look does nothing,
    // and a missing ring or lamp leaves the other one working.
    Ref<SkillOneRobot> robot;
    Ref<Visual> reach, lamp;

    void LateUpdate() override {
        if (!robot) return;
        if (reach) {
            // A visual's size is its full width, so the radius is doubled: radius 5 gives a ring
            // 10 across. Reading the collider each frame keeps the ring true if the radius
            // changes; with no collider it shrinks to nothing.
            const float d = robot->skillRangeCollider ? 2.0f * robot->skillRangeCollider->radius() : 0.0f;
            reach->size = Vector3(d, 0, d);
            // The ring is drawn only while the robot's state is 0, but its size is kept up to date
            // in the other states too.
            reach->SetEnabled(robot->state == 0);
        }
        if (lamp) {
            // The lamp is bright for the first half of each blink: at 2 a second that is 0.25 s on
            // and 0.25 s off, and with less than 2 left in `duration` about 0.08 s each. The phase
            // comes from the shared game time, so robots at the same rate blink together.
            const float rate = robot->duration < 2.0f ? 6.0f : 2.0f;   // blinks a second
            lamp->color = std::fmod(Time::time * rate, 1.0f) < 0.5f ? Palette::Red : Palette::RedDeep;
        }
    }
};

GameObject* BuildRobot(int id, Transform* group) {
    // Spreads the ids 72° apart, starting at 90°. Id 0 stands straight ahead at x = 0, z = 4.5; id
    // 1, at 162°, at about x = -4.28, z = 1.39.
    const float a = static_cast<float>(id) * 2.0f * Mathf::PI / 5.0f + Mathf::PI * 0.5f;
    GameObject* root = GameObject::Create("robot" + std::to_string(id), group);
    // The group's root is 1.8 below the ground.
    root->transform()->SetLocalPosition({std::cos(a) * kRobotCircle, 1.8f, std::sin(a) * kRobotCircle});
    Part("shadow", root->transform(), VisualShape::Disc, {1.6f, 0, 1.6f}, {0, 0.02f, 0}, Palette::Ink.WithAlpha(0.35f), Color::clear());
    GameObject* body = Part("body", root->transform(), VisualShape::Box, {1.2f, 1.3f, 0.9f}, {0, 0.95f, 0}, Palette::Metal);
    body->GetComponent<Visual>()->castShadow = true;
    // Hung on the body, so the offset counts from the body's centre. The body is 0.9 deep with its
    // face at z = -0.45, and the plate, centred at -0.46, stands out a little from it. The eyes
    // sit on the head's face at -0.4 in the same way.
    Part("belly", body->transform(), VisualShape::Box, {0.8f, 0.5f, 0.1f}, {0, -0.1f, -0.46f}, Palette::Gold);
    GameObject* head = Part("head", root->transform(), VisualShape::Box, {0.9f, 0.7f, 0.8f}, {0, 1.95f, 0}, Palette::Grey);
    Part("eyes", head->transform(), VisualShape::Box, {0.6f, 0.18f, 0.1f}, {0, 0.05f, -0.41f}, Palette::Cyan);
    Part("antenna", head->transform(), VisualShape::Box, {0.08f, 0.5f, 0.08f}, {0, 0.55f, 0}, Palette::Ink);
    // The antenna's tip is 0.8 above the head's centre (0.55 plus half of 0.5), so the lamp at
    // 0.85 sits on it.
    GameObject* lamp = Part("lamp", head->transform(), VisualShape::Ball, {0.28f, 0.28f, 0.28f}, {0, 0.85f, 0}, Palette::Red);
    Part("legL", root->transform(), VisualShape::Box, {0.35f, 0.5f, 0.4f}, {-0.35f, 0.25f, 0}, Palette::GreyDeep);
    Part("legR", root->transform(), VisualShape::Box, {0.35f, 0.5f, 0.4f}, {0.35f, 0.25f, 0}, Palette::GreyDeep);

    // The trigger sphere and the ring that shows it share one child object, so they keep the same
    // centre. The size given to the ring here matches radius 5; RobotLook sets it again from the
    // collider.
    GameObject* range = GameObject::Create("skillRange", root->transform());
    SphereCollider* sphere = range->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(5.0f);
    Visual* reach = Shape(range, VisualShape::Ring, {10, 0, 10}, {0, 0.03f, 0}, Palette::Red.WithAlpha(0.45f), Color::clear());
    reach->thickness = 0.12f;

    SkillOneRobot* robot = root->AddComponent<SkillOneRobot>();
    robot->id = id;
    robot->skillRangeCollider = sphere;
    RobotLook* look = root->AddComponent<RobotLook>();
    // RobotLook gets the same robot, ring and lamp that were just built. It looks nothing up by
    // name, so a part that is replaced must be handed over here again.
    look->robot = robot;
    look->reach = reach;
    look->lamp = lamp->GetComponent<Visual>();
    return root;
}

Prefab RobotGroup() {
    return Prefab{"skillRobot", [](Transform* parent) {
                      GameObject* root = HiddenRoot("skillRobot", parent);
                      // The robots themselves stay switched on and only the group's root is off,
                      // so showing the root brings out all five at once.
                      for (int id = 0; id < 5; ++id) BuildRobot(id, root->transform());
                      return root;
                  }};
}

// ---- soldiers ----

std::shared_ptr<const AnimatorController> SoldierController() {
    // Built on the first call and then shared by every soldier. It is const because a change would
    // reach all of them.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("skillFriend");
        // A bool and not a trigger: the soldier stays in "attack", looping its 0.25 s clip, until
        // the flag is cleared. SoldierPose tests the state by this name, so a rename must be made
        // in both places.
        c->AddBool("attack");
        c->AddState("idle", 1.4f, true).AddState("attack", 0.25f, true);
        c->AddTransition("idle", "attack").If("attack");
        c->AddTransition("attack", "idle").IfNot("attack");
        return c;
    }();
    return controller;
}

// Breathing at rest, a recoil on every pass of "attack".
class SoldierPose : public FigurePose {
    // With `t` running from 0 to 1, the figure starts a pass pushed back by 0.08 and returns
    // evenly: -0.04 at t = 0.5, 0 at t = 1. In any other state it only rises and sinks with
    // `wave`, by 0.03 at wave = 1.
    Pose PoseAt(const AnimatorStateInfo& s, float t, float wave) override {
        Pose p;
        if (s.IsName("attack")) p.at.z = -0.08f * (1.0f - t);
        else p.at.y = 0.03f * wave;
        return p;
    }
};

GameObject* BuildSoldier(int i, Transform* parent) {
    GameObject* root = GameObject::Create("friend" + std::to_string(i), parent);
    root->transform()->SetLocalPosition(kSoldierPlaces[i]);
    // The sensor sits on the soldier's root and not on the model, so it stays centred on the
    // soldier whichever way the model is turned.
    SphereCollider* sensor = root->AddComponent<SphereCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetRadius(kSensorRadius);
    Animator* anim = root->AddComponent<Animator>(SoldierController());

    // Two nested nodes keep turning and posing apart: the shooter is given `turn`, the pose is
    // given `figure` inside it. The recoil along z therefore follows the way the model faces, and
    // the shadow, hung on `turn`, does not bob with the breathing.
    GameObject* turn = GameObject::Create("model", root->transform());
    GameObject* figure = GameObject::Create("figure", turn->transform());
    Part("shadow", turn->transform(), VisualShape::Disc, {1.3f, 0, 1.3f}, {0, 0.02f, 0}, Palette::Ink.WithAlpha(0.35f), Color::clear());
    GameObject* body = Part("body", figure->transform(), VisualShape::Capsule, {0.85f, 1.7f, 0.85f}, {0, 0.85f, 0}, Palette::Partner);
    body->GetComponent<Visual>()->castShadow = true;
    Part("vest", figure->transform(), VisualShape::Box, {0.9f, 0.6f, 0.7f}, {0, 1.05f, 0}, Palette::GreenDeep);
    Part("head", figure->transform(), VisualShape::Ball, {0.62f, 0.62f, 0.62f}, {0, 1.95f, 0}, Palette::Skin);
    Part("helmet", figure->transform(), VisualShape::Ball, {0.7f, 0.42f, 0.7f}, {0, 2.15f, 0}, Palette::GreenDeep);
    GameObject* gun = Part("rifle", figure->transform(), VisualShape::Box, {0.16f, 0.2f, 1.1f}, {0.28f, 1.15f, 0.55f}, Palette::Ink);
    // The rifle is 1.1 long, so its end is 0.55 from its centre; the muzzle at 0.6 lies just
    // beyond it. As a child of the rifle it follows both the turn and the recoil.
    GameObject* muzzle = GameObject::Create("gun", gun->transform());
    muzzle->transform()->SetLocalPosition({0, 0, 0.6f});

    SkillLittleFriend* shooter = root->AddComponent<SkillLittleFriend>();
    shooter->friendModel = turn->transform();
    shooter->friendAnim = anim;
    shooter->gun = muzzle->transform();
    SoldierPose* pose = root->AddComponent<SoldierPose>();
    pose->anim = anim;
    pose->figure = figure->transform();
    // Switched off in its own right, on top of the hidden group: showing the group alone does not
    // bring the soldiers out.
    root->SetActive(false);   // they appear 0.6 s after the skill starts
    return root;
}

Prefab Soldiers() {
    return Prefab{"skillFriend", [](Transform* parent) {
                      GameObject* root = HiddenRoot("skillFriend", parent);
                      SkillTwoFriend* skill = root->AddComponent<SkillTwoFriend>();
                      for (int i = 0; i < 2; ++i) {
                          GameObject* soldier = BuildSoldier(i, root->transform());
                          // Both lists are filled in the same pass, so an index means the same
                          // soldier in each. Keep them in step when adding or removing one.
                          skill->friends.emplace_back(soldier->transform());
                          skill->skillLittleFriends.emplace_back(soldier->GetComponent<SkillLittleFriend>());
                      }
                      return root;
                  }};
}

// ---- the sound wave ----

Prefab SoundWave() {
    return Prefab{"skillThreeSoundWave", [](Transform* parent) {
                      GameObject* root = HiddenRoot("skillThreeSoundWave", parent);
                      SphereCollider* sphere = root->AddComponent<SphereCollider>();
                      sphere->SetIsTrigger(true);
                      sphere->SetRadius(1.0f);   // where every wave starts
                      // The ring is a child of its own, so that scaling it leaves the sphere and
                      // the sparks on the root alone. Disc and rim are 1 across at scale 1, hence
                      // a scale of twice the sphere's radius makes them match: 2 for the starting
                      // radius of 1.
                      GameObject* ring = GameObject::Create("ring", root->transform());
                      Shape(ring, VisualShape::Disc, {1, 0, 1}, {0, 0.04f, 0}, Palette::Cyan.WithAlpha(0.18f), Color::clear());
                      Visual* front = Shape(ring, VisualShape::Ring, {1, 0, 1}, {0, 0.06f, 0}, Palette::Cyan, Color::clear());
                      front->thickness = 0.5f;
                      ParticleSystem* ps = Sparks(root, Palette::Cyan, 36, 0.5f, 30.0f, 0.5f);
                      // Showing the wave does not set off the burst by itself; SkillThreeSoundWave
                      // holds the particle system as its soundWaveEffect.
                      ps->playOnAwake = false;
                      SkillThreeSoundWave* wave = root->AddComponent<SkillThreeSoundWave>();
                      wave->soundWaveEffect = ps;
                      wave->skillRange = sphere;
                      wave->child = ring->transform();
                      return root;
                  }};
}

// ---- the barrage ----

Prefab Barrage() {
    return Prefab{"skillFourBoom", [](Transform* parent) {
                      GameObject* root = HiddenRoot("skillFourBoom", parent);
                      root->AddComponent<SkillFourBoom>();
                      return root;
                  }};
}

// Radius 1 / 0.7 at scale 1: scaled by explosionRange x 0.7 it marks the grenade's reach.
Prefab WarningRing() {
    return Prefab{"boomShowRange", [](Transform* parent) {
                      // Worked through: 2 / 0.7 is about 2.86 across. For an explosionRange of 3
                      // the scale is 3 x 0.7 = 2.1, and 2.86 x 2.1 gives 6 across, a radius of 3.
                      // Taking the divisor from SkillFourBoom keeps the two sides of this sum
                      // equal.
                      constexpr float d = 2.0f / SkillFourBoom::kRingScale;
                      GameObject* root = HiddenRoot("boomShowRange", parent);
                      Shape(root, VisualShape::Disc, {d, 0, d}, {0, 0.35f, 0}, Palette::Red.WithAlpha(0.22f), Color::clear());
                      // The rim lies 0.02 above the disc, so the two flat shapes do not share a
                      // plane and flicker.
                      Visual* rim = Shape(root, VisualShape::Ring, {d, 0, d}, {0, 0.37f, 0}, Palette::Red, Color::clear());
                      rim->thickness = 0.18f;
                      // There are no particles to pass on here, so the ring's return rests on the
                      // time alone.
                      ReturnsItself(root, nullptr, 0.8f);
                      return root;
                  }};
}

// ---- the ice field ----

Prefab IceField() {
    return Prefab{"skillFiveIce", [](Transform* parent) {
                      GameObject* root = HiddenRoot("skillFiveIce", parent);
                      Shape(root, VisualShape::Disc, {34, 0, 34}, {0, 0.03f, 0}, Palette::Ice.WithAlpha(0.32f), Color::clear());
                      Visual* rim = Shape(root, VisualShape::Ring, {34, 0, 34}, {0, 0.05f, 0}, Palette::Ice.WithAlpha(0.8f), Color::clear());
                      rim->thickness = 0.4f;
                      ParticleSystem* snow = root->AddComponent<ParticleSystem>();
                      snow->playOnAwake = false;
                      // Each 0.5 s loop throws 24 flakes that live 1.2 s, so two or three bursts
                      // overlap and the snowfall has no gaps. A lifetime below `duration` would
                      // make it pulse. It waits for SkillFiveIce, which holds it as `ice`.
                      snow->loop = true;
                      snow->duration = 0.5f;
                      snow->burstCount = 24;
                      snow->startColor = Palette::White;
                      snow->startSize = 0.35f;
                      snow->startSpeed = 9.0f;
                      snow->startLifetime = 1.2f;
                      root->AddComponent<SkillFiveIce>()->ice = snow;
                      return root;
                  }};
}

// ---- the orb and the label ----

Prefab EnergyOrb() {
    return Prefab{"energy", [](Transform* parent) {
                      GameObject* root = HiddenRoot("energy", parent);
                      Shape(root, VisualShape::Ball, {0.7f, 0.7f, 0.7f}, {0, 0.8f, 0}, Palette::Energy, Palette::CyanDeep);
                      Shape(root, VisualShape::Ball, {0.3f, 0.3f, 0.3f}, {-0.1f, 0.92f, -0.1f}, Palette::White, Color::clear());
                      ParticleSystem* trail = root->AddComponent<ParticleSystem>();
                      trail->playOnAwake = false;
                      // Small bursts of 3 every 0.08 s that live 0.35 s: up to five overlap, which
                      // reads as an unbroken tail. At speed 0.6 a particle drifts only about 0.2
                      // in its life.
                      trail->loop = true;
                      trail->duration = 0.08f;
                      trail->burstCount = 3;
                      trail->startColor = Palette::Energy.WithAlpha(0.8f);
                      trail->startSize = 0.3f;
                      trail->startSpeed = 0.6f;
                      trail->startLifetime = 0.35f;
                      root->AddComponent<SkillEnergy>()->energyEffect = trail;
                      return root;
                  }};
}

Prefab TimeDownLabel() {
    return Prefab{"skillTimeDown", [](Transform* parent) {
                      // Created directly and not through HiddenRoot, so unlike the other templates
                      // here a copy's root starts switched on.
                      GameObject* root = GameObject::Create("skillTimeDown", parent);
                      Visual* label = root->AddComponent<Visual>();
                      label->shape = VisualShape::Label;
                      label->fontSize = 1.3f;
                      label->color = Palette::TextGold;
                      label->outline = Palette::Ink;
                      label->sortingOrder = 20;
                      root->AddComponent<SkillTimeDown>()->showText = label;
                      return root;
                  }};
}

}  // namespace

// The part of each key after the slash equals the Prefab's own name, spelling included. The keys
// mix "skill/", "Skill/" and "UI/", so a caller has to use the exact case.
void RegisterSkills() {
    Resources::Register("skill/skillRobot", RobotGroup());
    Resources::Register("skill/skillFriend", Soldiers());
    Resources::Register("skill/skillThreeSoundWave", SoundWave());
    Resources::Register("skill/skillFourBoom", Barrage());
    Resources::Register("skill/boomShowRange", WarningRing());
    Resources::Register("skill/skillFiveIce", IceField());
    Resources::Register("Skill/energy", EnergyOrb());
    Resources::Register("UI/skillTimeDown", TimeDownLabel());
    // The return time must outlast the sparks, or they would vanish in mid-flight: here they live
    // 0.7 s and the effect returns after 1.2 s. The two friend effects keep the same margin of 0.4
    // s or more.
    Resources::Register("Skill/robatBoom",
                        Burst("robatBoom", Palette::Orange, 30, 0.7f, 9.0f, 0.7f, 1.2f, Palette::Flame.WithAlpha(0.5f), 5.0f));
    Resources::Register("Skill/friendShow",
                        Burst("friendShow", Palette::Cyan, 22, 0.45f, 5.0f, 0.6f, 1.0f, Palette::White.WithAlpha(0.55f), 2.4f));
    Resources::Register("Skill/friendDiss",
                        Burst("friendDiss", Palette::White, 22, 0.45f, 4.0f, 0.8f, 1.2f, Palette::Cyan.WithAlpha(0.45f), 2.4f));
}

}  // namespace rh::content
