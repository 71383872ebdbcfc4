// Bosses and little spiders: appearing and walking, the table row (speed, skill, thresholds),
// bullet hits with the special damage, the skill sequence and the three skills, lightning, the
// robot's taunt and blast, reaching the hero, the end of the fight and the revive, and dying
// exactly once.
#include <cmath>
#include <functional>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleFx.h"
#include "game/battle/BloodShow.h"
#include "game/battle/DamageShow.h"
#include "game/battle/KingEmission.h"
#include "game/battle/SpecialEnemyTwo.h"
#include "game/battle/WaveMath.h"
#include "game/core/EnemyKinds.h"
#include "tests/game/battle/FlowFixture.h"

namespace rh::test {
namespace {

// Cases that share a test also share one engine, message log and sound history. Loops therefore
// destroy their boss, step, and clear or subtract whatever they count before the next case.
class BossTest : public FlowTestBase {
protected:
    // A boss of kind `id` shown at `at` and given `hp`, as the spawner does.
    SpecialEnemyTwo* Boss(int32_t id, int32_t hp, Vector3 at = {0, 0, 9}) {
        // The id must be a known kind, since the result is used at once.
        const EnemyKind* kind = FindEnemyKind(id);
        GameObject* go = sys().Get(kind->key, kind->path, Enemies());
        go->transform()->SetPosition(at);
        go->SetActive(true);
        SpecialEnemyTwo* b = go->GetComponent<SpecialEnemyTwo>();
        // Speed, skill and thresholds are taken from the row inside this call, so tests may read
        // them without running a frame.
        b->EnemyInforGive(id, hp);
        return b;
    }
    // The same, past its 1.5 s entry and held in place (speed 0) so that hits land where expected.
    SpecialEnemyTwo* Standing(int32_t id, int32_t hp, Vector3 at = {0, 0, 9}) {
        SpecialEnemyTwo* b = Boss(id, hp, at);
        // The boss walks for about a tenth of a second before it is held, so tests read its
        // position back instead of relying on `at`.
        Run(1.6f);
        // Only the speed is zeroed. beginMove stays true, which lets the skill tests still see the
        // boss being stopped and released.
        b->enemySpeed = 0.0f;
        return b;
    }
    // One bullet of a group named `damage` on the boss for a step, then gone.
    void Shoot(SpecialEnemyTwo* b, int damage, const char* tag = "bulletSon", Vector3 forward = Vector3::back()) {
        GameObject* bullet = Bullet(damage, b->transform()->position() + Vector3(0, 1, 0), forward, tag);
        // Two frames last 0.033 s, enough to hold a 0.02 s physics step. With the frame after the
        // bullet is removed, a shot takes 0.05 s, which the timings below include.
        Step(2);
        Destroy(bullet);
        Step();
    }
    static void SetTable(std::vector<Enemy> rows) { GameDate::Instance().enemys.enemyArray = std::move(rows); }
    void PostLighting(Vector3 at) {
        auto m = std::make_shared<s_message>(msg::kLighting);
        m->m_pos = at;
        cmessage_center::Post(m);
    }
    int Spiders() const { return ActiveUnder(Enemies(), "littleSpider"); }
};

TEST_F(BossTest, StandsForItsEntryThenWalksAtItsRowsSpeed) {
    SpecialEnemyTwo* b = Boss(1002, 1000, {0, 0, 12});   // the fat zombie's row: speed 1
    EXPECT_EQ(b->enemySpeed, 1.0f);
    EXPECT_EQ(b->skillId, 2);
    Run(0.15f);
    // The sum leaves open which of the three sounds is played, but allows only one.
    EXPECT_EQ(Played(Sound::EnemyAppearGrowl) + Played(Sound::EnemyAppearGroan) + Played(Sound::EnemyAppearGurgle), 1);
    ASSERT_NE(b->bloodShow.get(), nullptr);
    EXPECT_EQ(b->bloodShow->bloodNum, 3);   // the three-layer bar, filled 0.1 s after it was given its health
    EXPECT_EQ(b->bloodShow->maxHp, 1000);
    EXPECT_EQ(b->bloodShowObj->transform()->localPosition(), Vector3(0, 7, 0));
    // This reaches 1.45 s, just short of the 1.5 s entry; the next 0.1 s passes it.
    Run(1.3f);
    EXPECT_FALSE(b->beginMove);
    EXPECT_NEAR(b->transform()->position().z, 12.0f, 1e-4f);
    Run(0.1f);
    EXPECT_TRUE(b->beginMove);
    sys().speedRate = 0.5f;   // the ice field slows its walk and its animation
    Run(2.0f);
    // Speed 1 x 0.5 for 2 s is one unit, from 12 to 11. The tolerance takes up the few frames
    // walked before the rate changed.
    EXPECT_NEAR(b->transform()->position().z, 11.0f, 0.05f);
    EXPECT_EQ(b->enemyAnim->speed, 0.5f);
}

TEST_F(BossTest, TheRowGivesSpeedSkillAndThresholds) {
    struct Case {
        const char* name;
        std::vector<Enemy> rows;
        int32_t hp;
        float speed;
        int32_t skill;
        std::array<int32_t, 2> thresholds;
    };
    // The trigger values are percentages of health lost: 30 on 1000 leaves a threshold of 700, 70
    // leaves 300. On 333 the second is 99.9 and is cut to 99, not rounded.
    auto row = [](int32_t speed, int32_t skill, std::vector<int32_t> trigger) {
        Enemy e;
        e.id = 1001;
        e.moveSpeed = speed;
        e.skillId = skill;
        e.triggerSkill = std::move(trigger);
        return e;
    };
    // All three rows carry the same id, and their different speeds reveal which one was taken.
    // Skill 0 makes a row count as absent, so its speed of 7 must never show.
    const Enemy noSkill = row(7, 0, {50, 50}), spider = row(3, 1, {30, 70}), other = row(9, 2, {10, 20});
    const Case cases[] = {
        {"(30, 70) on 1000: 700 and 300", {spider}, 1000, 3.0f, 1, {700, 300}},
        {"single precision, then cut: 0.7 x 333 = 233.1", {spider}, 333, 3.0f, 1, {233, 99}},
        {"rows without a skill are passed over; the first match counts", {noSkill, spider, other}, 1000, 3.0f, 1, {700, 300}},
        {"no row: speed 2, no skill", {noSkill}, 1000, 2.0f, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTable(c.rows);
        SpecialEnemyTwo* b = Boss(1001, c.hp);
        EXPECT_EQ(b->enemySpeed, c.speed);
        EXPECT_EQ(b->skillId, c.skill);
        EXPECT_EQ(b->triggerHps, c.thresholds);
        Destroy(b->gameObject());
        Step();
    }
}

TEST_F(BossTest, BulletHitsTakeTheSpecialDamageAndPushALittle) {
    struct Case {
        const char* name;
        const char* tag;
        int damage;
        float special;
        int lost;
        const char* number;
        const char* effect;
        Sound sound;
    };
    // A number is shown as a high one above 1.5 x this value, so 15 is still ordinary and 112 is
    // not. The special damage is added first and the sum then cut: 12 + 0.5 takes 12, 12 + 1 takes
    // 13.
    sys().bulletDamage = 10;
    const Case cases[] = {
        {"100 + 12.5 takes 112", "bulletSon", 100, 12.5f, 112, "damageHighShow", "enemyHurtEffect", Sound::EnemyHit},
        {"15 is an ordinary number", "bulletSon", 15, 0.0f, 15, "damageShow", "enemyHurtEffect", Sound::EnemyHit},
        {"lightning bullet", "lightbullet", 12, 0.5f, 12, "damageShow", "雷击受击", Sound::EnemyHitByLightning},
        {"flame bullet", "firebullet", 12, 1.0f, 13, "damageShow", "喷火受击", Sound::EnemyHitByFlame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        date().specialInjury = c.special;
        SpecialEnemyTwo* b = Standing(1001, 5000, {0, 0, 5});
        // The sound history runs on through the cases, so only the increase is checked.
        const int sounds = Played(c.sound);
        Shoot(b, c.damage, c.tag);
        EXPECT_EQ(b->HP, 5000 - c.lost);
        EXPECT_EQ(ActiveUnder(Effects(), c.number), 1);
        EXPECT_EQ(ActiveUnder(Effects(), c.effect), 1);
        EXPECT_EQ(Played(c.sound), sounds + 1);
        EXPECT_TRUE(b->enemyAnim->GetCurrentAnimatorStateInfo(0).IsName("ZombieA_hited"));
        Destroy(b->gameObject());
        // Damage numbers stay up for 1.5 s. Waiting longer keeps this case's number out of the
        // next case's count.
        Run(1.6f);
    }
}

TEST_F(BossTest, APushIsAFifthOfAnEnemysAndStopsAfterASecond) {
    SpecialEnemyTwo* b = Standing(1001, 5000, {0, 0, 5});
    Rigidbody* body = b->GetComponent<Rigidbody>();
    body->drag = 0.0f;   // the force alone
    // Measured before the hit because the force depends on the distance to the hero at the origin.
    // At exactly 5 units the speed gained would be 1.2 x 5 x 0.02 = 0.12.
    const float d = b->transform()->position().magnitude();
    GameObject* bullet = Bullet(10, b->transform()->position() + Vector3(0, 1, 0), Vector3::back());
    // The hit in one step, its force (1.2 x (10 - distance), not 5 x) over the next 0.02 s step.
    Step(4);
    EXPECT_NEAR(body->velocity.z, -1.2f * (10.0f - d) * 0.02f, 1e-4f);
    Destroy(bullet);
    Run(1.1f);
    // With the drag at 0 the push cannot fade by itself, so an exact zero means that the boss was
    // stopped.
    EXPECT_EQ(body->velocity, Vector3::zero());
}

TEST_F(BossTest, SkillUsesAtEachThresholdOncePerHit) {
    struct Case {
        const char* name;
        std::vector<int> hits;   // damage of each hit, a skill sequence's time apart
        int uses;
    };
    // Starting from 1000, a hit of 750 leaves 250, below both thresholds, but a hit starts at most
    // one use. One more point of damage is then enough for the second. In the last case 100 health
    // is left and both uses are spent.
    const Case cases[] = {
        {"701 does nothing", {299}, 0},
        {"700 starts the first", {300}, 1},
        {"700 then 300 start both", {300, 400}, 2},
        {"one hit across both thresholds starts one; the next hit the second", {750}, 1},
        {"... and the next hit the second", {750, 1}, 2},
        {"no third use", {300, 400, 200}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecialEnemyTwo* b = Standing(1002, 1000);
        for (int d : c.hits) {
            Shoot(b, d);
            // The boss takes no damage during its sequence, so a hit that came sooner would be
            // lost. The wait also lets the last use post its message before the count.
            Run(1.2f);
        }
        EXPECT_EQ(b->triggerNum, c.uses);
        EXPECT_EQ(Heard(msg::kScreenGreen), c.uses);
        // The log is shared by all cases; left as it is, it would add this case's messages to the
        // next count.
        heard.clear();
        Destroy(b->gameObject());
        Step();
    }
}

TEST_F(BossTest, TheSkillSequenceStopsTheBossAndNoBulletHurtsIt) {
    struct Case {
        int32_t id;
        float back;   // s from the stop to walking again
    };
    for (const Case& c : {Case{1002, 1.1f}, Case{1003, 2.6f}}) {
        SCOPED_TRACE(c.id);
        SpecialEnemyTwo* b = Standing(c.id, 1000);
        Shoot(b, 300);   // at 700: the first use
        const int hp = b->HP;
        // The stop comes with the hit itself, while the tag changes a little later, so both tags
        // are checked.
        EXPECT_FALSE(b->beginMove);
        EXPECT_EQ(b->gameObject()->tag, "enemy");
        Run(0.1f);
        EXPECT_EQ(b->gameObject()->tag, "boss");   // the hero takes it as no new target
        EXPECT_TRUE(b->enemyAnim->GetCurrentAnimatorStateInfo(0).IsName("skill"));
        Shoot(b, 100);
        EXPECT_EQ(b->HP, hp);
        // Both shots and the first wait took 0.2 s, so this ends 0.1 s before the boss may walk:
        // at 1.0 s for the 1.1 s sequence. The 0.3 s after it ends 0.2 s past that moment.
        Run(c.back - 0.3f);
        EXPECT_FALSE(b->beginMove);
        Run(0.3f);
        EXPECT_TRUE(b->beginMove);
        EXPECT_EQ(b->gameObject()->tag, "enemy");
        Destroy(b->gameObject());
        Step();
    }
}

TEST_F(BossTest, EachSkillShowsItself) {
    struct Case {
        int32_t id;
        std::string_view message;   // posted by the skill; empty: the spiders
    };
    for (const Case& c : {Case{1002, msg::kScreenGreen}, Case{1003, msg::kFriendShake}}) {
        SCOPED_TRACE(c.id);
        SpecialEnemyTwo* b = Standing(c.id, 1000);
        Shoot(b, 300);
        // Together with the shot this makes 1.05 s, just inside the wind-up; the next 0.15 s leads
        // past it.
        Run(1.0f);
        EXPECT_EQ(Heard(c.message), 0);   // the wind-up lasts 1.1 s
        Run(0.15f);
        EXPECT_EQ(Heard(c.message), 1);
        // The message log needs no clearing here, as the two cases listen for different messages.
        Destroy(b->gameObject());
        Run(3.0f);
    }
}

TEST_F(BossTest, TheApesLauncherFlaresWithinFourTenthsOfASecondOfItsMissile) {
    SpecialEnemyTwo* b = Standing(1003, 1000);
    KingEmission* launcher = b->GetComponent<KingEmission>();
    ASSERT_NE(launcher, nullptr);
    ASSERT_NE(launcher->Effect.get(), nullptr);
    EXPECT_FALSE(launcher->Effect->isPlaying());   // stopped when it starts
    // Posted by hand in place of the skill, so neither the boss's health nor its wind-up plays a
    // part.
    Post(msg::kFriendShake);
    Step();
    // One look just after the longest delay covers any shorter one too, provided the flare is
    // still playing by then.
    Run(0.42f);
    EXPECT_TRUE(launcher->Effect->isPlaying());
    EXPECT_TRUE(launcher->Effect->gameObject()->activeInHierarchy());
}

TEST_F(BossTest, TheSpiderCallsLittleSpidersThatTheBattleCounts) {
    // Row 6: 3 spiders a call, each with 6 % of the boss's health at its start.
    SpecialEnemyTwo* b = Standing(1001, 1250);
    // 850 health is left, low enough for the first use; the 500 further down leaves 350, low
    // enough for the second.
    Shoot(b, 400);
    Run(1.05f);
    EXPECT_EQ(Spiders(), 0);
    Run(0.1f);
    ASSERT_EQ(Spiders(), 3);
    Step();
    // One message carries the number for the whole call, instead of one message for each spider.
    EXPECT_EQ(HeardWith(msg::kTotalEnemyAdd, 3), 1);
    const Vector3 centre = b->transform()->position();
    for (Transform* t : Enemies()->children()) {
        auto* s = t->GetComponent<SpecialEnemyTwo>();
        // The boss stands under the same parent as its spiders and has the same component, so it
        // has to be passed over.
        if (!s || s == b) continue;
        EXPECT_EQ(s->id, kLittleSpiderId);
        // The share is taken from the health it started with. From the 850 it has left, it would
        // be 51.
        EXPECT_EQ(s->HP, 75);   // 1250 x 6 x 0.01
        EXPECT_EQ(s->totalHp, 75);
        EXPECT_EQ(s->skillId, 4);   // its row's skill, which does nothing
        Vector3 off = t->position() - centre;
        EXPECT_NEAR(off.y, 0.0f, 1e-4f);
        EXPECT_NEAR(off.magnitude(), 3.0f, 1e-3f);
        EXPECT_FALSE(s->beginMove);   // it appears as a boss does
    }
    // The second use calls three more.
    Run(0.5f);
    Shoot(b, 500);
    Run(1.2f);
    // The first three are still alive, so the second call brings the total to six.
    EXPECT_EQ(Spiders(), 6);
    EXPECT_EQ(HeardWith(msg::kTotalEnemyAdd, 3), 2);
}

TEST(CirclePoints, AnyCountEndsOnTheCircle) {
    // A fixed seed makes the random points the same on every run.
    Random::InitState(7);
    const Vector3 centre(2, 1, -3);
    for (int n : {0, 1, 3, 11, 40}) {
        SCOPED_TRACE(n);
        const std::vector<Vector3> points = wave::CirclePoints(centre, 3.0f, n);
        ASSERT_EQ(static_cast<int>(points.size()), n);
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR((points[i] - centre).magnitude(), 3.0f, 1e-4f);
            EXPECT_EQ(points[i].y, centre.y);
            // Each point is clear of the point it was compared with last.
            if (i > 0 && n <= 3) {
                EXPECT_GE(Vector3::Distance(points[i], points[i - 1]), 1.0f);
            }
        }
    }
    // The widest gap on this circle is 0.4, less than the spacing of 1. Redrawing until the points
    // are clear would never end, so the tries must be limited.
    EXPECT_EQ(wave::CirclePoints(centre, 0.2f, 4).size(), 4u);   // no room for spacing: taken as drawn
}

TEST_F(BossTest, LightningReachesWithinSixUnitsAfterAShortDelay) {
    struct Case {
        float distance;
        bool reached;
    };
    sys().bulletDamage = 25;
    // The limit itself is out of reach: 5.9 is struck, 6.0 is not.
    for (const Case& c : {Case{5.9f, true}, Case{6.0f, false}}) {
        SCOPED_TRACE(c.distance);
        SpecialEnemyTwo* b = Standing(1001, 1000);
        PostLighting(b->transform()->position() + Vector3(c.distance, 0, 0));
        Step(2);
        if (c.reached) {
            EXPECT_GE(b->lightTime, 0.1f);
            EXPECT_LE(b->lightTime, 0.5f);
        }
        // Longer than the longest delay of 0.5 s, so a strike has landed by now whatever delay was
        // drawn. It takes bulletDamage: 1000 - 25 = 975.
        Run(0.55f);
        EXPECT_EQ(b->HP, c.reached ? 975 : 1000);
        EXPECT_EQ(ActiveUnder(Effects(), "雷电枪链接雷电"), c.reached ? 1 : 0);
        Destroy(b->gameObject());
        Run(0.5f);
    }
}

TEST_F(BossTest, ARobotTauntsItAndItsBlastSendsItOnAtSpeedTwo) {
    // Boss is used here and not Standing, which would set the speed to 0 and hide the taunt's
    // effect.
    SpecialEnemyTwo* b = Boss(1002, 1000, {0, 0, 9});   // its row walks at 1
    Run(1.6f);
    GameObject* robot = GameObject::Create("robot");
    robot->tag = "robot";
    robot->transform()->SetPosition(b->transform()->position() + Vector3(1.5f, 0, 0));
    SphereCollider* c = robot->AddComponent<SphereCollider>();
    c->SetRadius(0.5f);
    Step(3);
    EXPECT_EQ(b->enemySpeed, 0.0f);   // 1.5 units away: closer than any of 1.6 .. 2.2
    EXPECT_TRUE(b->enemyAnim->GetBool("attack2"));
    EXPECT_EQ(b->targetPos, robot->transform()->position());
    auto blast = std::make_shared<s_message>(msg::kRobotExplode);
    blast->m_pos = robot->transform()->position();
    // m_float is the blast's radius and m_int its damage. The boss is 1.5 away, inside 3, and
    // drops from 1000 to 960.
    blast->m_float = 3.0f;
    blast->m_int = 40;
    // Removed before the blast is delivered, so that the robot cannot hold the boss in place
    // again.
    Destroy(robot);
    cmessage_center::Post(blast);
    Step(2);
    EXPECT_EQ(b->HP, 960);
    EXPECT_EQ(b->enemySpeed, 2.0f);   // whatever its row says
    EXPECT_EQ(b->targetPos, Vector3::zero());
    EXPECT_FALSE(b->enemyAnim->GetBool("attack2"));
}

TEST_F(BossTest, ReachingTheHeroEndsTheBattle) {
    struct Case {
        int32_t id;
        int slams;   // the ape's ground blast
    };
    for (const Case& c : {Case{1001, 0}, Case{1003, 1}}) {
        SCOPED_TRACE(c.id);
        GameObject* hero = GameObject::Create("heroCollider");
        hero->tag = "Player";
        hero->AddComponent<SphereCollider>()->SetRadius(1.0f);
        SpecialEnemyTwo* b = Boss(c.id, 1000, {0, 0, 5});
        // Stepping stops at the first report of defeat, so the attack animation and the ground
        // blast are looked at while they still run. The limit of 360 frames, 6 s, ends the loop if
        // the boss never arrives.
        for (int f = 0; f < 360 && Heard(msg::kGameFailed) == 0; ++f) Step();
        EXPECT_EQ(Heard(msg::kGameFailed), 1);
        EXPECT_FALSE(b->beginMove);
        EXPECT_TRUE(b->enemyAnim->GetCurrentAnimatorStateInfo(0).IsName("ZombieA_attack"));
        EXPECT_EQ(ActiveUnder(Effects(), "boss_attack_King Kong_zadi"), c.slams);
        // Without this the next case would find the old report and leave its loop before the first
        // step.
        heard.clear();
        Destroy(hero);
        Destroy(b->gameObject());
        Run(2.0f);
    }
}

TEST_F(BossTest, AStoppedFightStandsItExceptInLessonTwoAndAReviveWalksItAgain) {
    struct Case {
        float lesson;
        bool walks;
    };
    for (const Case& c : {Case{0.0f, false}, Case{2.0f, true}}) {
        SCOPED_TRACE(c.lesson);
        date().newHandTeacherNum = c.lesson;
        SpecialEnemyTwo* b = Boss(1001, 1000, {0, 0, 12});
        Run(1.6f);
        sys().fightIsRun = false;
        Step(2);
        EXPECT_EQ(b->beginMove, c.walks);
        if (!c.walks) {
            EXPECT_TRUE(b->enemyAnim->GetCurrentAnimatorStateInfo(0).IsName("ZombieA_stand"));
        }
        // Set before the revive is posted, since a false flag is what made the boss stand.
        sys().fightIsRun = true;
        Post(msg::kHeroRevive);
        // The boss walks again half a second after the revive: not yet at 0.45 s, but by 0.55 s.
        // In lesson two it never stopped, so it walks at both checks.
        Run(0.45f);
        EXPECT_EQ(b->beginMove, c.walks);
        Run(0.1f);
        EXPECT_TRUE(b->beginMove);
        Destroy(b->gameObject());
        Step();
    }
    // In lesson two its health does not start a skill either.
    date().newHandTeacherNum = 2.0f;
    SpecialEnemyTwo* b = Standing(1002, 1000);
    // This leaves 500, below the 700 that starts a use outside the lesson.
    Shoot(b, 500);
    EXPECT_EQ(b->triggerNum, 0);
    EXPECT_TRUE(b->beginMove);
}

TEST_F(BossTest, ItDiesOnceLeavingItsEffectAndAnOrb) {
    struct Case {
        int32_t id;
        const char* effect;
    };
    const Case cases[] = {{1001, "boss_蜘蛛死亡"}, {1002, "boss_爆炸_胖子"}, {1003, "boss_death_King Kong"}, {kLittleSpiderId, "小蜘蛛死亡"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        sys().deadEnemyNum = 0;
        ints.clear();
        SpecialEnemyTwo* b = Standing(c.id, 50);
        // Taken before the shot, because `b` must not be used once the boss is dead. The Ref turns
        // empty when its object is destroyed, which is what the check after the shot looks at.
        Ref<GameObject> go = b->gameObject();
        const int deaths = Played(Sound::EnemyDeath);
        Shoot(b, 60);
        EXPECT_FALSE(go);   // destroyed, not pooled
        EXPECT_EQ(Queued(FindEnemyKind(c.id)->key), 0u);
        EXPECT_EQ(sys().deadEnemyNum, 1);
        // A boss reports its death with 0, where an ordinary enemy sends 1 and a group member 2.
        EXPECT_EQ(HeardWith(msg::kEnemyDead, 0), 1);
        EXPECT_EQ(Played(Sound::EnemyDeath), deaths + 1);
        EXPECT_EQ(ActiveUnder(Effects(), c.effect), 1);
        EXPECT_EQ(ActiveUnder(Effects(), "energy"), 1);
        // The effect and the orb have to be gone before the next case, which again expects exactly
        // one orb.
        Run(2.5f);
    }
}

// Another blow in the frame of its death, before its object goes at the frame's end, changes
// nothing: no second count, report or death effect.
TEST_F(BossTest, ASecondBlowInTheFrameOfItsDeathIsIgnored) {
    // Strikes in Update, once the boss is dead but its object still exists. If the object were
    // already gone, the Ref would be empty, no blow would fall and `dealt` would stay false, so
    // the test cannot pass without a second blow.
    struct SecondBlow : Component {
        Ref<SpecialEnemyTwo> boss;
        std::function<void(SpecialEnemyTwo&)> blow;
        bool dealt = false;
        void Update() override {
            if (!dealt && boss && boss->dead()) {
                blow(*boss);
                dealt = true;
            }
        }
    };
    struct Case {
        const char* name;
        std::function<void(SpecialEnemyTwo&)> blow;
    };
    // Each blow calls the boss directly, without waiting for the bus. The lightning and the blast
    // are centred on the boss, so distance cannot be why they change nothing.
    const Case cases[] = {
        {"the bomb", [](SpecialEnemyTwo& b) { b.message(s_message(msg::kEnemyAllDead)); }},
        {"a lightning strike", [](SpecialEnemyTwo& b) {
             s_message m(msg::kLighting);
             m.m_pos = b.transform()->position();
             b.message(m);
         }},
        {"a lightning link's damage", [](SpecialEnemyTwo& b) { b.EnemyBeHurt(100); }},
        {"a robot's blast", [](SpecialEnemyTwo& b) {
             s_message m(msg::kRobotExplode);
             m.m_pos = b.transform()->position();
             m.m_float = 5.0f;
             m.m_int = 100;
             b.message(m);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sys().deadEnemyNum = 0;
        ints.clear();
        SpecialEnemyTwo* b = Standing(1002, 30);
        auto* second = GameObject::Create("second")->AddComponent<SecondBlow>();
        second->boss = b;
        second->blow = c.blow;
        Shoot(b, 50);
        // Lightning may take up to 0.5 s to land, so the wait gives a late strike time to show in
        // the counts.
        Run(0.6f);
        EXPECT_TRUE(second->dealt);
        EXPECT_EQ(sys().deadEnemyNum, 1);
        EXPECT_EQ(HeardWith(msg::kEnemyDead, 0), 1);
        EXPECT_EQ(ActiveUnder(Effects(), "boss_爆炸_胖子"), 1);
        Destroy(second->gameObject());
        Run(2.5f);
    }
}

TEST(DamageInNames, WholeNumbersAndTheirIntegerPart) {
    struct Case {
        const char* name;
        int32_t damage;
    };
    // The whole name has to be a number. "12a" and "1.2.3" give 0, not the 12 or 1 they begin
    // with, while a fraction is simply cut off.
    const Case cases[] = {{"112", 112}, {"12.5", 12}, {"7.", 7}, {"-3", -3}, {"", 0}, {"ssss", 0}, {"12a", 0}, {"1.2.3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(battle::DamageFromName(c.name), c.damage);
    }
}

}  // namespace
}  // namespace rh::test
