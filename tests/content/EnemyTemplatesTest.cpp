// The enemy templates the content builds from the kind description: one per path of each row,
// holding the members the row says, tagged as the row counts them; bosses and the kinds they
// summon with a boss's behaviour and animation states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/battle/Enemies.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "game/battle/EnemyMove.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/SpecialEnemy.h"
#include "game/battle/SpecialEnemyTwo.h"
#include "game/core/EnemyKinds.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

class EnemyTemplates : public CoreTest {};

TEST_F(EnemyTemplates, EachKindsTemplatesHoldWhatItsRowSays) {
    content::RegisterEnemies();
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);   // templates are looked at without running their behaviour
    for (const EnemyKind& kind : EnemyKinds())
        for (std::string_view path : {kind.path, kind.altPath}) {
            if (path.empty()) continue;
            SCOPED_TRACE(std::string(path));
            const Prefab* prefab = Resources::Load(path);
            ASSERT_NE(prefab, nullptr);
            GameObject* copy = Instantiate(*prefab, holder->transform());
            const std::string key(kind.key);
            EXPECT_EQ(copy->name, key + "(Clone)");
            // Every enemy's push fades: its body has a drag.
            for (Rigidbody* body : copy->GetComponentsInChildren<Rigidbody>(true)) EXPECT_GT(body->drag, 0.0f);

            if (kind.role == EnemyRole::Boss || kind.role == EnemyRole::Summoned) {
                // Bosses and what they summon walk as bosses: tagged to be shot at, a body to push.
                SpecialEnemyTwo* boss = copy->GetComponent<SpecialEnemyTwo>();
                ASSERT_NE(boss, nullptr);
                EXPECT_EQ(copy->GetComponentInChildren<EnemyMove>(true), nullptr);
                EXPECT_EQ(copy->tag, "enemy");
                EXPECT_NE(copy->GetComponent<Rigidbody>(), nullptr);
                ASSERT_NE(boss->enemyAnim.get(), nullptr);
                for (const char* state : {"m_weapon_idle_A", "ZombieA_walk", "ZombieA_hited", "skill"})
                    EXPECT_TRUE(boss->enemyAnim->HasState(0, state)) << state;
                continue;
            }
            SpecialEnemy* group = copy->GetComponent<SpecialEnemy>();
            EXPECT_EQ(group != nullptr, kind.role == EnemyRole::Group);
            std::vector<EnemyMove*> members;
            if (group) {
                for (const Ref<EnemyMove>& m : group->enemyMoves) members.push_back(m.get());
            } else {
                members.push_back(copy->GetComponent<EnemyMove>());
            }
            EXPECT_EQ(static_cast<int>(members.size()), kind.members);
            for (EnemyMove* m : members) {
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(m->gameObject()->tag, kind.count == EnemyCount::AsGroup ? "enemy2" : "enemy");
                // Members standing around a group's root return under a key of their own, so
                // that they are never reused as something else.
                EXPECT_EQ(m->enemyName, m->gameObject() == copy ? key : key + "Member");
            }
        }
}

}  // namespace
}  // namespace rh::test
