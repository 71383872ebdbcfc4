// The spawner: the wave split, the hit-point share-out and the ring points (including data the
// table is not meant to hold), the waves' timing, and the release of groups and the boss by the
// share of killed enemies.
#include <numeric>

#include "engine/core/Random.h"
#include "game/battle/EnemyBorn.h"
#include "game/battle/SpecialEnemy.h"
#include "game/battle/SpecialEnemyTwo.h"
#include "game/battle/WaveMath.h"
#include "tests/game/battle/FlowFixture.h"

namespace rh::test {
namespace {

int Sum(const std::vector<int32_t>& v) { return std::accumulate(v.begin(), v.end(), 0); }

// The split is random, so each row runs under twenty seeds and checks only what must hold for each
// of them: the number of waves, the total and the floor for early waves.
TEST(WaveSplit, KeepsTheTotalAndTwoPerEarlyWave) {
    struct Case {
        const char* name;
        int enemyNum, enemyWave;
        size_t waves;
        int minFirstHalf;   // smallest count any wave of the first half may keep
    };
    const Case cases[] = {
        {"20 over 4", 20, 4, 4, 2},
        {"21 over 4: one random wave gets the extra", 21, 4, 4, 2},
        {"one wave skips the pairing", 9, 1, 1, 9},
        {"57 over 10", 57, 10, 10, 2},
        {"fewer than two per wave still finishes", 3, 4, 4, 0},
        {"a single enemy", 1, 3, 3, 0},
        {"no enemies", 0, 3, 3, 0},
        {"no waves counts as one", 5, 0, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Random::InitState(seed);
            const std::vector<int32_t> w = wave::SplitWaves(c.enemyNum, c.enemyWave, 2);
            ASSERT_EQ(w.size(), c.waves);
            EXPECT_EQ(Sum(w), std::max(c.enemyNum, 0));
            // size() / 2 rounds down, so with three waves only w[0] is held to the floor, and with
            // one wave the loop body never runs and the total alone checks the result.
            for (size_t i = 0; i < w.size() / 2; ++i) EXPECT_GE(w[i], c.minFirstHalf);
            for (int32_t n : w) EXPECT_GE(n, 0);
        }
    }
}

TEST(WaveSplit, EvenSharesBeforeThePairing) {
    // With one wave nothing is paired: the split is exactly the even share.
    EXPECT_EQ(wave::SplitWaves(20, 1, 2), std::vector<int32_t>({20}));
    // Pairing moves enemies only from the first half to the second.
    Random::InitState(3);
    // 20 over 4 divides evenly into 5 each, so no random extra enemy can blur the bounds: whatever
    // the pairing moves, early waves stay at 5 or below and late ones at 5 or above.
    const auto w = wave::SplitWaves(20, 4, 2);
    EXPECT_LE(w[0], 5);
    EXPECT_LE(w[1], 5);
    EXPECT_GE(w[2], 5);
    EXPECT_GE(w[3], 5);
}

TEST(HpShareOut, DrawsAroundTheAverageAndTheLastTakesTheRest) {
    struct Case {
        const char* name;
        int enemyHp, enemyNum, minHp;
        int firstLow, firstHigh;   // the first draw lies in [low, high)
    };
    // The upper bound is twice the whole-number average: 1000 / 10 = 100 gives [50, 200), and 250
    // / 14 = 17 gives [6, 34). Where the minimum reaches or passes that bound, the range is one
    // value wide, so [20, 21) demands exactly 20.
    const Case cases[] = {
        {"1000 over 10 from 50", 1000, 10, 50, 50, 200},
        {"250 over 14 from 6", 250, 14, 6, 6, 34},
        {"a minimum of twice the average gives the minimum", 100, 10, 20, 20, 21},
        {"a minimum far above the average", 100, 10, 1000, 1000, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            Random::InitState(seed);
            int remaining = c.enemyHp, total = 0;
            for (int i = 0; i < c.enemyNum; ++i) {
                // The loop never lowers remaining itself; DrawHp has to do so through its
                // argument, or the last draw could not take the rest.
                const int hp = wave::DrawHp(remaining, i, c.enemyNum, c.minHp);
                if (i == 0) {
                    EXPECT_GE(hp, c.firstLow);
                    EXPECT_LT(hp, c.firstHigh);
                }
                total += hp;
            }
            // With 100 points, ten enemies and a minimum of 1000, nine draws of 1000 leave the
            // last entry 100 - 9000 = -8900, and the sum is still 100.
            EXPECT_EQ(total, c.enemyHp);   // the last entry takes what remains, small or negative
        }
    }
}

TEST(RingPoints, OnTheRingAndApartWhileThereIsRoom) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        Random::InitState(seed);
        const auto points = wave::WavePoints(10, 13.0f);
        ASSERT_EQ(points.size(), 10u);
        for (size_t i = 0; i < points.size(); ++i) {
            const float r = Vector3(points[i].x, 0, points[i].z).magnitude();
            // The ring reaches from the given radius to 5 beyond it, here 13 to 18; the small
            // tolerance absorbs float rounding in the length.
            EXPECT_GE(r, 13.0f - 1e-3f);
            EXPECT_LE(r, 18.0f + 1e-3f);
            EXPECT_EQ(points[i].y, 0.0f);
            for (size_t j = 0; j < i; ++j) EXPECT_GE(Vector3::Distance(points[i], points[j]), wave::kMinSpacing);
        }
    }
    // More enemies than the ring holds a unit apart: the wave still gets its points.
    Random::InitState(1);
    // With the same width of 5 this ring runs from 1 to 6 and covers about 110 square units, far
    // too few for 300 points a unit apart. The search for a free place must therefore give up on
    // spacing rather than run on or return fewer points.
    EXPECT_EQ(wave::WavePoints(300, 1.0f).size(), 300u);
}

// ---- the spawner in a scene ----

class SpawnerTest : public FlowTestBase {
protected:
    // Brings a spawner to the point where its waves run. The stage is set before the component
    // exists, and one frame passes before the landing message is posted so that the new component
    // has started by then. The caller destroys the spawner if the test goes on to another case.
    EnemyBorn* MakeSpawner(const Stage& stage) {
        GameDate::Instance().stage = stage;
        EnemyBorn* born = GameObject::Create("EnemyBorn")->AddComponent<EnemyBorn>();
        Step();
        Post(msg::kBeingAttack);
        Step();
        return born;
    }
    // A stage with ordinary waves only; tests add groups or a boss to the returned value. The 3000
    // in enemyAppear is milliseconds, the 3 s pause the timing tests count on.
    static Stage Plain(int enemyNum, int waves, int enemyHp = 1000, int minHp = 5) {
        Stage s;
        s.stageMap = "cityBattle";
        s.enemyNum = enemyNum;
        s.enemyWave = waves;
        s.enemyHp = enemyHp;
        s.minHp = minHp;
        s.enemyAppear = 3000;
        s.bornEffect = "僵尸爬出土";
        return s;
    }
    static int Ordinary() {
        int n = 0;
        for (const char* name : {"enemy", "enemy_2", "enemy_3"}) n += ActiveUnder(Enemies(), name);
        return n;
    }
};

TEST_F(SpawnerTest, WavesComeOneEnemyPerTenthOfASecondThenPause) {
    EnemyBorn* born = MakeSpawner(Plain(12, 3));
    // The first wave's points are chosen at once, then one enemy every 0.1 s.
    const int first = born->enemyNumlist[0];
    Run(0.1f * static_cast<float>(first) + 0.2f);
    EXPECT_EQ(Ordinary(), first);
    EXPECT_EQ(born->enemyNowWaveNum, 1);
    // The next wave waits enemyAppear (3 s) after the last enemy of the wave.
    Run(2.5f);
    EXPECT_EQ(Ordinary(), first);
    // By now about 2.7 s of the pause have passed. The 0.7 s carry the clock past 3 s, the next
    // part allows 0.1 s per enemy, and the 0.2 s are slack, well short of the third wave's own
    // pause.
    Run(0.7f + 0.1f * static_cast<float>(born->enemyNumlist[1]) + 0.2f);
    EXPECT_EQ(Ordinary(), first + born->enemyNumlist[1]);
}

TEST_F(SpawnerTest, NothingBeforeTheLandingOrAfterTheEnd) {
    // MakeSpawner is not used here because it would post the landing message at once.
    GameDate::Instance().stage = Plain(6, 2);
    EnemyBorn* born = GameObject::Create("EnemyBorn")->AddComponent<EnemyBorn>();
    Run(2.0f);
    EXPECT_EQ(Ordinary(), 0);   // no "beingAttack" yet
    Post(msg::kBeingAttack);
    // Half a second is enough for some enemies but not for all six, since the second wave has to
    // wait out its 3 s pause.
    Run(0.5f);
    const int placed = born->enemyNowNum;
    EXPECT_GT(placed, 0);
    sys().fightIsRun = false;
    Run(5.0f);
    EXPECT_EQ(born->enemyNowNum, placed);
    sys().fightIsRun = true;   // a revive resumes where it stopped
    // Six enemies at 0.1 s each and one 3 s pause need about 3.6 s, so 6 s covers whatever was
    // left when the fight stopped.
    Run(6.0f);
    EXPECT_EQ(born->enemyNowNum, 6);
}

TEST_F(SpawnerTest, DataWithTooFewEnemiesPerWaveStillPlacesThemAll) {
    struct Case {
        const char* name;
        Stage stage;
    };
    const Case cases[] = {
        {"3 enemies in 4 waves", Plain(3, 4)},
        {"1 enemy in 2 waves", Plain(1, 2)},
        {"a minimum above twice the average", Plain(5, 2, 50, 100)},
        {"no waves", Plain(4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBorn* born = MakeSpawner(c.stage);
        // The longest row has four waves, thus three pauses of 3 s and a few tenths for the
        // enemies, so 40 s leaves ample room.
        Run(40.0f);
        EXPECT_EQ(born->enemyNowNum, c.stage.enemyNum);
        // The rows share one fixture. The old spawner, its enemies and the pooled objects go
        // before the next row, or the old spawner would still be there when the next landing
        // message is posted.
        Destroy(born->gameObject());
        GameParentManager::DestroyChildren();
        sys().PoolClear();
        Step();
    }
}

TEST_F(SpawnerTest, GroupsComeWhenTheKillShareHasPassedTheirThreshold) {
    struct Case {
        const char* name;
        int threshold;
        int percent;
        bool released;
    };
    const Case cases[] = {
        {"30 at 30 waits", 30, 30, false},
        {"30 at 31 comes", 30, 31, true},
        {"0 never comes", 0, 100, false},
        {"below 0 never comes", -5, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forty enemies keep the waves running during the check, so the release for thresholds
        // that can no longer be reached does not interfere.
        Stage s = Plain(40, 2);
        // The three lists run in parallel: one index gives a group's id, its threshold and its hit
        // points.
        s.specialId = {103};
        s.specialAppear = {c.threshold};
        s.specialHp = {500};
        EnemyBorn* born = MakeSpawner(s);
        // The share is written directly instead of killing enemies. The comparison is strict: 30
        // does not release a threshold of 30, 31 does.
        sys().enemyDeadPercent = c.percent;
        Step();
        EXPECT_EQ(ActiveUnder(Enemies(), "enemy103") > 0, c.released);
        if (c.released) {
            // A released entry is overwritten with -1. Thresholds of 0 or below never release, so
            // the same group cannot come twice.
            EXPECT_EQ(born->specialAppearPercent[0], -1);
            for (Transform* t : Enemies()->children())
                if (t->gameObject()->name == "enemy103(Clone)") {
                    EXPECT_EQ(t->GetComponent<EnemyMove>()->HP, 500);
                }
        }
        Destroy(born->gameObject());
        GameParentManager::DestroyChildren();
        sys().PoolClear();
        // A share left at 31 or 100 would count for the next row's spawner from its first frame.
        sys().enemyDeadPercent = 0;
        Step();
    }
}

TEST_F(SpawnerTest, GroupsBySizeWarningAndHitPoints) {
    struct Case {
        const char* name;
        int id;
        const char* object;
        int members;
        int memberHp;      // of specialHp 900
        bool warning;      // "僵尸来袭" with m_int 1
        float appearsAfter;
        bool pushed;       // its enemy is pushed back by bullets
    };
    // Ids 101 and 102 both expect 900 / 9 = 100 per member, so the fourteen of 102 carry 1400 in
    // total. The single zombies of 103 and 104 keep the full 900.
    const Case cases[] = {
        {"101: nine, a second later", 101, "enemy101", 9, 100, false, 1.0f, true},
        {"102: fourteen around the hero, with a warning", 102, "enemy102", 14, 100, true, 1.0f, true},
        {"103: one big zombie at once", 103, "enemy103", 1, 900, false, 0.0f, true},
        {"104: one that is not pushed", 104, "enemy104", 1, 900, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s = Plain(40, 2);
        s.specialId = {c.id};
        s.specialAppear = {10};
        s.specialHp = {900};
        EnemyBorn* born = MakeSpawner(s);
        // Drops what was recorded during setup and by earlier rows, so that only this release's
        // warning is counted.
        heard.clear();
        ints.clear();
        sys().enemyDeadPercent = 11;
        // Two frames are enough for the warning to arrive but only about 0.03 s, far short of the
        // one-second delay checked next.
        Step(2);
        EXPECT_EQ(HeardWith(msg::kZombiesComing, 1), c.warning ? 1 : 0);
        EXPECT_EQ(ActiveUnder(Enemies(), c.object), c.appearsAfter > 0 ? 0 : 1);
        Run(c.appearsAfter + 0.1f);
        // A group counts as one object under the enemies' parent, whatever its size; its members
        // are reached through enemyMoves.
        ASSERT_EQ(ActiveUnder(Enemies(), c.object), 1);
        for (Transform* t : Enemies()->children()) {
            SpecialEnemy* g = t->GetComponent<SpecialEnemy>();
            // Ordinary enemies from the running waves share this parent and have no SpecialEnemy,
            // so they are skipped.
            if (!g) continue;
            ASSERT_EQ(static_cast<int>(g->enemyMoves.size()), c.members);
            for (const Ref<EnemyMove>& m : g->enemyMoves) EXPECT_EQ(m->HP, c.memberHp);
            EXPECT_EQ(g->enemyMoves.front()->beColl, c.pushed);
        }
        Destroy(born->gameObject());
        GameParentManager::DestroyChildren();
        sys().PoolClear();
        sys().enemyDeadPercent = 0;
        Step();
    }
}

TEST_F(SpawnerTest, TheBossComesASecondAfterItsWarning) {
    Stage s = Plain(40, 2);
    s.bossId = 1002;
    s.bossAppear = 80;
    s.bossHp = 5000;
    EnemyBorn* born = MakeSpawner(s);
    // State 1 means the boss is still pending, and 2 that it has been released.
    EXPECT_EQ(born->bossShowState, 1);
    sys().enemyDeadPercent = 80;
    // Two seconds is longer than the warning delay, so a boss wrongly released at exactly 80 would
    // show up here.
    Run(2.0f);
    EXPECT_EQ(HeardWith(msg::kZombiesComing, 2), 0);
    sys().enemyDeadPercent = 81;
    Step(2);
    EXPECT_EQ(HeardWith(msg::kZombiesComing, 2), 1);
    EXPECT_EQ(ActiveUnder(Enemies(), "enemy1002"), 0);
    Run(1.0f);
    ASSERT_EQ(ActiveUnder(Enemies(), "enemy1002"), 1);
    EXPECT_EQ(born->bossShowState, 2);
    for (Transform* t : Enemies()->children())
        if (t->gameObject()->name == "enemy1002(Clone)") {
            const SpecialEnemyTwo* boss = t->GetComponent<SpecialEnemyTwo>();
            ASSERT_NE(boss, nullptr);
            EXPECT_EQ(boss->id, 1002);
            EXPECT_EQ(boss->HP, 5000);
            EXPECT_EQ(boss->totalHp, 5000);
        }
    EXPECT_EQ(ActiveUnder(Effects(), "boss_on"), 1);
}

TEST_F(SpawnerTest, ThresholdsThatCanNoLongerBeReachedAreReleased) {
    // Two enemies and a boss at 95 %: killing both ordinary enemies gives 66 %, and nothing else
    // could raise it. Once they are dead and the waves are over the boss comes anyway.
    Stage s = Plain(2, 1, 20, 1);
    s.bossId = 1001;
    s.bossAppear = 95;
    s.bossHp = 50;
    EnemyBorn* born = MakeSpawner(s);
    Run(1.0f);
    ASSERT_EQ(born->enemyNowNum, 2);
    // The kill counters are set by hand. The boss counts in the total, so two dead out of three
    // give 66, which can never pass 95.
    sys().deadEnemyNum = 2;
    sys().enemyDeadPercent = 66;
    Run(0.5f);
    EXPECT_EQ(born->bossShowState, 1);   // not yet: the deaths may still move the share
    // The release has to fall between 0.5 s and 1.5 s after the last death.
    Run(1.0f);
    EXPECT_EQ(born->bossShowState, 2);
    // State 2 is set before the boss appears; this run covers the second between its warning and
    // its arrival.
    Run(1.2f);
    EXPECT_EQ(ActiveUnder(Enemies(), "enemy1001"), 1);
}

}  // namespace
}  // namespace rh::test
