// The core's templates with the game components they carry: the floating notice and the shared
// parents.
#include <gtest/gtest.h>

#include "content/core/CoreContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Manager.h"
#include "game/core/Sys.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

class CoreTemplates : public CoreTest {
protected:
    // Runs before each test's body, so the game data is loaded and the core templates are
    // registered by the time a test asks for one.
    CoreTemplates() {
        GameDate::Instance().LoadInfor();
        content::RegisterCore();
    }
    Sys& sys = Sys::Instance();
};

TEST_F(CoreTemplates, TheNoticeShowsItsTextAndReturnsToThePoolAfterTwoSeconds) {
    Transform* ui = GameObject::CreateUI("ui")->transform();
    // The text is set before Get, because the notice must already show it when Get returns, before
    // any step.
    sys.showInforStr = "Saved!";
    GameObject* notice = sys.Get("inforShow", "UI/inforShow", ui);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponentInChildren<Text>()->text, "Saved!");
    Step();
    EXPECT_TRUE(notice->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("move"));
    // With the step above this makes 111 steps, and the notice is still up; 15 more make 126, and
    // it is gone. At 60 steps a second that brackets two seconds, from 1.85 to 2.1.
    Step(110);
    EXPECT_TRUE(notice->activeSelf());
    Step(15);
    EXPECT_FALSE(notice->activeSelf());
    // Stops the test here if the pool is empty, since front() below needs an element.
    ASSERT_EQ(sys.recyclePool["inforShow"].size(), 1u);
    EXPECT_EQ(sys.recyclePool["inforShow"].front().get(), notice);
}

TEST_F(CoreTemplates, TheSharedParentsArePlacedOnceUnderThePersistentRoot) {
    GameObject::Create("sceneManager")->AddComponent<Manager>();
    Step();   // Manager starts: the framework root exists and gets the shared parents
    GameObject* all = GameObject::Find("Allparent");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->transform()->parent(), Manager::parent()->transform());
    ASSERT_TRUE(GameParentManager::enemyParent);
    EXPECT_EQ(GameParentManager::enemyParent->gameObject()->name, "EnemyParent");
    EXPECT_EQ(GameParentManager::effectParent->gameObject()->name, "EffectParent");
    EXPECT_EQ(GameParentManager::bulletParent->gameObject()->name, "BulletParent");
    // A repeated Init must leave the existing parents in place; a second Allparent would raise the
    // count below to 3.
    GameParentManager::Init(Manager::parent()->transform());
    EXPECT_EQ(Manager::parent()->transform()->childCount(), 2);   // the bus and one Allparent

    GameObject::Create("enemy", GameParentManager::enemyParent);
    GameObject::Create("enemy", GameParentManager::enemyParent);
    GameObject::Create("effect", GameParentManager::effectParent);
    // Clears the enemies but spares the effects: of the three objects just made, only the one
    // under effectParent remains. The counts are taken after a step, so the removal has had a
    // frame to take effect.
    GameParentManager::DestroyChildren();
    Step();
    EXPECT_EQ(GameParentManager::enemyParent->childCount(), 0);
    EXPECT_EQ(GameParentManager::effectParent->childCount(), 1);
}

}  // namespace
}  // namespace rh::test
