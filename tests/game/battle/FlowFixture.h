#pragma once
// A bare battle for the flow's components (BattleTestBase) with the tutorial finished and the
// enemies' and effects' templates.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "content/battle/Effects.h"
#include "content/battle/Enemies.h"
#include "content/skills/SkillContent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/EnemyMove.h"
#include "tests/game/battle/BattleFixture.h"

namespace rh::test {

class FlowTestBase : public BattleTestBase {
protected:
    FlowTestBase() {
        GameDate& game = GameDate::Instance();
        game.date.newHandTeacherNum = 0;
        game.SaveInfor();
        content::RegisterEnemies();
        content::RegisterBattleEffects();
        content::RegisterSkills();   // the energy orb enemies drop
    }

    // Active objects named `name` (as the pool makes them: name + "(Clone)") under a parent.
    static int ActiveUnder(Transform* parent, std::string_view name) {
        int n = 0;
        for (Transform* c : parent->children())
            if (c->gameObject()->activeInHierarchy() && c->gameObject()->name == std::string(name) + "(Clone)") ++n;
        return n;
    }
    static Transform* Enemies() { return GameParentManager::enemyParent.get(); }
    static Transform* Effects() { return GameParentManager::effectParent.get(); }

    // An ordinary enemy from its template at `at`, shown with `hp` hit points, past its entry.
    EnemyMove* Walker(Vector3 at, int hp, const char* path = "little/enemy") {
        sys().enemyHp = hp;
        GameObject* go = sys().Get(std::string(path).substr(7), path, Enemies());
        go->transform()->SetPosition(at);
        go->SetActive(true);
        Run(0.8f);
        return go->GetComponent<EnemyMove>();
    }

    // A bullet group named by its damage, with one bullet collider tagged `tag`, at `at` flying
    // along `forward`. Touching an enemy, it reports the hit in the next physics step.
    static GameObject* Bullet(int damage, Vector3 at, Vector3 forward = Vector3::forward(), const char* tag = "bulletSon") {
        GameObject* group = GameObject::Create(std::to_string(damage));
        GameObject* son = GameObject::Create("son", group->transform());
        son->tag = tag;
        son->transform()->SetPosition(at);
        son->transform()->SetRotation(Quaternion::LookRotation(forward));
        SphereCollider* c = son->AddComponent<SphereCollider>();
        c->SetIsTrigger(true);
        c->SetRadius(0.2f);
        return group;
    }
    // Shoots an enemy once: a bullet appears on it for one fixed step and is removed.
    void Hit(EnemyMove* e, int damage, const char* tag = "bulletSon", Vector3 forward = Vector3::forward()) {
        GameObject* b = Bullet(damage, e->transform()->position() + Vector3(0, 1, 0), forward, tag);
        Step(2);
        Destroy(b);
        Step();
    }
};

}  // namespace rh::test
