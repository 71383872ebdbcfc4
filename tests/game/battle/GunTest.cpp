// The hero's gun, its bullet groups, the bullet movers and the grenade on a bare engine.
#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/Bullet.h"
#include "game/battle/BulletSon.h"
#include "game/battle/FireBulletSon.h"
#include "game/battle/Gun.h"
#include "game/battle/HandBoomControl.h"
#include "game/battle/LightingBulletSon.h"
#include "game/battle/StormLightBulletSon.h"
#include "game/core/AudioSourcePool.h"
#include "tests/game/battle/HeroFixture.h"

namespace rh::test {
namespace {

// A group of `n` bullets of one mover, as the templates make them.
template <class Mover>
void RegisterGroup(const std::string& key, int n, const char* tag, float flyTime) {
    // The capture is by value because the lambda runs later, when a group is instantiated: the key
    // string is copied in, while the tag is kept as a bare pointer and so has to be a string
    // literal.
    Resources::Register("little/" + key, Prefab{key, [=](Transform* parent) {
        GameObject* root = GameObject::Create(key, parent);
        Bullet* b = root->AddComponent<Bullet>();
        // The key the group goes back to the pool under; BulletGroupLife finds the finished group
        // queued by exactly this string.
        b->recycleStr = key;
        b->flyTime = flyTime;
        for (int i = 0; i < n; ++i) {
            GameObject* son = GameObject::Create("bullet" + std::to_string(i), root->transform());
            son->tag = tag;
            // Bullets stand in a row 0.35 apart along x, so a group of three sits at 0, 0.35 and
            // 0.70. These are the places a spent bullet has to fall back to.
            son->transform()->SetLocalPosition(Vector3(0.35f * static_cast<float>(i), 0, 0));
            SphereCollider* c = son->AddComponent<SphereCollider>();
            c->SetIsTrigger(true);
            c->SetRadius(0.25f);
            son->AddComponent<Mover>();
            // Pushed in creation order, so bulletSons[i] is the child named "bullet" plus i and
            // the tests can pick a bullet by index.
            b->bulletSons.push_back(son);
        }
        return root;
    }});
}

// The object is named by what follows the first slash: "little/雷电枪" gives "雷电枪". A path without a
// slash keeps its whole text, since npos + 1 wraps round to 0.
void RegisterEffect(const std::string& path) {
    const std::string name = path.substr(path.find('/') + 1);
    Resources::Register(path, Prefab{name, [name](Transform* parent) { return GameObject::Create(name, parent); }});
}

// Reads the number at the start of a group's name. If there is none, from_chars leaves v alone and
// the result is -1, which lies below the lower bound of each damage case, so an unnamed group
// fails the check.
int NameAsInt(const GameObject* go) {
    int v = -1;
    std::from_chars(go->name.data(), go->name.data() + go->name.size(), v);
    return v;
}

class GunTest : public HeroTestBase {
protected:
    // Templates have to be registered before a gun fires or a test asks the pool for a group. The
    // flight times differ on purpose: 2.0 s for the plain groups, 0.7 s for the flame, 1.5 s for
    // lightning and 3.5 s for the storm.
    GunTest() {
        for (int n = 1; n <= 4; ++n) RegisterGroup<BulletSon>("bulletFather" + std::to_string(n), n, "bulletSon", 2.0f);
        RegisterGroup<FireBulletSon>("bulletHeroFire", 1, "firebullet", 0.7f);
        RegisterGroup<LightingBulletSon>("bulletHerolighting", 1, "lightbullet", 1.5f);
        RegisterGroup<StormLightBulletSon>("bulletHeroStorm", 1, "lightbullet", 3.5f);
        for (const char* path : {"effects/普通机关枪特效", "little/雷电枪", "little/喷火枪_主角"}) RegisterEffect(path);
    }

    // A gun with the equipped weapon `weaponId` (0: none), started.
    Gun* MakeGun(int weaponId = 0) {
        // The weapon is chosen before the gun exists, because the gun takes its battle values when
        // it starts, and that happens within the single step below.
        date().chooseWeaponID = weaponId;
        Gun* g = GameObject::Create("gun")->AddComponent<Gun>();
        Step(1);
        return g;
    }
    // Returns a copy of the list, hidden groups included, so a caller may destroy groups while
    // walking through it.
    static std::vector<GameObject*> Groups() {
        std::vector<GameObject*> out;
        for (Transform* t : GameParentManager::bulletParent->children()) out.push_back(t->gameObject());
        return out;
    }
    // Counts the visible groups alone; one that is back in the pool is hidden and adds 0.
    static int Shots() {
        int n = 0;
        for (GameObject* g : Groups()) n += g->activeSelf();
        return n;
    }
    // A trigger sphere of radius 0.6. Together with a bullet's 0.25 they touch once the centres
    // are 0.85 apart, so an enemy at z = 3 is met when the bullet is at about z = 2.15.
    static GameObject* MakeEnemy(Vector3 at) {
        GameObject* e = GameObject::Create("enemy");
        e->tag = "enemy";
        e->transform()->SetPosition(at);
        SphereCollider* c = e->AddComponent<SphereCollider>();
        c->SetIsTrigger(true);
        c->SetRadius(0.6f);
        return e;
    }
};

TEST(ShotDamage, SinglePrecisionRoundedHalfToEven) {
    struct Case { float doubleAttack, threeAttack; int damage, addNum; float r; int expected; };
    // The expected value is the product of the first four numbers times (1 + r), rounded. Second
    // row: 2 x 1 x 10 x 2 = 40, and 40 x 1.05 = 42. The pair 12.5 and 13.5 is needed together:
    // rounding half up would give 13 and 14, rounding half down 12 and 13, and half to even alone
    // gives 12 and 14.
    const Case cases[] = {
        {1, 1, 10, 1, 0.0f, 10},
        {2, 1, 10, 2, 0.05f, 42},      // double attack and a critical shot
        {1, 1, 100, 1, -0.05f, 95},
        {0.5f, 1, 25, 1, 0.0f, 12},    // 12.5 rounds to even
        {0.5f, 1, 27, 1, 0.0f, 14},    // 13.5 rounds to even
        {1, 3, 7, 1, 0.0f, 21},
        {1, 1, 0, 2, 0.05f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gun::ShotDamage(c.doubleAttack, c.threeAttack, c.damage, c.addNum, c.r), c.expected)
            << c.damage << " x " << c.addNum << " x " << c.r;
}

TEST_F(GunTest, BattleValuesFromTheHeroAndTheWeapon) {
    // 10 + 2.7 is 12.7, which rounding would turn into 13; the fraction is chosen so that cutting
    // and rounding give different results.
    date().weaponAttack = 2.7f;
    date().weaponCritRate = 12.0f;
    date().weaponBorn = 0.35f;
    // Weapon id 2 ends up as attack type 3, one higher than the id, just as no weapon (id 0) gives
    // type 1 in the next test.
    Gun* g = MakeGun(2);
    EXPECT_EQ(g->damage, 12) << "10 + 2.7 cut to a whole number";
    EXPECT_EQ(sys().bulletDamage, 12);
    EXPECT_EQ(g->bulletNum, 1);
    EXPECT_FLOAT_EQ(g->attackTime, 0.35f);
    EXPECT_EQ(g->attackType, 3);
    EXPECT_EQ(sys().attackType, 3);
    EXPECT_FLOAT_EQ(g->critRate, 12.0f);
}

TEST_F(GunTest, WithoutAWeaponIntervalTheDefaultStays) {
    // An interval of 0 stands for "not given"; taken literally it would leave no time between
    // shots.
    date().weaponBorn = 0.0f;
    Gun* g = MakeGun();
    EXPECT_FLOAT_EQ(g->attackTime, 0.2f);
    EXPECT_EQ(g->attackType, 1);
}

// The damage travels as the group's name: base x 2 on a critical shot, within +-5 %.
TEST_F(GunTest, ShotsCarryTheirDamageAsTheGroupName) {
    struct Case { const char* name; float critRate; float doubleAttack; int lo, hi; };
    // With base 100 the plain shot lies in 95 to 105. A critical shot and a double attack each
    // double that to 190 to 210, so they are tried separately: both at once would give about 400.
    const Case cases[] = {
        {"never critical at rate 0", 0.0f, 1.0f, 95, 105},
        {"always critical at rate 100", 100.0f, 1.0f, 190, 210},
        {"double attack", 0.0f, 2.0f, 190, 210},
    };
    Gun* g = MakeGun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Groups of the previous case still carry its damage as their name and would be judged by
        // the new bounds. The step after the loop lets the destruction take effect.
        for (GameObject* old : Groups()) Destroy(old);
        Step(1);
        // Damage and critical rate are written straight into the running gun, after its start has
        // filled them in, so one gun serves all three cases.
        g->damage = 100;
        g->critRate = c.critRate;
        sys().doubleAttack = c.doubleAttack;
        sys().isEnemy = true;
        Run(2.0f);
        // Firing stops before the groups are read, so the list holds just the shots of this case.
        sys().isEnemy = false;
        const std::vector<GameObject*> groups = Groups();
        // At the default interval of 0.2 s two seconds have room for about ten shots. Five is a
        // loose lower bound that also keeps the loop below from passing on an empty list.
        ASSERT_GE(groups.size(), 5u);
        for (GameObject* group : groups) {
            EXPECT_GE(NameAsInt(group), c.lo) << group->name;
            EXPECT_LE(NameAsInt(group), c.hi) << group->name;
        }
    }
    // The last case leaves the shared factor at 2.
    sys().doubleAttack = 1.0f;
}

// The overheated gun (gauge 100 or more) fires 3 times slower, the flame 4 times.
TEST_F(GunTest, OverheatLengthensTheInterval) {
    struct Case { int kind; float gauge; float factor; };
    // The values 99.9 and 100 sit on both sides of the threshold, and 120 shows that the factor
    // does not grow beyond it. With the default 0.2 s the interval becomes 0.6 s for a factor of 3
    // and 0.8 s for the flame, which is kind 2.
    const Case cases[] = {{1, 99.9f, 1}, {1, 100, 3}, {3, 100, 3}, {4, 120, 3}, {2, 99.9f, 1}, {2, 100, 4}};
    Gun* g = MakeGun();
    for (const Case& c : cases) {
        g->attackType = c.kind;
        sys().redGunNum = c.gauge;
        // The interval is worked out anew as the gun updates, so one step is enough for the new
        // kind and gauge to show.
        Step(1);
        EXPECT_FLOAT_EQ(g->bornNeedTime, g->attackTime * c.factor) << "kind " << c.kind << " at " << c.gauge;
    }
}

TEST_F(GunTest, TheFirstShotOnANewTargetComesWithinOneInterval) {
    Gun* g = MakeGun();
    Run(3.0f);   // no target for a while: the count stays small
    EXPECT_LE(g->countTime, Gun::kIdleCountCap);
    sys().isEnemy = true;
    int frames = 0;
    // The limit of 60 frames ends the loop if the gun never fires.
    while (Shots() == 0 && frames < 60) {
        Step(1);
        ++frames;
    }
    const float waited = static_cast<float>(frames) * kFrame;
    // The idle count may already stand at its cap when the target appears, which shortens the wait
    // by that much at most. The frames of slack on both bounds cover counting in whole steps.
    EXPECT_GE(waited, g->bornNeedTime - Gun::kIdleCountCap - kFrame);
    EXPECT_LE(waited, g->bornNeedTime + 1.5f * kFrame);
}

TEST_F(GunTest, SoundsAndEffectsByKind) {
    struct Case { int weapon; Sound sound; const char* effect; };
    const Case cases[] = {
        {0, Sound::GunShot, "普通机关枪特效(Clone)"},
        {2, Sound::LightningShot, "雷电枪(Clone)"},
        {3, Sound::GunShot, "普通机关枪特效(Clone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        Gun* g = MakeGun(c.weapon);
        // The guns of earlier cases have played sounds too; clearing the history makes the count
        // below belong to this gun.
        AudioMixer::Get().ClearHistory();
        sys().isEnemy = true;
        sys().enemyDistance = 12.0f;
        Run(1.0f);
        sys().isEnemy = false;
        // One second at 0.2 s per shot gives about five sounds; four leaves room for the first
        // wait.
        EXPECT_GE(Played(c.sound), 4);
        ASSERT_TRUE(g->shooutEffect);
        EXPECT_EQ(g->shooutEffect->name, c.effect);
        // The muzzle effect hangs under the shared effect parent and not under the gun, unlike the
        // flame in the next test.
        EXPECT_EQ(g->shooutEffect->transform()->parent(), GameParentManager::effectParent.get());
        if (c.weapon == 2) {
            // Distance 12 gives 1.2 along x, which stretches the lightning towards its target.
            EXPECT_FLOAT_EQ(g->shooutEffect->transform()->localScale().x, 1.2f) << "a tenth of the distance";
        }
        // The old gun has to be gone before the next one is made, or both would answer to the same
        // target flag and their sounds would mix.
        Destroy(g->gameObject());
        Step(1);
    }
}

// The flame is kept on the gun, shows while shots keep coming and loops its sound while attacking.
TEST_F(GunTest, FlameLoopsItsSoundWhileAttacking) {
    Gun* g = MakeGun(1);
    sys().isEnemy = true;
    // Half a second covers more than one shot at 0.2 s, so a count of 1 below shows that later
    // shots leave the running loop alone.
    Run(0.5f);
    ASSERT_TRUE(g->fireEffect);
    EXPECT_EQ(g->fireEffect->transform()->parent(), g->transform());
    EXPECT_TRUE(g->fireEffect->activeSelf());
    EXPECT_TRUE(AudioSourcePool::instance()->IsLooping(SoundNumber(Sound::FlameLoop)));
    EXPECT_EQ(Played(Sound::FlameLoop), 1) << "one loop, not one per shot";

    sys().redGunNum = 100;   // shots now 4 x 0.2 s apart: the flame goes out between them
    Run(0.4f);
    EXPECT_FALSE(g->fireEffect->activeSelf());
    sys().redGunNum = 0;

    sys().isEnemy = false;
    // One step without a target is enough to end the attack, the loop and the flame together.
    Step(1);
    EXPECT_FALSE(g->canAttack);
    EXPECT_FALSE(AudioSourcePool::instance()->IsLooping(SoundNumber(Sound::FlameLoop)));
    EXPECT_FALSE(g->fireEffect->activeSelf());
}

// Lightning and storm stop as soon as the fight is over; bullets and flame go on while attacking.
TEST_F(GunTest, LightningAndStormNeedARunningFight) {
    struct Case { int weapon; bool firesAfterTheFight; };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.weapon);
        Gun* g = MakeGun(c.weapon);
        // The fight is over but a target is still reported, so a gun that falls silent here does
        // so because of the fight flag and not for want of an enemy.
        sys().fightIsRun = false;
        sys().isEnemy = true;
        // Groups shot by the earlier weapons stay under the bullet parent, so the test looks for
        // growth and not for a fixed number.
        const int before = static_cast<int>(Groups().size());
        Run(1.0f);
        EXPECT_EQ(static_cast<int>(Groups().size()) > before, c.firesAfterTheFight);
        sys().isEnemy = false;
        sys().fightIsRun = true;
        Destroy(g->gameObject());
        Step(1);
    }
}

TEST_F(GunTest, SpeedChangesComposeAndUndoThemselves) {
    Gun* g = MakeGun();
    const float base = g->attackTime;
    Post(msg::kAttackSpeedUp);
    Step(1);
    // Speeding up divides the interval by 1.3: 0.2 s becomes about 0.154 s. Slowing down has to
    // multiply by the same factor to land on the base again.
    EXPECT_FLOAT_EQ(g->attackTime, base / 1.3f);
    Post(msg::kAttackSpeedDown);
    Step(1);
    EXPECT_FLOAT_EQ(g->attackTime, base);

    // A missile hit slows the gun from 1.4 s to 6.4 s; a revive at 3 s halves the interval
    // until 8 s. Each factor is undone when its own time ends.
    Post(msg::kFriendShake);
    Step(1);
    // With a base of 0.2 s the checks see 0.2 at 1.3 s, 0.3 at 3.0 s, 0.15 after the revive, 0.1
    // at 6.5 s when the slowdown has ended, and 0.2 again at 8.5 s. The effects overlap, so each
    // end must take back its own factor and not restore a saved interval.
    Run(1.3f);
    EXPECT_FLOAT_EQ(g->attackTime, base);
    Run(1.7f);
    EXPECT_FLOAT_EQ(g->attackTime, base * 1.5f);
    Post(msg::kHeroRevive);
    Step(1);
    EXPECT_FLOAT_EQ(g->attackTime, base * 1.5f * 0.5f);
    Run(3.5f);
    // Multiplying by a factor and dividing it out again may leave a tiny rounding remainder, hence
    // the tolerance.
    EXPECT_NEAR(g->attackTime, base * 0.5f, 1e-6);
    Run(2.0f);
    EXPECT_NEAR(g->attackTime, base, 1e-6);
}

TEST_F(GunTest, StopsOnTheEndOfTheBattle) {
    for (std::string_view type : {msg::kGameFailed, msg::kHeroGameOverAnim, msg::kStopFire}) {
        Gun* g = MakeGun();
        // The attack is begun first; without it canAttack could be false before the message
        // arrives and the check would show nothing.
        g->BeginAttack();
        Post(type);
        Step(1);
        EXPECT_FALSE(g->canAttack) << type;
        Destroy(g->gameObject());
        Step(1);
    }
}

// A group lives flyTime after it is shown: then its bullets hide and fall back into formation,
// and 0.3 s later it returns to the pool.
TEST_F(GunTest, BulletGroupLife) {
    GameObject* group = sys().Get("bulletFather3", "little/bulletFather3", GameParentManager::bulletParent);
    ASSERT_NE(group, nullptr);
    Bullet* b = group->GetComponent<Bullet>();
    // Without rotation the group flies along z, and the bullet's distance can be read from its
    // local z.
    group->transform()->SetRotation(Quaternion::identity());
    group->SetActive(true);
    Step(1);
    // The formation is on record by the first step after showing, one place per bullet, before
    // flight has carried the bullets far away.
    ASSERT_EQ(b->bulletSonPos.size(), 3u);
    Run(1.0f);
    EXPECT_NEAR(b->bulletSons[1]->transform()->localPosition().z, 20.0f, 0.5f) << "20 units per second";
    // 2.1 s in all, just past the 2.0 s of flight: the bullets are hidden, while the group stays
    // active until about 2.3 s. The next run ends at 2.4 s.
    Run(1.1f);
    EXPECT_FALSE(b->bulletSons[1]->activeSelf());
    EXPECT_EQ(b->bulletSons[1]->transform()->localPosition(), b->bulletSonPos[1]);
    EXPECT_TRUE(group->activeSelf());
    Run(0.3f);
    EXPECT_FALSE(group->activeSelf());
    EXPECT_EQ(Queued("bulletFather3"), 1u);

    // The bullets were hidden one by one, so showing the root alone would not bring them back; the
    // group has to switch each child on when it is shown.
    group->SetActive(true);   // reused: every bullet flies again
    EXPECT_TRUE(b->bulletSons[1]->activeSelf());
}

// Normal and lightning bullets stop at the first enemy; flame and storm go through.
TEST_F(GunTest, WhichBulletsStopAtTheFirstEnemy) {
    struct Case { const char* key; bool stops; };
    for (const Case& c : {Case{"bulletFather1", true}, Case{"bulletHerolighting", true}, Case{"bulletHeroFire", false},
                          Case{"bulletHeroStorm", false}}) {
        SCOPED_TRACE(c.key);
        GameObject* enemy = MakeEnemy({0, 0, 3});
        GameObject* group = sys().Get(c.key, std::string("little/") + c.key, GameParentManager::bulletParent);
        group->SetActive(true);
        // Half a second is shorter than the shortest flight time here, the flame's 0.7 s, so a
        // hidden bullet was stopped by the enemy and did not simply run out.
        Run(0.5f);
        GameObject* son = group->GetComponent<Bullet>()->bulletSons[0];
        EXPECT_EQ(!son->activeSelf(), c.stops);
        Destroy(enemy);
        Destroy(group);
        Step(1);
    }
}

// A bullet that stops at an enemy still lets the enemy hear of the hit, whichever of the two the
// physics world calls first (the bullet's collider is made first here, so it is).
TEST_F(GunTest, TheEnemyHearsOfTheBulletThatStopsAtIt) {
    // Counts contacts with bullets of either tag, since the test runs once with normal and once
    // with lightning bullets.
    struct Hits : Component {
        int count = 0;
        void OnTriggerEnter(Collider& other) override { count += other.CompareTag("bulletSon") || other.CompareTag("lightbullet"); }
    };
    for (const char* key : {"bulletFather1", "bulletHerolighting"}) {
        SCOPED_TRACE(key);
        // The group is made and shown before the enemy; swapping the two would put the enemy's
        // collider first and lose the order this test is about.
        GameObject* group = sys().Get(key, std::string("little/") + key, GameParentManager::bulletParent);
        group->SetActive(true);
        GameObject* enemy = MakeEnemy({0, 0, 4});
        Hits* hits = enemy->AddComponent<Hits>();
        Run(0.5f);
        EXPECT_EQ(hits->count, 1);
        EXPECT_FALSE(group->GetComponent<Bullet>()->bulletSons[0]->activeSelf());
        Destroy(enemy);
        Destroy(group);
        Step(1);
    }
}

TEST_F(GunTest, LightningStartsAChainOnlyForTheLightningGun) {
    for (int kind : {3, 1}) {
        heard.clear();
        // No gun is made here: the lightning bullet goes by the shared attack type, where 3 is the
        // lightning gun and 1 the plain one.
        sys().attackType = kind;
        GameObject* enemy = MakeEnemy({0, 0, 3});
        GameObject* group = sys().Get("bulletHerolighting", "little/bulletHerolighting", GameParentManager::bulletParent);
        group->SetActive(true);
        Run(0.5f);
        EXPECT_EQ(Heard(msg::kLighting), kind == 3 ? 1 : 0) << "hero kind " << kind;
        EXPECT_FALSE(group->GetComponent<Bullet>()->bulletSons[0]->activeSelf()) << "it hides itself either way";
        Destroy(enemy);
        Destroy(group);
        Step(1);
    }
}

TEST_F(GunTest, GrenadeGoesOffWhereItIs) {
    auto anim = std::make_shared<AnimatorController>("handboom");
    anim->AddState("idle", 1.0f, true).AddState("move", 1.0f, false);
    // The name is a number, as a grenade in use carries its damage there, yet it is queued as
    // "handboom" below: the pool key does not come from the name.
    GameObject* root = GameObject::Create("120");
    HandBoomControl* boom = root->AddComponent<HandBoomControl>();
    GameObject* model = GameObject::Create("model", root->transform());
    ParticleSystem* fx = GameObject::Create("blast", root->transform())->AddComponent<ParticleSystem>();
    // The blast must not start by itself, or the check after the jump would pass without it.
    fx->playOnAwake = false;
    boom->boomEffect = fx;
    boom->boomAnim = root->AddComponent<Animator>(anim);
    boom->handBoomModel = model;
    Step(1);

    boom->BeginJump(Vector3(50, 0, 50));
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(boom->boomAnim->GetCurrentAnimatorStateInfo(0).IsName("move"));
    EXPECT_EQ(root->transform()->position(), Vector3::zero()) << "the position argument is not used";
    // The grenade is still there at 0.9 s and gone at 1.1 s, so it is put away about one second
    // after going off.
    Run(0.9f);
    EXPECT_TRUE(root->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(Queued("handboom"), 1u);

    root->SetActive(true);   // thrown again: the mesh is back
    EXPECT_TRUE(model->activeSelf());
}

}  // namespace
}  // namespace rh::test
