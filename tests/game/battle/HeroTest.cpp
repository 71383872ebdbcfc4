// The hero on a bare engine: the fire joystick's hold-to-fire rules, the target sphere, turning,
// the attack animation under overheat, the gun model mount and the hero's messages.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/Player.h"
#include "game/battle/YaoGanControl.h"
#include "tests/game/battle/HeroFixture.h"

namespace rh::test {
namespace {

// The tests assemble a hero and a joystick by hand, post messages or call methods directly, step
// frames and then read the hero's fields, the shared Sys state and the recorded messages. The
// joystick is the gate for targeting: a press posts the fire message, the hero's sphere then finds
// an enemy, and Sys::isEnemy carries the result to the guns. A posted message takes effect in a
// later step, so a step follows each post before its result is read. Prefabs are registered in the
// fixture's constructor, before any hero is made.
std::shared_ptr<const AnimatorController> HeroAnimation() {
    auto c = std::make_shared<AnimatorController>("hero");
    c->AddBool("attack").AddBool("dead");
    c->AddState("idle", 1.0f, true).AddState("attack", 0.3f, true).AddState("die", 1.0f, false).AddState("win", 1.0f, true);
    return c;
}

class HeroTest : public HeroTestBase {
protected:
    HeroTest() {
        Resources::Register("HeroModel/heroCollider", Prefab{"heroCollider", [](Transform* p) {
            GameObject* go = GameObject::Create("heroCollider", p);
            go->tag = "Player";
            return go;
        }});
        // The lambda captures id by value because it runs long after the loop has ended. The
        // number in the path is the weapon ID, so chooseWeaponID 2 leads to Gun2.
        for (int id = 1; id <= 3; ++id)
            Resources::Register("GunModel/Gun" + std::to_string(id), Prefab{"Gun" + std::to_string(id), [id](Transform* p) {
                return GameObject::Create("Gun" + std::to_string(id), p);
            }});
        stick = GameObject::Create("YaoGan")->AddComponent<YaoGanControl>();
    }

    // A hero as the templates make it: animator, target sphere, shadow, own gun and gun mount.
    Player* MakeHero() {
        GameObject* root = GameObject::Create("hero1");
        Animator* anim = root->AddComponent<Animator>(HeroAnimation());
        root->AddComponent<SphereCollider>()->SetIsTrigger(true);
        GameObject::Create("shadows", root->transform());
        GameObject* origin = GameObject::Create("originGun", root->transform());
        GameObject* mount = GameObject::Create("gunFather", root->transform());
        // Player is added before its fields are wired. The caller gets it back with no frame run
        // in between, so the animator, own gun and mount are in place by the first Step.
        Player* p = root->AddComponent<Player>();
        p->playAnim = anim;
        p->originGun = origin;
        p->gunFather = mount->transform();
        return p;
    }
    // The tag decides whether the hero sees this as a target: "enemy" or, for a boss, "enemy2".
    // The trigger sphere of 0.5 gives the hero's growing sphere something to touch.
    static GameObject* MakeEnemy(Vector3 at, const char* tag = "enemy") {
        GameObject* e = GameObject::Create("enemy");
        e->tag = tag;
        e->transform()->SetPosition(at);
        SphereCollider* c = e->AddComponent<SphereCollider>();
        c->SetIsTrigger(true);
        c->SetRadius(0.5f);
        return e;
    }
    static float Radius(Player* p) { return p->sphereCollider->radius(); }
    // A finger on the joystick, past its first 5.5 s.
    void Hold() {
        // Moving the clock one second past the lock makes the click count without running 5.5 s of
        // frames. The tests step at least once before calling this, so that the components have
        // started.
        stick->canClickTime = YaoGanControl::kLockedTime + 1.0f;
        stick->OnClick();
    }

    YaoGanControl* stick = nullptr;
};

// Presses count only after 5.5 s; firing stops 0.15 s after the finger leaves unless it comes back.
TEST_F(HeroTest, JoystickHoldToFire) {
    struct Action { float at; char what; };   // 'd' finger down, 'u' finger up
    // The time in until runs from the first frame after the joystick was made anew; fire and stop
    // are message counts over the whole run, and heldAtEnd is the value isturn must have
    // afterwards.
    struct Case {
        const char* name;
        std::vector<Action> actions;
        float until;
        int fire, stop;
        bool heldAtEnd;
    };
    // In the last case the finger is up from 6.0 to 6.1, shorter than the 0.15 s grace: the second
    // press posts fire again, giving 2, while no stop is posted.
    const Case cases[] = {
        {"a press in the first 5.5 s is ignored", {{5.0f, 'd'}}, 5.3f, 0, 0, false},
        {"a press after 5.5 s fires", {{5.7f, 'd'}}, 6.5f, 1, 0, true},
        {"released: stops 0.15 s later", {{5.7f, 'd'}, {6.0f, 'u'}}, 6.3f, 1, 1, false},
        {"released 0.13 s ago: still firing", {{5.7f, 'd'}, {6.0f, 'u'}}, 6.13f, 1, 0, true},
        {"pressed again within 0.15 s: never stops", {{5.7f, 'd'}, {6.0f, 'u'}, {6.1f, 'd'}}, 7.0f, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old joystick must be gone before the next is made, because Instance() is expected to
        // return the new one. A fresh object also restarts the 5.5 s lock.
        Destroy(stick->gameObject());
        Step(1);
        stick = GameObject::Create("YaoGan")->AddComponent<YaoGanControl>();   // counts its own age
        Step(1);
        heard.clear();
        size_t next = 0;
        for (float t = 0; t < c.until; t += kFrame) {
            // A loop rather than a single check, so that actions falling due within one frame are
            // all applied, in order. The actions of a case must be sorted by time.
            while (next < c.actions.size() && c.actions[next].at <= t) {
                if (c.actions[next].what == 'd') stick->OnClick();
                else stick->OnDragEnd();
                ++next;
            }
            Step(1);
        }
        Step(1);   // the last posts reach the listener
        EXPECT_EQ(Heard(msg::kFire), c.fire);
        EXPECT_EQ(Heard(msg::kStopFire), c.stop);
        EXPECT_EQ(stick->isturn, c.heldAtEnd);
        EXPECT_EQ(YaoGanControl::Instance(), stick);
    }
}

TEST_F(HeroTest, JoystickReleasesItsVisualOnRequest) {
    Step(1);
    Hold();
    EXPECT_TRUE(stick->isClick);
    Post(msg::kReleaseFireStick);
    Step(2);
    EXPECT_FALSE(stick->isClick);
    // The message clears isClick at once, but isturn lasts through the 0.15 s grace, so 0.2 s is
    // enough to see it end.
    Run(0.2f);
    EXPECT_FALSE(stick->isturn) << "with the finger released the grace runs out";
}

// Without a target the sphere grows by 60 per second to the gun's reach (20) and no further.
TEST_F(HeroTest, TargetSphereGrowsToTheGunsReach) {
    Player* hero = MakeHero();
    Step(1);
    EXPECT_FLOAT_EQ(Radius(hero), 3.0f + 60.0f * kFrame) << "starts at 3";
    Run(0.1f);
    // The first step has already added one frame of growth, hence the extra term: at 60 frames a
    // second, 3 + 6 + 1 = 10.
    EXPECT_NEAR(Radius(hero), 3.0f + 60.0f * 0.1f + 60.0f * kFrame, 1e-3);
    Run(1.0f);
    EXPECT_GE(Radius(hero), 20.0f);
    EXPECT_LT(Radius(hero), 21.0f) << "the last step may pass 20, then it stops";
}

TEST_F(HeroTest, ChoosesTheNearestEnemyInReach) {
    struct Case { const char* name; std::vector<Vector3> enemies; int chosen; };   // -1: none
    // The chosen value is an index into the case's own enemies. In the first case the enemies
    // stand 12 and 8 units away, and the growing sphere meets the one at 8 first, so index 1 is
    // expected.
    const Case cases[] = {
        {"the nearer of two", {{0, 0, 12}, {8, 0, 0}}, 1},
        {"behind the hero", {{0, 0, -6}}, 0},
        {"beyond 20 units: never", {{0, 0, 21}}, -1},
        {"a boss counts (enemy2)", {{5, 0, 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tag comes from the case's name: a name containing "boss" gives its enemies the tag
        // "enemy2". Renaming a case can therefore change what it tests.
        const bool boss = std::string(c.name).find("boss") != std::string::npos;
        Player* hero = MakeHero();
        std::vector<GameObject*> enemies;
        for (const Vector3& at : c.enemies) enemies.push_back(MakeEnemy(at, boss ? "enemy2" : "enemy"));
        Step(1);
        Hold();
        // Growing from 3 to 20 at 60 per second takes about 0.3 s, so after 2 s a missing target
        // is not merely a late one.
        Run(2.0f);
        if (c.chosen < 0) {
            EXPECT_FALSE(hero->enemyTarget);
            EXPECT_FALSE(sys().isEnemy) << "the hero stands idle";
        } else {
            ASSERT_TRUE(hero->enemyTarget);
            EXPECT_EQ(hero->enemyTarget->gameObject(), enemies[static_cast<size_t>(c.chosen)]);
            EXPECT_TRUE(hero->canAttack);
            EXPECT_TRUE(sys().isEnemy);
            EXPECT_FLOAT_EQ(hero->sphereCollider->radius(), 3.0f) << "the sphere shrinks once it has a target";
        }
        // Half a second outlasts the 0.15 s grace, so the next case does not begin with the
        // joystick still counted as held.
        stick->OnDragEnd();
        Destroy(hero->gameObject());
        for (GameObject* e : enemies) Destroy(e);
        Run(0.5f);
    }
}

TEST_F(HeroTest, WithoutAJoystickHeldNoTargetIsTaken) {
    Player* hero = MakeHero();
    MakeEnemy({0, 0, 5});
    // One second lets the sphere grow far past the enemy at 5 units, so distance is not what keeps
    // the target empty.
    Run(1.0f);
    EXPECT_FALSE(hero->enemyTarget);
}

TEST_F(HeroTest, ATargetThatLeavesIsDropped) {
    Player* hero = MakeHero();
    GameObject* enemy = MakeEnemy({0, 0, 5});
    Step(1);
    Hold();
    Run(0.2f);
    ASSERT_TRUE(hero->enemyTarget);
    // The object is hidden, not destroyed, so pointers to it stay valid. The hero has to notice
    // that it is inactive; a null check would not drop it.
    enemy->SetActive(false);   // it died and went back to the pool
    Step(1);
    EXPECT_FALSE(hero->enemyTarget);
    EXPECT_FALSE(hero->canAttack);
    EXPECT_FALSE(sys().isEnemy);
}

TEST_F(HeroTest, PressingWithNoEnemyAttacksForOneFrameAtMost) {
    Player* hero = MakeHero();
    Step(1);
    Hold();
    Step(2);   // "开枪" arrives and the hero attacks; the next targeting step finds nobody
    EXPECT_EQ(Heard(msg::kFire), 1);
    EXPECT_FALSE(hero->canAttack);
    EXPECT_FALSE(sys().isEnemy);
    Run(1.0f);
    EXPECT_GE(hero->sphereCollider->radius(), 20.0f) << "the sphere keeps growing while the joystick is held";
}

// The hero turns at once about the vertical axis; height is ignored; straight behind is +180.
TEST_F(HeroTest, TurnsTowardsAPoint) {
    struct Case { Vector3 target; float angle; float distance; };
    // For {3, 4, 4} the angle uses x and z alone, atan2(3, 4) = 36.87 degrees, while the distance
    // includes the height: sqrt(9 + 16 + 16). The last point is the hero's own place, which has no
    // direction; it must give 0 and not keep the 36.87 of the case before.
    const Case cases[] = {
        {{0, 0, 5}, 0.0f, 5.0f},
        {{5, 0, 0}, 90.0f, 5.0f},
        {{-5, 0, 0}, -90.0f, 5.0f},
        {{0, 0, -5}, 180.0f, 5.0f},
        {{3, 4, 4}, 36.869896f, std::sqrt(41.0f)},
        {{0, 0, 0}, 0.0f, 0.0f},
    };
    Player* hero = MakeHero();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target);
        hero->Round(c.target);
        EXPECT_NEAR(hero->angle, c.angle, 1e-3);
        EXPECT_EQ(hero->transform()->rotation(), Quaternion::AngleAxis(c.angle, Vector3::up()));
        EXPECT_NEAR(sys().enemyDistance, c.distance, 1e-4);
    }
}

// Above 90 the attack animation runs at a third of its speed; at exactly 90 at full speed.
TEST_F(HeroTest, OverheatSlowsTheAttackAnimation) {
    Player* hero = MakeHero();
    Step(1);
    const float full = 180.0f / 300.0f;   // fixture hero 0: coolDown 300 ms
    EXPECT_FLOAT_EQ(hero->attackSpeed, full);
    struct Case { float gauge; float speed; };
    // The two middle gauges sit on either side of the limit. Full speed is 180 / 300 = 0.6, so the
    // slowed value is 0.2.
    for (const Case& c : {Case{0, full}, Case{90.0f, full}, Case{90.01f, full / 3}, Case{100, full / 3}}) {
        sys().redGunNum = c.gauge;
        Step(1);
        EXPECT_FLOAT_EQ(hero->playAnim->speed, c.speed) << "gauge " << c.gauge;
    }
}

TEST_F(HeroTest, MountsTheChosenWeaponsGunModel) {
    Player* hero = MakeHero();
    Step(1);
    EXPECT_TRUE(hero->originGun->activeSelf()) << "no weapon: the hero's own gun";
    EXPECT_FALSE(hero->gunFather->gameObject()->activeSelf());
    EXPECT_FALSE(hero->newGun) << "and no pool object";

    date().chooseWeaponID = 2;
    Post(msg::kGunModelChange);
    Step(1);
    ASSERT_TRUE(hero->newGun);
    EXPECT_EQ(StripClone(hero->newGun->name), "Gun2");
    EXPECT_EQ(hero->newGun->transform()->parent(), hero->gunFather.get());
    EXPECT_FALSE(hero->originGun->activeSelf());

    date().chooseWeaponID = 3;
    // Called directly, the change is complete on return; the message above needs a step first.
    hero->ChangeGun();
    EXPECT_EQ(StripClone(hero->newGun->name), "Gun3");
    EXPECT_EQ(Queued("Gun2"), 1u) << "the old model went back to the pool";
}

TEST_F(HeroTest, TakesItsBodyFromThePool) {
    Player* hero = MakeHero();
    Step(1);
    // Instances taken from a prefab carry the "(Clone)" suffix, so the plain prefab name would not
    // find the body.
    Transform* body = hero->transform()->Find("heroCollider(Clone)");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->gameObject()->activeSelf());
    EXPECT_EQ(body->localPosition(), Vector3::zero());
    EXPECT_FALSE(hero->transform()->Find("shadows")->gameObject()->activeSelf()) << "no shadow before the landing";
    Post(msg::kOpenShadow);
    Step(1);
    EXPECT_TRUE(hero->transform()->Find("shadows")->gameObject()->activeSelf());
}

TEST_F(HeroTest, EndOfBattleAndRevive) {
    Player* hero = MakeHero();
    GameObject* enemy = MakeEnemy({0, 0, 5});
    (void)enemy;
    Step(1);
    Hold();
    Run(0.2f);
    ASSERT_TRUE(hero->canAttack);

    Post(msg::kGameFailed);
    Step(1);
    EXPECT_FALSE(hero->canAttack);
    EXPECT_TRUE(hero->playAnim->GetBool("dead"));

    // The same message plays either ending; endState chooses it, 1 for "die" and 2 for "win", and
    // must be set before the message is delivered.
    sys().endState = 1;
    Post(msg::kHeroGameOverAnim);
    Step(1);
    EXPECT_TRUE(hero->playAnim->GetCurrentAnimatorStateInfo(0).IsName("die"));
    sys().endState = 2;
    Post(msg::kHeroGameOverAnim);
    Step(1);
    EXPECT_TRUE(hero->playAnim->GetCurrentAnimatorStateInfo(0).IsName("win"));

    heard.clear();
    Post(msg::kHeroRevive);
    // Two steps: one delivers the revive to the hero, and the next carries the message he posts in
    // reply to the listener.
    Step(2);
    EXPECT_FALSE(hero->playAnim->GetBool("dead"));
    EXPECT_EQ(Heard(msg::kReleaseFireStick), 1) << "the joystick is told to let go";
}

// Once an enemy has reached him the hero is down: with the joystick still held he takes no new
// target and the guns (which fire on Sys::isEnemy) fall silent until he is revived.
TEST_F(HeroTest, ADownedHeroStopsShootingUntilRevived) {
    Player* hero = MakeHero();
    MakeEnemy({0, 0, 5});
    Step(1);
    Hold();
    Run(0.3f);
    ASSERT_TRUE(sys().isEnemy);

    Post(msg::kGameFailed);
    sys().fightIsRun = false;
    // The joystick stays held and the enemy stays 5 units away, so the failed battle is all that
    // can silence him here.
    Run(1.0f);
    EXPECT_FALSE(sys().isEnemy);
    EXPECT_FALSE(hero->canAttack);
    EXPECT_FALSE(hero->enemyTarget);

    Post(msg::kHeroRevive);
    sys().fightIsRun = true;
    Run(0.5f);
    EXPECT_FALSE(stick->isturn) << "the revive lets go of the joystick";
    // A new press is needed because the revive ended the old hold; the enemy has not moved, so it
    // can be taken again.
    Hold();
    Run(0.5f);
    EXPECT_TRUE(sys().isEnemy) << "pressed again, the revived hero takes his target again";
}

}  // namespace
}  // namespace rh::test
