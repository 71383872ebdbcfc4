#include "content/battle/Enemies.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/battle/Bosses.h"
#include "content/battle/Parts.h"
#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Renderer.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Visual.h"
#include "game/battle/EnemyMove.h"
#include "game/battle/SpecialEnemy.h"
#include "game/core/EnemyKinds.h"

namespace rh::content {

using style::Palette;

namespace {

// ---- animation ----

std::shared_ptr<const AnimatorController> ZombieController() {
    // One controller is built on first use and shared by all enemies, so it holds only states and
    // rules; what a single enemy is doing lives in its own Animator.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("zombie");
        c->AddTrigger("move").AddTrigger("attack").AddBool("attack2");
        // Crawling out of the ground takes the 0.75 s in which the enemy cannot be hit.
        c->AddState("m_weapon_idle_A", 0.75f, false);
        c->AddState("ZombieA_walk", 1.0f, true);
        c->AddState("ZombieA_hited", 0.3f, false);
        c->AddState("ZombieA_attack", 0.8f, true);
        c->AddState("ZombieA_attack2", 0.6f, true);
        // Needs both the "move" trigger and the end of the state, so an enemy told to walk early
        // still finishes its rise.
        c->AddTransition("m_weapon_idle_A", "ZombieA_walk").If("move").ExitTime(1.0f);
        // A flinch ends by itself after 0.3 s and goes back to walking. No transition leads into
        // this state, so it has to be played directly by name.
        c->AddTransition("ZombieA_hited", "ZombieA_walk").ExitTime(1.0f);
        // Can interrupt any state, the flinch included. The attack state loops and has no
        // transition out, so leaving it also takes a direct play from code.
        c->AddTransition(AnimatorController::kAnyState, "ZombieA_attack").If("attack");
        // This attack is held by a bool instead of a trigger: it starts only from walking, lasts
        // as long as "attack2" is true, and falls back to walking when it is cleared.
        c->AddTransition("ZombieA_walk", "ZombieA_attack2").If("attack2");
        c->AddTransition("ZombieA_attack2", "ZombieA_walk").IfNot("attack2");
        return c;
    }();
    return controller;
}

// The animator carries no curves: this turns the zombie's state into a pose of its figure
// (rising out of the ground, a shambling walk, a flinch and a white flash when hit, lunges).
class ZombiePose : public FigurePose {
public:
    // Filled from the figure after the component is added; entries that no longer exist are
    // skipped.
    std::vector<Ref<Visual>> skin;   // parts that flash when hit
    float sway = 6.0f;               // degrees of the walk's side sway

private:
    // Returns an offset and a turn for the figure, worked out afresh from the state, its progress
    // t and the oscillating wave. Nothing is accumulated, so a change of state leaves no remains
    // of the previous pose. State names must match those of the controller exactly, since an
    // unknown name falls through to the attack pose.
    Pose PoseAt(const AnimatorStateInfo& s, float t, float wave) override {
        Pose p;
        float flash = 0.0f;
        if (s.IsName("m_weapon_idle_A")) {
            // Starts 6 units down and ends at ground level: at t = 0.5 the figure is at -3 and
            // still leans 12.5 degrees. Both terms reach zero at t = 1, so the rise ends upright
            // and at full height.
            p.at.y = -6.0f * (1.0f - t);   // comes up out of the ground
            p.turn = Quaternion::Euler(25.0f * (1.0f - t), 0, 0);
        } else if (s.IsName("ZombieA_walk")) {
            // The absolute value makes the body bob up twice for each full sway, once per step to
            // either side.
            p.at.y = 0.15f * std::fabs(wave);
            p.turn = Quaternion::Euler(8.0f, 0, sway * wave);
        } else if (s.IsName("ZombieA_hited")) {
            // Snaps back by 18 degrees at once and eases upright as the white flash fades with it.
            p.turn = Quaternion::Euler(-18.0f * (1.0f - t), 0, 0);
            flash = 1.0f - t;
        } else {   // attacking the hero or a robot
            // With wave between -1 and 1 the lean swings from 5 to 35 degrees, so the body stays
            // tipped forward throughout.
            p.turn = Quaternion::Euler(20.0f + 15.0f * wave, 0, 0);
            p.at.z = 0.4f * std::fabs(wave);
        }
        // Written on every call, also when it is 0. That is what clears the flash if the flinch is
        // interrupted or the next state begins.
        for (const Ref<Visual>& v : skin)
            if (v) v->flash = flash;
        return p;
    }
};

// ---- looks ----

struct ZombieLook {
    Color skin, skinDeep, cloth, eyes;
    float width = 1.0f;    // x and z scale of the body
    float height = 1.0f;   // y scale
    float hunch = 0.0f;    // degrees the upper body leans forward
    bool armour = false;
};

// The shared materials of one engine: a few variants per kind, one picked at random per enemy.
struct ZombieMaterials {
    // Enemies refer to these same material objects instead of owning copies, so changing one at
    // run time affects the others that use it.
    std::vector<MaterialRef> variants;
    ZombieMaterials() {
        for (int i = 0; i < 3; ++i) {
            auto m = std::make_shared<Material>("Toon/Basic", "zombie" + std::to_string(i));
            // Blends by 0, 0.3 and 0.6, giving three shades from the plain zombie colour to a
            // little past halfway towards the deep one.
            m->SetColor("_Color", Color::Lerp(Palette::Zombie, Palette::ZombieDeep, 0.3f * static_cast<float>(i)));
            variants.push_back(m);
        }
    }
};

// What the enemy builder needs back: the transform to pose, the parts that flash and the torso's
// renderer, which receives the material.
struct Figure {
    Transform* root;
    Transform* figure;
    std::vector<Ref<Visual>> skin;
    Renderer* body;
};

// A zombie's body in its own units (about 6.2 tall): legs, torso, arms reaching forward, head.
Figure BuildFigure(Transform* root, const ZombieLook& look) {
    Figure f{root, nullptr, {}, nullptr};
    GameObject* shadow = Part("shadow", root, VisualShape::Disc, {3.2f * look.width, 0, 3.2f * look.width}, {0, 0.05f, 0},
                              Color(0, 0, 0, 0.35f));
    shadow->GetComponent<Visual>()->outline = Color::clear();
    GameObject* fig = GameObject::Create("figure", root);
    f.figure = fig->transform();
    Transform* p = f.figure;
    const float w = look.width, h = look.height;
    Part("legs", p, VisualShape::Box, {1.5f * w, 2.0f * h, 0.9f * w}, {0, 1.0f * h, 0}, look.cloth);
    GameObject* upper = GameObject::Create("upper", p);
    upper->transform()->SetLocalPosition({0, 2.0f * h, 0});
    upper->transform()->SetLocalRotation(Quaternion::Euler(look.hunch, 0, 0));
    Transform* u = upper->transform();
    GameObject* torso = Part("torso", u, VisualShape::Capsule, {2.1f * w, 2.4f * h, 1.5f * w}, {0, 1.1f * h, 0}, look.cloth);
    f.body = torso->AddComponent<Renderer>();
    GameObject* arms = Part("arms", u, VisualShape::Box, {2.6f * w, 0.55f, 2.2f}, {0, 1.7f * h, 0.9f}, look.skin);
    GameObject* head = Part("head", u, VisualShape::Ball, {1.5f, 1.5f, 1.5f}, {0, 3.0f * h, 0.2f}, look.skin);
    Part("jaw", head->transform(), VisualShape::Box, {0.9f, 0.3f, 0.4f}, {0, -0.45f, 0.6f}, look.skinDeep);
    Part("eyeL", head->transform(), VisualShape::Ball, {0.32f, 0.32f, 0.32f}, {-0.32f, 0.15f, 0.62f}, look.eyes);
    Part("eyeR", head->transform(), VisualShape::Ball, {0.32f, 0.32f, 0.32f}, {0.32f, 0.15f, 0.62f}, look.eyes);
    if (look.armour) {
        Part("plate", u, VisualShape::Box, {2.3f * w, 1.6f * h, 1.7f * w}, {0, 1.2f * h, 0.05f}, Palette::Metal);
        Part("helm", head->transform(), VisualShape::Ball, {1.65f, 1.1f, 1.65f}, {0, 0.35f, 0}, Palette::GreyDeep);
    }
    for (GameObject* go : {torso, arms, head}) f.skin.push_back(go->GetComponent<Visual>());
    return f;
}

// How one template is built: its figure, how it moves, its health bar's layers and its size.
struct EnemyBody {
    ZombieLook look;
    int moveType = 0;
    int hpLayers = 1;
    float scale = kEnemyScale;
};

// One enemy: the root carries the behaviour, trigger volume, body and animation. It is named
// `name`, tagged `tag` and returns to the pool under `poolKey`.
GameObject* BuildEnemy(const std::string& name, const EnemyBody& body, const std::string& tag, const std::string& poolKey,
                       Transform* parent, bool groupMember) {
    GameObject* root = GameObject::Create(name, parent);
    root->tag = tag;
    root->transform()->SetLocalScale(Vector3(body.scale, body.scale, body.scale));
    SphereCollider* volume = root->AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(2.2f * body.look.width);
    volume->SetCenter({0, 2.5f, 0});
    root->AddComponent<Rigidbody>()->drag = kEnemyDrag;
    if (body.moveType == 0) {
        NavMeshAgent* agent = root->AddComponent<NavMeshAgent>();
        agent->angularSpeed = 360.0f;
        agent->acceleration = 0.0f;
    }
    Animator* anim = root->AddComponent<Animator>(ZombieController());
    // A member of a special group wears crimson, is outlined bright instead of in ink and carries
    // a badge over its health bar: told apart from ordinary zombies by shape and brightness as
    // well as by colour.
    ZombieLook look = body.look;
    if (groupMember) look.cloth = Palette::Crimson;
    Figure f = BuildFigure(root->transform(), look);
    if (groupMember) {
        for (Visual* part : f.figure->gameObject()->GetComponentsInChildren<Visual>()) part->outline = Palette::Beacon;
        GameObject* badge = GameObject::Create("groupBadge", root->transform());
        badge->transform()->SetLocalPosition({0, 8.6f, 0});   // over the health bar (EnemyMove::kBloodShowPos)
        Visual* mark = badge->AddComponent<Visual>();
        mark->shape = VisualShape::Billboard;
        mark->sprite = style::GroupBadgeSprite();
        mark->size = {2.6f, 2.6f, 2.6f};
        mark->sortingOrder = 12;
    }

    EnemyMove* move = root->AddComponent<EnemyMove>();
    move->moveType = body.moveType;
    move->enemyAnim = anim;
    move->enemyName = poolKey;
    move->HPNum = body.hpLayers;
    move->skinnedMeshRenderer = f.body;
    move->materials = Engine::Get().Service<ZombieMaterials>().variants;

    ZombiePose* pose = root->AddComponent<ZombiePose>();
    pose->anim = anim;
    pose->figure = f.figure;
    pose->skin = f.skin;
    return root;
}

const ZombieLook kWalker{Palette::Zombie, Palette::ZombieDeep, Palette::ZombieCloth, Palette::Red};
const ZombieLook kCrawler{Color::Hex(0xA6C95A), Palette::ZombieDeep, Palette::Orange, Palette::Gold, 0.95f, 0.85f, 35.0f};
const ZombieLook kBrute{Color::Hex(0x8FA8B8), Color::Hex(0x5C7283), Palette::BlueDeep, Palette::Red, 1.3f, 1.05f, 10.0f};
const ZombieLook kRunner{Color::Hex(0x9BD66B), Palette::ZombieDeep, Palette::RedDeep, Palette::Cyan, 0.85f, 0.9f, 20.0f};
const ZombieLook kBig{Color::Hex(0x7DB85A), Palette::ZombieDeep, Palette::PurpleDeep, Palette::Gold, 1.45f, 1.25f, 8.0f};
const ZombieLook kBigGreen{Color::Hex(0x6FA84C), Palette::ZombieDeep, Palette::GreenDeep, Palette::Red, 1.5f, 1.2f, 12.0f};
const ZombieLook kArmoured{Color::Hex(0x8AB06A), Palette::ZombieDeep, Palette::GreyDeep, Palette::Orange, 1.35f, 1.15f, 5.0f,
                           true};

// Places are listed row by row and centred on the origin: with 3 columns and spacing 2.2 the x
// values are -2.2, 0 and 2.2. A count of zero gives an empty list.
std::vector<Vector3> Block(int columns, int rows, float spacing) {
    std::vector<Vector3> out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out.push_back({(static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) * spacing, 0,
                           (static_cast<float>(r) - static_cast<float>(rows - 1) * 0.5f) * spacing});
    return out;
}

// Spreads the places evenly, starting on the +x axis. For 14 places on radius 15 the step is about
// 25.7 degrees, which puts neighbours roughly 6.7 units apart. With a count of 0 the loop, and so
// the division, is never reached.
std::vector<Vector3> Ring(int count, float radius) {
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * 2.0f * Mathf::PI / static_cast<float>(count);
        out.push_back({std::cos(a) * radius, 0, std::sin(a) * radius});
    }
    return out;
}

// The look of each template path that the kind description names.
struct TemplateLook {
    std::string_view path;
    EnemyBody body;
    std::vector<Vector3> members{};   // where a group's members stand around its root; empty: the enemy is the template
    bool facingCentre = false;      // members turn towards the group's centre
};

const std::vector<TemplateLook>& TemplateLooks() {
    static const std::vector<TemplateLook> looks = {
        {"little/enemy", {kWalker, 0, 1}},
        {"little/enemy_2", {kCrawler, 1, 1}},
        {"little/enemy_3", {kBrute, 2, 1}},
        {"little/enemy101", {kRunner, 1, 1}, Block(3, 3, 2.2f)},
        {"little/enemy102", {kRunner, 1, 1}, Ring(14, 15.0f), true},
        {"little/enemy103", {kBig, 2, 2, 0.65f}},
        {"little/enemy103_2", {kBigGreen, 2, 2, 0.65f}},
        {"little/enemy104", {kArmoured, 2, 3, 0.65f}},
    };
    return looks;
}

const TemplateLook* LookOf(std::string_view path) {
    for (const TemplateLook& l : TemplateLooks())
        if (l.path == path) return &l;
    return nullptr;
}

// A template of `kind` with `look`. Templates come out hidden: the spawner places an enemy before
// it appears. Members of a kind counted as a group are tagged "enemy2" and never reused as
// ordinary enemies (they return under a key of their own).
//   a group whose members stand around its root: a SpecialEnemy root over the members;
//   a group of one: the enemy is the group's root, so it returns to the pool whole;
//   any other kind: the enemy itself.
Prefab KindTemplate(const EnemyKind& kind, const TemplateLook& look) {
    const std::string key(kind.key);
    const std::string tag = kind.count == EnemyCount::AsGroup ? "enemy2" : "enemy";
    const bool group = kind.role == EnemyRole::Group;
    return Prefab{key, [key, tag, group, look](Transform* parent) {
                      GameObject* root = nullptr;
                      if (look.members.empty()) {
                          root = BuildEnemy(key, look.body, tag, key, parent, group);
                          if (group) root->AddComponent<SpecialEnemy>()->enemyMoves.push_back(root->GetComponent<EnemyMove>());
                      } else {
                          root = GameObject::Create(key, parent);
                          SpecialEnemy* members = root->AddComponent<SpecialEnemy>();
                          for (size_t i = 0; i < look.members.size(); ++i) {
                              const Vector3& at = look.members[i];
                              GameObject* m = BuildEnemy("member" + std::to_string(i), look.body, tag, key + "Member", root->transform(), group);
                              m->transform()->SetLocalPosition(at);
                              if (look.facingCentre && at.sqrMagnitude() > 0)
                                  m->transform()->SetLocalRotation(Quaternion::LookRotation(Vector3::zero() - at));
                              members->enemyMoves.push_back(m->GetComponent<EnemyMove>());
                          }
                      }
                      root->SetActive(false);
                      return root;
                  }};
}

}  // namespace

void RegisterEnemies() {
    for (const EnemyKind& kind : EnemyKinds()) {
        // Bosses and the kinds they summon have a behaviour (and looks) of their own.
        if (kind.role == EnemyRole::Boss || kind.role == EnemyRole::Summoned) {
            if (std::optional<Prefab> boss = BossTemplate(kind)) Resources::Register(std::string(kind.path), std::move(*boss));
            else Log::Error("content: enemy kind {} names the template \"{}\", which has no look", kind.id, kind.path);
            continue;
        }
        for (std::string_view path : {kind.path, kind.altPath}) {
            if (path.empty()) continue;
            if (const TemplateLook* look = LookOf(path)) Resources::Register(std::string(path), KindTemplate(kind, *look));
            else Log::Error("content: enemy kind {} names the template \"{}\", which has no look", kind.id, path);
        }
    }
    RegisterBossEffects();
}

}  // namespace rh::content
