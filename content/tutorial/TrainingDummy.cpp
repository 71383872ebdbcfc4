// The tutorial's training dummy "little/enemy_bazi": a straw sack with a painted target on a
// wooden post. It behaves as an ordinary enemy (EnemyMove: hit points, hit effects and numbers,
// death, orb, back to the pool), stands on its post (speed 0, not pushed) and has the zombie's
// animation states, which its pose reads: it springs up out of the ground, sways a little and
// wobbles when hit.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/battle/Bosses.h"
#include "content/battle/Enemies.h"
#include "content/battle/Parts.h"
#include "content/style/Palette.h"
#include "content/tutorial/TutorialParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Visual.h"
#include "game/battle/EnemyMove.h"

namespace rh::content {

using style::Palette;

namespace {

constexpr Color kStraw = Color::Hex(0xE2BE6A);
constexpr Color kStrawDeep = Color::Hex(0xB98F3E);
constexpr Color kWood = Color::Hex(0x8A5A2E);

// The states EnemyMove plays; the dummy never attacks, so those states only exist.
std::shared_ptr<const AnimatorController> DummyController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("dummy");
        c->AddTrigger("move").AddTrigger("attack").AddBool("attack2");
        c->AddState("m_weapon_idle_A", 0.75f, false);   // springing up: the 0.75 s it cannot be hit
        c->AddState("ZombieA_walk", 2.0f, true);         // standing, swaying
        c->AddState("ZombieA_hited", 0.45f, false);
        c->AddState("ZombieA_attack", 1.0f, true);
        c->AddTransition("m_weapon_idle_A", "ZombieA_walk").If("move").ExitTime(1.0f);
        c->AddTransition("ZombieA_hited", "ZombieA_walk").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

class DummyPose : public FigurePose {
public:
    std::vector<Ref<Visual>> skin;   // parts that flash when hit

private:
    Pose PoseAt(const AnimatorStateInfo& s, float t, float wave) override {
        Pose p;
        float flash = 0.0f;
        if (s.IsName("m_weapon_idle_A")) {
            // Up out of the ground with a little overshoot.
            const float rise = t < 0.8f ? t / 0.8f : 1.0f + 0.08f * std::sin((t - 0.8f) / 0.2f * 3.1416f);
            p.at.y = -6.5f * (1.0f - rise);
        } else if (s.IsName("ZombieA_hited")) {
            // Knocked back on its post, swinging out.
            p.turn = Quaternion::Euler(-22.0f * (1.0f - t) * std::cos(t * 9.0f), 0, 0);
            flash = 1.0f - t;
        } else {
            p.turn = Quaternion::Euler(0, 0, 2.5f * wave);
        }
        for (const Ref<Visual>& v : skin)
            if (v) v->flash = flash;
        return p;
    }
};

GameObject* BuildDummy(Transform* parent) {
    GameObject* root = GameObject::Create("enemy_bazi", parent);
    root->tag = "enemy";
    root->transform()->SetLocalScale(Vector3(kEnemyScale, kEnemyScale, kEnemyScale));
    SphereCollider* volume = root->AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(2.2f);
    volume->SetCenter({0, 2.8f, 0});
    root->AddComponent<Rigidbody>()->drag = kEnemyDrag;
    Animator* anim = root->AddComponent<Animator>(DummyController());

    GameObject* shadow = Part("shadow", root->transform(), VisualShape::Disc, {3.0f, 0, 3.0f}, {0, 0.05f, 0}, Color(0, 0, 0, 0.35f));
    shadow->GetComponent<Visual>()->outline = Color::clear();
    Part("base", root->transform(), VisualShape::Disc, {2.2f, 0, 2.2f}, {0, 0.08f, 0}, kWood);
    // The figure: post, sack, cross-bar arms, head, the target on its chest.
    GameObject* figure = GameObject::Create("figure", root->transform());
    Transform* f = figure->transform();
    Part("post", f, VisualShape::Box, {0.45f, 3.2f, 0.45f}, {0, 1.6f, 0}, kWood);
    GameObject* sack = Part("sack", f, VisualShape::Capsule, {2.2f, 3.0f, 1.7f}, {0, 3.6f, 0}, kStraw);
    GameObject* arms = Part("arms", f, VisualShape::Box, {3.6f, 0.35f, 0.35f}, {0, 4.2f, 0}, kWood);
    GameObject* head = Part("head", f, VisualShape::Ball, {1.5f, 1.5f, 1.5f}, {0, 5.7f, 0}, kStraw);
    Part("rope", f, VisualShape::Box, {2.25f, 0.25f, 1.75f}, {0, 2.6f, 0}, kStrawDeep);
    GameObject* target = Part("target", f, VisualShape::Ball, {1.3f, 1.3f, 0.2f}, {0, 3.7f, 0.85f}, Palette::White, Palette::Red);
    Part("bull", target->transform(), VisualShape::Ball, {0.6f, 0.6f, 0.12f}, {0, 0, 0.1f}, Palette::Red, Palette::RedDeep);
    for (GameObject* go : {sack, head}) go->GetComponent<Visual>()->castShadow = true;

    EnemyMove* move = root->AddComponent<EnemyMove>();
    move->moveType = 2;           // steers itself: no navigation agent
    move->enemyAnim = anim;
    move->enemyName = "enemy_bazi";
    move->HPNum = 1;
    move->enemySpeed = 0.0f;      // staked to the ground
    move->beColl = false;

    DummyPose* pose = root->AddComponent<DummyPose>();
    pose->anim = anim;
    pose->figure = f;
    for (GameObject* go : {sack, arms, head, target}) pose->skin.push_back(go->GetComponent<Visual>());
    root->SetActive(false);
    return root;
}

}  // namespace

Prefab TrainingDummyTemplate() { return Prefab{"enemy_bazi", BuildDummy}; }

}  // namespace rh::content
