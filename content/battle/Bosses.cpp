#include "content/battle/Bosses.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/battle/Parts.h"
#include "content/style/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Visual.h"
#include "game/battle/AllEffect.h"
#include "game/battle/KingEmission.h"
#include "game/battle/SpecialEnemyTwo.h"

namespace rh::content {

using style::Palette;

namespace {

// ---- animation ----

// The bosses' state machine. `skillLength` is the "skill" state's length: the wind-up of
// SpecialEnemyTwo::kSkillWindUp and, after it, the pose the boss holds while its skill goes off.
std::shared_ptr<const AnimatorController> BossController(const std::string& name, float skillLength) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddTrigger("move").AddTrigger("stand").AddTrigger("attack").AddBool("attack2");
    c->AddState("m_weapon_idle_A", SpecialEnemyTwo::kEntryTime, false);
    c->AddState("ZombieA_walk", 1.1f, true);
    c->AddState("ZombieA_hited", 0.3f, false);
    c->AddState("skill", skillLength, false);
    c->AddState("ZombieA_stand", 2.0f, true);
    c->AddState("ZombieA_attack", 0.9f, true);
    c->AddState("ZombieA_attack2", 0.7f, true);
    c->AddTransition("m_weapon_idle_A", "ZombieA_walk").If("move").ExitTime(1.0f);
    c->AddTransition("ZombieA_hited", "ZombieA_walk").ExitTime(1.0f);
    c->AddTransition("skill", "ZombieA_walk").ExitTime(1.0f);
    c->AddTransition(AnimatorController::kAnyState, "ZombieA_attack").If("attack");
    c->AddTransition(AnimatorController::kAnyState, "ZombieA_stand").If("stand");
    c->AddTransition("ZombieA_stand", "ZombieA_walk").If("move");
    c->AddTransition("ZombieA_walk", "ZombieA_attack2").If("attack2");
    c->AddTransition("ZombieA_attack2", "ZombieA_walk").IfNot("attack2");
    return c;
}

// A part that the pose moves, with the local rotation and scale it has at rest.
struct Moving {
    Ref<Transform> part;
    Quaternion rest;
    Vector3 restScale{1, 1, 1};
    float phase = 0.0f;   // legs step in two alternating sets
};

// How the skill's wind-up looks: the spider rears up, the fat zombie swells, the ape beats its
// chest; a ring of the boss's colour grows on the ground under it until the skill goes off.
enum class WindUp { Rear, Swell, Beat };

// The boss's figure follows its animator's state: it comes up out of the ground, its legs or
// arms swing as it walks, it flinches and flashes white when hit, winds up before its skill and
// lunges when it attacks.
class BossPose : public FigurePose {
public:
    std::vector<Ref<Visual>> skin;   // parts that flash when hit
    std::vector<Moving> legs;        // swing with the walk
    std::vector<Moving> arms;        // beat the chest in the ape's wind-up, swing otherwise
    Moving belly;                    // swells in the fat zombie's wind-up
    Ref<Visual> ring;                // the wind-up ring on the ground
    Color ringColor;
    WindUp windUp = WindUp::Rear;
    float skillShare = 1.0f;         // share of the "skill" state that is the wind-up
    Ref<SpecialEnemyTwo> boss;

private:
    Pose PoseAt(const AnimatorStateInfo& s, float t, float wave) override {
        Pose p;
        float flash = 0.0f, swing = 0.0f, beat = 0.0f, swell = 0.0f, ringAt = 0.0f;
        // A boss walking again after a revive may still be in its standing or attacking state.
        const bool walking = boss && boss->beginMove;
        if (s.IsName("m_weapon_idle_A")) {
            p.at.y = -5.0f * (1.0f - t) * (1.0f - t);   // comes up out of the ground
            p.turn = Quaternion::Euler(20.0f * (1.0f - t), 0, 0);
        } else if (s.IsName("ZombieA_hited")) {
            p.turn = Quaternion::Euler(-12.0f * (1.0f - t), 0, 0);
            flash = 1.0f - t;
            swing = 0.3f * wave;
        } else if (s.IsName("skill")) {
            const float w = std::min(t / skillShare, 1.0f);   // 0..1 through the wind-up
            ringAt = w < 1.0f ? w : 1.0f - std::min((t - skillShare) / std::max(1.0f - skillShare, 0.01f), 1.0f);
            const float shake = std::sin(w * 40.0f) * w;
            switch (windUp) {
                case WindUp::Rear: p.turn = Quaternion::Euler(-30.0f * w, 0, 4.0f * shake); break;
                case WindUp::Swell:
                    swell = w;
                    p.turn = Quaternion::Euler(0, 0, 3.0f * shake);
                    break;
                case WindUp::Beat:
                    beat = std::sin(w * 6.0f * Mathf::PI);
                    p.turn = Quaternion::Euler(-10.0f * w, 0, 0);
                    break;
            }
            flash = 0.35f * w * (0.5f + 0.5f * std::sin(w * 30.0f));
        } else if (s.IsName("ZombieA_walk") || walking) {
            p.at.y = 0.12f * std::fabs(wave);
            p.turn = Quaternion::Euler(4.0f, 0, 3.0f * wave);
            swing = wave;
        } else if (s.IsName("ZombieA_attack") || s.IsName("ZombieA_attack2")) {
            p.turn = Quaternion::Euler(18.0f + 14.0f * wave, 0, 0);
            p.at.z = 0.5f * std::fabs(wave);
            swing = 0.6f * wave;
        }
        for (const Ref<Visual>& v : skin)
            if (v) v->flash = flash;
        for (const Moving& leg : legs)
            if (leg.part) leg.part->SetLocalRotation(leg.rest * Quaternion::Euler(-14.0f * swing * (leg.phase > 0 ? 1.0f : -1.0f), 0, 0));
        for (size_t i = 0; i < arms.size(); ++i)
            if (arms[i].part) {
                const float side = i % 2 ? -1.0f : 1.0f;
                const float pitch = beat != 0.0f ? -70.0f + 35.0f * beat * side : 18.0f * swing * side;
                arms[i].part->SetLocalRotation(arms[i].rest * Quaternion::Euler(pitch, 0, 0));
            }
        if (belly.part) belly.part->SetLocalScale(belly.restScale * (1.0f + 0.25f * swell));
        if (ring) {
            ring->color = ringColor.WithAlpha(0.85f * ringAt);
            ring->size = Vector3(3.0f + 8.0f * ringAt, 0, 3.0f + 8.0f * ringAt);
        }
        return p;
    }
};

// ---- figures, in the boss's own units ----

struct Figure {
    Transform* figure = nullptr;   // what the pose moves
    BossPose* pose = nullptr;
};

// A shape of the figure that flashes when hit.
GameObject* Skin(BossPose* pose, const std::string& name, Transform* parent, VisualShape shape, Vector3 size, Vector3 at, Color color) {
    GameObject* go = Part(name, parent, shape, size, at, color);
    pose->skin.push_back(go->GetComponent<Visual>());
    return go;
}

// A child turned by `rest`, kept as a part the pose moves.
Moving Joint(const std::string& name, Transform* parent, Vector3 at, Quaternion rest, float phase = 0.0f) {
    GameObject* j = GameObject::Create(name, parent);
    j->transform()->SetLocalPosition(at);
    j->transform()->SetLocalRotation(rest);
    return {j->transform(), rest, Vector3::one(), phase};
}

// Eight legs in two alternating sets, each an upper segment rising from the body and a lower one
// reaching down to the ground.
void SpiderLegs(BossPose* pose, Transform* body, Color leg, Color joint) {
    const float yaws[4] = {35.0f, 70.0f, 110.0f, 145.0f};
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 4; ++i) {
            const std::string n = "leg" + std::to_string(side < 0 ? i : 4 + i);
            Moving m = Joint(n, body, {0.9f * static_cast<float>(side), 2.0f, 0.9f - 0.55f * static_cast<float>(i)},
                             Quaternion::Euler(0, yaws[i] * static_cast<float>(side), 0), (i + (side > 0)) % 2 ? 1.0f : -1.0f);
            GameObject* upper = Part("upper", m.part, VisualShape::Box, {0.38f, 0.38f, 2.5f}, {0, 0.6f, 1.1f}, leg);
            upper->transform()->SetLocalRotation(Quaternion::Euler(-28.6f, 0, 0));
            Part("knee", m.part, VisualShape::Ball, {0.55f, 0.55f, 0.55f}, {0, 1.2f, 2.2f}, joint);
            GameObject* lower = Part("lower", m.part, VisualShape::Box, {0.32f, 0.32f, 3.5f}, {0, -0.4f, 2.9f}, leg);
            lower->transform()->SetLocalRotation(Quaternion::Euler(66.4f, 0, 0));
            pose->legs.push_back(m);
        }
}

Figure BuildSpider(Transform* root, BossPose* pose, bool little) {
    Figure f{GameObject::Create("figure", root)->transform(), pose};
    Transform* p = f.figure;
    const Color body = little ? Palette::Purple : Palette::Boss;
    Skin(pose, "abdomen", p, VisualShape::Ball, {3.6f, 3.0f, 4.2f}, {0, 2.4f, -1.7f}, body);
    Part("markA", p, VisualShape::Ball, {0.9f, 0.5f, 0.9f}, {0, 3.85f, -1.3f}, Palette::Red);
    Part("markB", p, VisualShape::Ball, {0.6f, 0.4f, 0.6f}, {0, 3.7f, -2.3f}, Palette::Red);
    GameObject* head = Skin(pose, "head", p, VisualShape::Ball, {2.4f, 2.0f, 2.4f}, {0, 2.0f, 0.8f}, Palette::PurpleDeep);
    Transform* h = head->transform();
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? 1.0f : -1.0f) * (i < 2 ? 0.35f : 0.75f);
        Part("eye" + std::to_string(i), h, VisualShape::Ball, {0.4f, 0.4f, 0.4f}, {x, i < 2 ? 0.45f : 0.25f, 1.0f}, Palette::Red);
    }
    Part("fangL", h, VisualShape::Box, {0.25f, 0.7f, 0.25f}, {-0.35f, -0.75f, 1.05f}, Palette::Paper);
    Part("fangR", h, VisualShape::Box, {0.25f, 0.7f, 0.25f}, {0.35f, -0.75f, 1.05f}, Palette::Paper);
    SpiderLegs(pose, p, Color::Hex(0x3A2450), Palette::PurpleDeep);
    pose->windUp = WindUp::Rear;
    return f;
}

Figure BuildFat(Transform* root, BossPose* pose) {
    Figure f{GameObject::Create("figure", root)->transform(), pose};
    Transform* p = f.figure;
    const Color skin = Color::Hex(0xB5C46A), deep = Color::Hex(0x7C8A3C);
    Part("legL", p, VisualShape::Capsule, {1.0f, 1.8f, 1.0f}, {-0.8f, 0.9f, 0}, Palette::ZombieCloth);
    Part("legR", p, VisualShape::Capsule, {1.0f, 1.8f, 1.0f}, {0.8f, 0.9f, 0}, Palette::ZombieCloth);
    Skin(pose, "torso", p, VisualShape::Capsule, {2.9f, 2.8f, 2.4f}, {0, 3.6f, -0.3f}, skin);
    Moving belly = Joint("bellyJoint", p, {0, 2.7f, 0.4f}, Quaternion::identity());
    Skin(pose, "belly", belly.part, VisualShape::Ball, {3.8f, 3.4f, 3.4f}, {}, skin);
    for (int i = 0; i < 3; ++i)
        Part("boil" + std::to_string(i), belly.part, VisualShape::Ball, {0.55f, 0.55f, 0.55f},
             {-0.9f + 0.9f * static_cast<float>(i), 0.6f - 0.5f * static_cast<float>(i % 2), 1.55f}, Palette::Green);
    Part("stitch", belly.part, VisualShape::Box, {0.12f, 1.6f, 0.12f}, {0.2f, -0.3f, 1.7f}, deep);
    pose->belly = belly;
    pose->arms.push_back(Joint("armL", p, {-1.9f, 4.2f, 0.3f}, Quaternion::Euler(20, 0, 12)));
    pose->arms.push_back(Joint("armR", p, {1.9f, 4.2f, 0.3f}, Quaternion::Euler(20, 0, -12)));
    for (Moving& arm : pose->arms) Skin(pose, "arm", arm.part, VisualShape::Capsule, {0.85f, 2.6f, 0.85f}, {0, -1.2f, 0}, skin);
    GameObject* head = Skin(pose, "head", p, VisualShape::Ball, {1.4f, 1.3f, 1.4f}, {0, 5.3f, 0.3f}, skin);
    Part("eyeL", head->transform(), VisualShape::Ball, {0.3f, 0.3f, 0.3f}, {-0.3f, 0.1f, 0.6f}, Palette::Red);
    Part("eyeR", head->transform(), VisualShape::Ball, {0.3f, 0.3f, 0.3f}, {0.3f, 0.1f, 0.6f}, Palette::Red);
    Part("jaw", head->transform(), VisualShape::Box, {0.8f, 0.28f, 0.4f}, {0, -0.4f, 0.55f}, deep);
    pose->windUp = WindUp::Swell;
    return f;
}

// The ape carries the missile pod whose flare is KingEmission's effect (`flare` is set to it).
Figure BuildApe(Transform* root, BossPose* pose, ParticleSystem*& flare) {
    Figure f{GameObject::Create("figure", root)->transform(), pose};
    Transform* p = f.figure;
    const Color fur = Color::Hex(0x6B5347), dark = Color::Hex(0x3F2E27), face = Color::Hex(0xB08A6E);
    Part("legL", p, VisualShape::Box, {1.0f, 1.7f, 1.0f}, {-0.85f, 0.85f, -0.2f}, dark);
    Part("legR", p, VisualShape::Box, {1.0f, 1.7f, 1.0f}, {0.85f, 0.85f, -0.2f}, dark);
    Skin(pose, "torso", p, VisualShape::Capsule, {3.5f, 3.4f, 2.8f}, {0, 3.1f, 0}, fur);
    Part("chest", p, VisualShape::Ball, {2.3f, 2.0f, 1.2f}, {0, 3.4f, 1.05f}, face);
    GameObject* head = Skin(pose, "head", p, VisualShape::Ball, {1.6f, 1.5f, 1.6f}, {0, 5.1f, 0.5f}, fur);
    Part("face", head->transform(), VisualShape::Ball, {1.1f, 0.9f, 0.6f}, {0, -0.1f, 0.6f}, face);
    Part("eyeL", head->transform(), VisualShape::Ball, {0.25f, 0.25f, 0.25f}, {-0.28f, 0.2f, 0.85f}, Palette::Gold);
    Part("eyeR", head->transform(), VisualShape::Ball, {0.25f, 0.25f, 0.25f}, {0.28f, 0.2f, 0.85f}, Palette::Gold);
    pose->arms.push_back(Joint("armL", p, {-2.1f, 4.3f, 0.4f}, Quaternion::Euler(10, 0, 8)));
    pose->arms.push_back(Joint("armR", p, {2.1f, 4.3f, 0.4f}, Quaternion::Euler(10, 0, -8)));
    for (Moving& arm : pose->arms) {
        Skin(pose, "arm", arm.part, VisualShape::Capsule, {1.0f, 3.6f, 1.0f}, {0, -1.8f, 0}, fur);
        Part("fist", arm.part, VisualShape::Ball, {1.2f, 1.1f, 1.2f}, {0, -3.7f, 0.2f}, dark);
    }
    // The missile pod on its back, two tubes pointing up.
    GameObject* pod = Part("pod", p, VisualShape::Box, {2.0f, 1.3f, 1.1f}, {0, 4.4f, -1.6f}, Palette::Metal);
    Part("tubeL", pod->transform(), VisualShape::Capsule, {0.5f, 1.2f, 0.5f}, {-0.5f, 0.8f, 0}, Palette::GreyDeep);
    Part("tubeR", pod->transform(), VisualShape::Capsule, {0.5f, 1.2f, 0.5f}, {0.5f, 0.8f, 0}, Palette::GreyDeep);
    Part("tip", pod->transform(), VisualShape::Ball, {0.45f, 0.45f, 0.45f}, {0.5f, 1.5f, 0}, Palette::Red);
    GameObject* launch = GameObject::Create("flare", pod->transform());
    launch->transform()->SetLocalPosition({0, 1.6f, 0});
    flare = Sparks(launch, Palette::Flame, 30, 0.9f, 6.0f, 0.7f);
    flare->playOnAwake = false;
    Sparks(GameObject::Create("smoke", launch->transform()), Palette::GreyDeep.WithAlpha(0.7f), 16, 1.4f, 3.0f, 1.2f)->playOnAwake = false;
    pose->windUp = WindUp::Beat;
    return f;
}

// ---- templates ----

struct BossBody {
    enum class Look { Spider, Fat, Ape, LittleSpider } look;
    float scale;         // root scale: bosses stand about 5 units tall, little spiders about 1.6
    float radius;        // trigger volume in the boss's own units
    float release;       // s of the "skill" state after the wind-up (its row's hold comes on top)
    Color ring;          // the wind-up ring
};

// The look of each template path of a boss or summoned row.
struct BossLook {
    std::string_view path;
    BossBody body;
};
const BossLook kBossLooks[] = {
    {"little/enemy1001", {BossBody::Look::Spider, 0.9f, 2.6f, 0.3f, Palette::Purple}},
    {"little/enemy1002", {BossBody::Look::Fat, 0.85f, 2.5f, 0.4f, Palette::Green}},
    {"little/enemy1003", {BossBody::Look::Ape, 0.9f, 2.5f, 0.0f, Palette::Orange}},
    {"little/littleSpider", {BossBody::Look::LittleSpider, 0.45f, 2.6f, 0.0f, Palette::Purple}},
};

GameObject* BuildBoss(const std::string& key, const BossBody& body, float skillLength, Transform* parent) {
    GameObject* root = GameObject::Create(key, parent);
    root->tag = "enemy";
    root->transform()->SetLocalScale(Vector3(body.scale, body.scale, body.scale));
    SphereCollider* volume = root->AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(body.radius);
    volume->SetCenter({0, 2.2f, 0});
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    rb->drag = kEnemyDrag;
    Animator* anim = root->AddComponent<Animator>(BossController(key, skillLength));

    // Ground markings of a higher sorting order than the field's, so that it never covers them.
    GameObject* shadow = Part("shadow", root->transform(), VisualShape::Disc, {5.5f, 0, 5.5f}, {0, 0.05f, 0}, Color(0, 0, 0, 0.35f));
    shadow->GetComponent<Visual>()->outline = Color::clear();
    shadow->GetComponent<Visual>()->sortingOrder = 1;
    GameObject* ring = Part("windUp", root->transform(), VisualShape::Ring, {3, 0, 3}, {0, 0.07f, 0}, body.ring.WithAlpha(0.0f),
                            Color::clear());
    ring->GetComponent<Visual>()->thickness = 0.6f;
    ring->GetComponent<Visual>()->sortingOrder = 2;

    BossPose* pose = root->AddComponent<BossPose>();
    ParticleSystem* flare = nullptr;
    Figure f;
    switch (body.look) {
        case BossBody::Look::Spider: f = BuildSpider(root->transform(), pose, false); break;
        case BossBody::Look::LittleSpider: f = BuildSpider(root->transform(), pose, true); break;
        case BossBody::Look::Fat: f = BuildFat(root->transform(), pose); break;
        case BossBody::Look::Ape: f = BuildApe(root->transform(), pose, flare); break;
    }
    pose->anim = anim;
    pose->figure = f.figure;
    pose->ring = ring->GetComponent<Visual>();
    pose->ringColor = body.ring;
    pose->skillShare = SpecialEnemyTwo::kSkillWindUp / skillLength;

    SpecialEnemyTwo* boss = root->AddComponent<SpecialEnemyTwo>();
    boss->enemyAnim = anim;
    pose->boss = boss;
    if (flare) root->AddComponent<KingEmission>()->Effect = flare;
    root->SetActive(false);   // the spawner places it before it appears
    return root;
}

// ---- effects ----

// A burst that plays when shown and returns itself: `count` particles of `color`, a disc of
// `stain` on the ground, and smoke when `smoke` has alpha.
Prefab Blast(const std::string& name, Color color, int count, float size, float speed, Color stain, float stainSize,
             Color smoke = Color::clear(), float needTime = 2.0f) {
    return Prefab{name, [=](Transform* parent) {
                      GameObject* root = GameObject::Create(name, parent);
                      ParticleSystem* fx = Sparks(root, color, count, size, speed, 0.9f);
                      fx->duration = needTime;
                      if (smoke.a > 0.0f) Sparks(GameObject::Create("smoke", root->transform()), smoke, count / 2, size * 1.6f, speed * 0.5f, 1.4f);
                      Visual* disc = root->AddComponent<Visual>();
                      disc->shape = VisualShape::Disc;
                      disc->size = Vector3(stainSize, 0, stainSize);
                      disc->offset = Vector3(0, 0.05f, 0);
                      disc->color = stain;
                      ReturnsItself(root, fx, needTime);
                      return root;
                  }};
}

// The ape's fists on the ground: a shock ring and dust.
Prefab GroundSlam() {
    return Prefab{"boss_attack_King Kong_zadi", [](Transform* parent) {
                      GameObject* root = GameObject::Create("boss_attack_King Kong_zadi", parent);
                      ParticleSystem* dust = Sparks(root, Palette::Dirt, 36, 1.1f, 8.0f, 0.8f);
                      Visual* shock = root->AddComponent<Visual>();
                      shock->shape = VisualShape::Ring;
                      shock->size = Vector3(7, 0, 7);
                      shock->thickness = 0.5f;
                      shock->offset = Vector3(0, 0.55f, 0);
                      shock->color = Palette::Paper.WithAlpha(0.8f);
                      ReturnsItself(root, dust, 1.5f);
                      return root;
                  }};
}

}  // namespace

std::optional<Prefab> BossTemplate(const EnemyKind& kind) {
    for (const BossLook& look : kBossLooks) {
        if (look.path != kind.path) continue;
        const std::string key(kind.key);
        const BossBody body = look.body;
        // The "skill" state: the wind-up, the release, and the row's hold after the skill.
        const float skillLength = SpecialEnemyTwo::kSkillWindUp + body.release + kind.skillHold;
        return Prefab{key, [key, body, skillLength](Transform* parent) { return BuildBoss(key, body, skillLength, parent); }};
    }
    return std::nullopt;
}

void RegisterBossEffects() {
    const Color goo = Color::Hex(0x7A3FB0);
    Resources::Register("little/boss_蜘蛛死亡", Blast("boss_蜘蛛死亡", Palette::Purple, 60, 1.1f, 9.0f, goo.WithAlpha(0.7f), 7.0f));
    Resources::Register("little/boss_爆炸_胖子", Blast("boss_爆炸_胖子", Palette::Green, 70, 1.4f, 11.0f, Palette::GreenDeep.WithAlpha(0.7f), 8.0f,
                                                   Palette::Blood.WithAlpha(0.6f)));
    Resources::Register("little/King Kong/boss_death_King Kong",
                        Blast("boss_death_King Kong", Palette::Orange, 70, 1.3f, 10.0f, Color(0.2f, 0.12f, 0.08f, 0.7f), 8.0f,
                              Palette::GreyDeep.WithAlpha(0.7f)));
    Resources::Register("little/小蜘蛛死亡", Blast("小蜘蛛死亡", Palette::Purple, 16, 0.45f, 5.0f, goo.WithAlpha(0.6f), 1.8f, Color::clear(), 1.0f));
    Resources::Register("little/King Kong/boss_attack_King Kong_zadi", GroundSlam());
}

}  // namespace rh::content
