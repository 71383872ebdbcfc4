// Ordinary enemies and group members: appearing, damage read from the bullet group's name, the
// damage numbers, the push, death with its effect and drop, counting, lightning, the robot's
// blast, the revive, reaching the hero; and the health bar.
#include <cmath>
#include <string>
#include <vector>

#include "content/battle/Bullets.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleFx.h"
#include "game/battle/BloodShow.h"
#include "game/battle/DamageShow.h"
#include "game/battle/SpecialEnemyTwo.h"
#include "tests/game/battle/FlowFixture.h"

namespace rh::test {
namespace {

// Puts pooled enemies into a bare battle and reads the outcome from hit points, active effects,
// recorded messages and the sound history. The usual path is Walker, which sets enemyHp, activates
// an enemy and runs past its entry, then Hit or a posted message, a few steps, and the checks. Sys
// is shared by the enemies and the checks, so scene name, hit points and bullet damage must be set
// before the action that reads them. Loops that reuse one battle clear away their enemies, since
// ActiveUnder counts whatever is still active. The health bar test stands apart and builds an
// Engine per case.
class EnemyTest : public FlowTestBase {};

TEST_F(EnemyTest, AppearsThenWalksAfterThreeQuartersOfASecond) {
    sys().enemyHp = 77;
    GameObject* go = sys().Get("enemy", "little/enemy", Enemies());
    go->transform()->SetPosition({0, 0, 14});
    go->SetActive(true);
    EnemyMove* e = go->GetComponent<EnemyMove>();
    EXPECT_EQ(e->HP, 77);
    EXPECT_FALSE(e->beginMove);
    Run(0.1f);
    EXPECT_EQ(ActiveUnder(Effects(), "僵尸爬出土"), 1);   // the born effect 0.05 s in
    Run(0.6f);
    EXPECT_FALSE(e->beginMove);
    Run(0.1f);
    EXPECT_TRUE(e->beginMove);
    const float before = go->transform()->position().z;
    Run(1.0f);
    EXPECT_LT(go->transform()->position().z, before);   // towards the hero at the origin
    EXPECT_EQ(Played(Sound::EnemyAppearGrowl) + Played(Sound::EnemyAppearGroan) + Played(Sound::EnemyAppearGurgle), 1);
}

TEST_F(EnemyTest, BulletDamageNumbersAndEffects) {
    struct Case {
        const char* name;
        const char* tag;
        int damage;
        const char* number;   // the damage number's template
        const char* effect;
        Sound sound;
    };
    sys().bulletDamage = 10;
    const Case cases[] = {
        {"15 is an ordinary hit", "bulletSon", 15, "damageShow", "enemyHurtEffect", Sound::EnemyHit},
        {"16 is a critical one (above 1.5 x 10)", "bulletSon", 16, "damageHighShow", "enemyHurtEffect", Sound::EnemyHit},
        {"lightning bullet", "lightbullet", 12, "damageShow", "雷击受击", Sound::EnemyHitByLightning},
        {"flame bullet", "firebullet", 12, "damageShow", "喷火受击", Sound::EnemyHitByFlame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyMove* e = Walker({0, 0, 15}, 1000);
        const int sounds = Played(c.sound);
        Hit(e, c.damage, c.tag);
        EXPECT_EQ(e->HP, 1000 - c.damage);
        EXPECT_EQ(ActiveUnder(Effects(), c.number), 1);
        EXPECT_EQ(ActiveUnder(Effects(), c.effect), 1);
        EXPECT_EQ(Played(c.sound), sounds + 1);
        for (Transform* t : Effects()->children())
            if (t->gameObject()->activeSelf() && t->gameObject()->name == std::string(c.number) + "(Clone)") {
                EXPECT_EQ(t->GetComponent<DamageShow>()->text->text, std::to_string(c.damage));
            }
        Run(1.6f);   // numbers go back to the pool after 1.5 s
        EXPECT_EQ(ActiveUnder(Effects(), c.number), 0);
        Destroy(e->gameObject());
        Step();
    }
}

// One enemy hit again and again: its numbers, ordinary and critical ones, never cover one
// another while they rise, and the first stands right over the enemy.
TEST_F(EnemyTest, NumbersOfHitsInARowStandApartAllTheWayUp) {
    sys().bulletDamage = 10;
    EnemyMove* e = Walker({0, 0, 15}, 100000);
    e->enemySpeed = 0.0f;
    auto live = [&] {
        std::vector<const DamageShow*> out;
        for (Transform* t : Effects()->children())
            if (const DamageShow* d = t->gameObject()->GetComponent<DamageShow>(); d && t->gameObject()->activeInHierarchy()) out.push_back(d);
        return out;
    };
    auto apart = [&](const std::string& when) {
        const std::vector<const DamageShow*> shown = live();
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b) {
                const DamageShow::Place p = shown[a]->Seen(), q = shown[b]->Seen();
                const bool cover = std::fabs(p.x - q.x) < (p.width + q.width) * 0.5f && std::fabs(p.y - q.y) < (p.height + q.height) * 0.5f;
                EXPECT_FALSE(cover) << when << ": \"" << shown[a]->text->text << "\" and \"" << shown[b]->text->text << "\"";
            }
    };
    const int damages[] = {10, 12, 150, 9, 33, 16, 1000, 10, 27, 10};   // 16 and 1000 are critical
    for (size_t i = 0; i < std::size(damages); ++i) {
        Hit(e, damages[i]);
        if (i == 0) {
            ASSERT_EQ(live().size(), 1u);
            EXPECT_FLOAT_EQ(live()[0]->text->offset.x, 0.0f) << "the first number stands over the enemy";
        }
        apart("after hit " + std::to_string(i + 1));
        Run(0.07f);   // a hit every 0.12 s, as a held gun lands them
    }
    EXPECT_EQ(live().size(), std::size(damages));
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        apart("frame " + std::to_string(frame) + " after the last hit");
    }
}

TEST_F(EnemyTest, PushIsHardestNextToTheHero) {
    for (float distance : {3.0f, 8.0f, 12.0f}) {
        SCOPED_TRACE(distance);
        EnemyMove* e = Walker({0, 0, distance}, 1000, "little/enemy_3");
        e->enemySpeed = 0.0f;   // stands still, so only the push moves it
        e->GetComponent<Rigidbody>()->drag = 0.0f;   // the force alone (the drag's fading is its own test)
        // Force 5 x clamp(10 - distance to the hero, 0, 10), applied over one 0.02 s step.
        const float d = e->transform()->position().magnitude();
        const float expected = 5.0f * Mathf::Clamp(10.0f - d, 0.0f, 10.0f) * 0.02f;
        GameObject* b = Bullet(10, e->transform()->position() + Vector3(0, 1, 0), Vector3::forward());
        Step(4);   // the hit in one fixed step, the force in the next
        EXPECT_NEAR(e->GetComponent<Rigidbody>()->velocity.z, expected, 1e-4f);
        if (distance == 3.0f) {
            EXPECT_NEAR(expected, 0.7f, 0.02f);   // 35 next to the hero
        }
        Destroy(b);
        Destroy(e->gameObject());
        Step();
    }
}

// The gun's stream (a group of three bullets every 0.2 s from the hero) on one enemy that does
// not die: each hit restarts the push's one second, so without a drag on the body the push never
// ends and drives it far out. With the drag it is held back, never past the spawn ring.
TEST_F(EnemyTest, SteadyFireNeverPushesAnEnemyBeyondTheSpawnRing) {
    content::RegisterBullets();
    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {{"walker (navigation agent)", "little/enemy"}, {"brute (steers itself)", "little/enemy_3"},
                          {"spider boss", "little/enemy1001"}};
    constexpr float kSpawnRing = 18.0f;   // the spawner's farthest ring point (13 + 5)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sys().enemyHp = 1'000'000;
        GameObject* go = sys().Get(battle::KeyOf(c.path), c.path, Enemies());
        go->transform()->SetPosition({0, 0, 8});
        go->SetActive(true);
        if (SpecialEnemyTwo* boss = go->GetComponent<SpecialEnemyTwo>()) boss->EnemyInforGive(1001, 1'000'000);
        float farthest = 0.0f;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            if (frame % 12 == 0) {
                const Vector3 to = go->transform()->position();
                battle::ShowPooled("bulletFather3", "little/bulletFather3", GameParentManager::bulletParent.get(), Vector3(0, 1.2f, 0),
                                   Quaternion::LookRotation(Vector3(to.x, 0, to.z)))
                    ->name = "10";
            }
            Step();
            const Vector3 p = go->transform()->position();
            farthest = std::max(farthest, Vector3(p.x, 0, p.z).magnitude());
        }
        EXPECT_LT(farthest, kSpawnRing);
        Destroy(go);
        Step();
    }
}

TEST_F(EnemyTest, DeathCountsReportsAndReturnsToThePool) {
    struct Case {
        const char* name;
        const char* tag;       // the enemy's tag before it dies
        const char* killer;    // bullet tag, or "bomb" for "enemyAllDead"
        int report;            // "enemyDead" m_int
        int counted;           // raise of Sys::deadEnemyNum
        const char* effect;
    };
    const Case cases[] = {
        {"ordinary, by a bullet", "enemy", "bulletSon", 1, 1, "enemyDeadEffect"},
        {"ordinary, by a flame", "enemy", "firebullet", 1, 1, "喷火枪死亡"},
        {"ordinary, by the bomb", "enemy", "bomb", 1, 1, "enemyDeadEffect"},
        {"group member", "enemy2", "bulletSon", 2, 0, "enemyDeadEffect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyMove* e = Walker({0, 0, 15}, 30);
        // Retagging an ordinary enemy after its entry stands in for a group member, so no group
        // has to be built.
        e->gameObject()->tag = c.tag;
        // Both tallies would otherwise carry over from the previous case and spoil the exact
        // counts below.
        sys().deadEnemyNum = 0;
        ints.clear();
        if (std::string(c.killer) == "bomb") {
            Post(msg::kEnemyAllDead);
            Step(2);
        } else {
            Hit(e, 50, c.killer);
        }
        // Death deactivates the enemy and queues it for reuse instead of destroying it, which is
        // why e can still be read here.
        EXPECT_FALSE(e->gameObject()->activeSelf());
        EXPECT_EQ(e->gameObject()->tag, "enemy");   // every enemy is "enemy" again after dying
        EXPECT_EQ(sys().deadEnemyNum, c.counted);
        EXPECT_EQ(HeardWith(msg::kEnemyDead, c.report), 1);
        EXPECT_EQ(ActiveUnder(Effects(), c.effect), 1);
        EXPECT_EQ(ActiveUnder(Effects(), "energy"), 1);   // the energy orb
        // Walker cuts the seven characters of "little/" off the path, so "little/enemy" is pooled
        // under the key "enemy".
        EXPECT_GE(Queued("enemy"), 1u);
        Run(1.5f);
        GameParentManager::DestroyChildren();
        sys().PoolClear();
        // The loop walks a copy of the child list, so destroying the objects cannot disturb the
        // iteration.
        for (Transform* t : std::vector<Transform*>(Effects()->children())) Destroy(t->gameObject());
        Step();
    }
}

// The tutorial's battle lessons count every enemy one by one: group members take the ordinary
// tag when they appear. A stage fought before the tutorial keeps them a group, so it can be won.
TEST_F(EnemyTest, GroupMembersCountOneByOneOnlyInTheTutorialLessons) {
    struct Case {
        const char* scene;
        float lesson;
        const char* tag;   // a member's tag once shown
    };
    // Lesson 6 shows that not every lesson changes the tag, and cityBattle with lesson 1 shows
    // that the lesson number alone does not either.
    const Case cases[] = {
        {"teacher", 1, "enemy"}, {"teacher", 3, "enemy"}, {"teacher", 6, "enemy2"},
        {"cityBattle", 1, "enemy2"}, {"cityBattle", 0, "enemy2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.lesson));
        sys().sceneName = c.scene;
        date().newHandTeacherNum = c.lesson;
        GameObject* group = sys().Get("enemy101", "little/enemy101", Enemies());
        group->SetActive(true);
        Step();
        ASSERT_GT(group->transform()->childCount(), 0);
        EXPECT_EQ(group->transform()->GetChild(0)->gameObject()->tag, c.tag);
        Destroy(group);
        Step();
    }
}

TEST_F(EnemyTest, NoHitsWhileAppearing) {
    sys().enemyHp = 100;
    GameObject* go = sys().Get("enemy", "little/enemy", Enemies());
    go->transform()->SetPosition({0, 0, 15});
    go->SetActive(true);
    EnemyMove* e = go->GetComponent<EnemyMove>();
    // Hit takes three frames, 0.05 s, so it ends well inside the 0.75 s entry. Walker would be no
    // use here, since it waits the entry out.
    Hit(e, 40);
    EXPECT_EQ(e->HP, 100);
}

TEST_F(EnemyTest, TheMenuFightDropsABoxAndShowsNoNumber) {
    Resources::Register("little/boxCoinFly", Prefab{"boxCoinFly", [](Transform* p) { return GameObject::Create("boxCoinFly", p); }});
    sys().sceneName = "beingUI";
    EnemyMove* e = Walker({0, 0, 15}, 100);
    Hit(e, 40);
    EXPECT_EQ(ActiveUnder(Effects(), "damageShow"), 0);
    // The first hit left 60, so 70 kills; the checks then tell the box from the usual energy orb.
    Hit(e, 70);
    EXPECT_EQ(ActiveUnder(Effects(), "boxCoinFly"), 1);
    EXPECT_EQ(ActiveUnder(Effects(), "energy"), 0);
}

TEST_F(EnemyTest, LightningLinksWithinTenUnits) {
    struct Case {
        float distance;
        bool linked;
    };
    sys().bulletDamage = 25;
    for (const Case& c : {Case{9.9f, true}, Case{10.0f, false}}) {
        SCOPED_TRACE(c.distance);
        EnemyMove* e = Walker({0, 0, 15}, 100);
        auto m = std::make_shared<s_message>(msg::kLighting);
        // The source is placed relative to where the enemy stands now, as it has walked a little
        // since it was shown. The limit is exclusive: 9.9 links and costs bulletDamage, 100 - 25 =
        // 75, while 10.0 does nothing.
        m->m_pos = e->transform()->position() - Vector3(0, 0, c.distance);
        cmessage_center::Post(m);
        Run(0.3f);
        EXPECT_EQ(e->HP, c.linked ? 75 : 100);
        EXPECT_EQ(ActiveUnder(Effects(), "雷电枪链接雷电"), c.linked ? 1 : 0);
        Destroy(e->gameObject());
        // The next case expects no link effect, so this one gets time to disappear.
        Run(0.5f);
    }
}

TEST_F(EnemyTest, RobotBlastHurtsWithinItsRadiusAndSendsEnemiesHome) {
    EnemyMove* near = Walker({0, 0, 12}, 100);
    EnemyMove* far = Walker({0, 0, -14}, 100);
    near->enemySpeed = 0;   // attacking a robot
    near->targetPos = Vector3(0, 0, 13);
    auto m = std::make_shared<s_message>(msg::kRobotExplode);
    // The message carries the centre in m_pos, the radius in m_float and the damage in m_int. One
    // enemy is about 1 unit from the centre and loses 30, the other about 27 units and loses
    // nothing.
    m->m_pos = Vector3(0, 0, 13);
    m->m_float = 3.0f;
    m->m_int = 30;
    cmessage_center::Post(m);
    Step(2);
    EXPECT_EQ(near->HP, 70);
    EXPECT_EQ(far->HP, 100);
    EXPECT_EQ(near->enemySpeed, EnemyMove::kBaseSpeed);
    EXPECT_EQ(near->targetPos, Vector3::zero());
}

TEST_F(EnemyTest, DefeatStopsEveryoneAndARevivePutsThemBackAndWalks) {
    EnemyMove* close = Walker({0, 0, 1.5f}, 100, "little/enemy_3");
    EnemyMove* away = Walker({0, 0, 12}, 100);
    Post(msg::kGameFailed);
    Step(2);
    EXPECT_FALSE(close->beginMove);
    EXPECT_FALSE(away->beginMove);
    Post(msg::kHeroRevive);
    Step(2);
    // The one that stood at the hero is put back 4 units; the other stays where it was.
    EXPECT_NEAR(Vector3(close->transform()->position().x, 0, close->transform()->position().z).magnitude(), 4.0f, 1e-3f);
    // The tolerance covers the short walk before the defeat.
    EXPECT_NEAR(away->transform()->position().z, 12.0f, 0.2f);
    // With the two steps above this is about 0.43 s after the revive, and the next run makes it
    // 0.58 s, which brackets a wait of half a second.
    Run(0.4f);
    EXPECT_FALSE(away->beginMove);
    Run(0.15f);
    EXPECT_TRUE(away->beginMove);
    EXPECT_TRUE(close->beginMove);
}

TEST_F(EnemyTest, ReachingTheHeroEndsTheBattle) {
    GameObject* hero = GameObject::Create("heroCollider");
    hero->tag = "Player";
    hero->AddComponent<SphereCollider>()->SetRadius(1.0f);
    EnemyMove* e = Walker({0, 0, 5}, 100);
    Run(6.0f);
    // One report is expected for the whole 6 s, however long the enemy stays in contact.
    EXPECT_EQ(Heard(msg::kGameFailed), 1);
    EXPECT_FALSE(e->beginMove);
    EXPECT_TRUE(e->enemyAnim->GetCurrentAnimatorStateInfo(0).IsName("ZombieA_attack"));
}

TEST(BloodShow, LayersEmptyFromTheTop) {
    struct Case {
        int layers;
        int maxHp, hp;
        float fill[3];
    };
    // Each layer holds maxHp / layers, and layer 0 is the last to empty. With 250 of 300 in three
    // layers of 100, layers 0 and 1 stay full and layer 2 keeps 50 / 100 = 0.5.
    const Case cases[] = {
        {1, 100, 50, {0.5f, 0, 0}},
        {3, 300, 300, {1, 1, 1}},
        {3, 300, 250, {1, 1, 0.5f}},
        {3, 300, 150, {1, 0.5f, 0}},
        {3, 300, 50, {0.5f, 0, 0}},
        {3, 300, -1, {0, 1, 1}},   // below zero only empties layer 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.layers << " layers, " << c.hp << " of " << c.maxHp);
        Engine engine;
        GameObject* go = GameObject::Create("bloodShow");
        BloodShow* bar = go->AddComponent<BloodShow>();
        for (int i = 0; i < 3; ++i) bar->Slider.push_back(GameObject::Create("layer", go->transform())->AddComponent<Visual>());
        bar->ShowBloodNum(c.layers);
        // The bar gets the maximum only through this first call, so it must come after the layer
        // count and before the current value.
        bar->ShowBlood(c.maxHp);
        bar->ShowBlood(c.hp);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(bar->fillAmount(i), c.fill[i], 1e-5f) << "layer " << i;
        // All three layer objects exist in every case; the layer count decides how many of them
        // are shown.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->Slider[static_cast<size_t>(i)]->gameObject()->activeSelf(), i < c.layers);
    }
}

}  // namespace
}  // namespace rh::test
