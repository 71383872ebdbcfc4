// The fight behind the idle panel, in the menu scene with the game's content: the squad's models
// on the spots, the waves and their length by squad size, the heroes shooting what comes in
// range, the boxes that fly to the chest, enemies that get through, and closing the panel.
#include "tests/game/idle/IdleFixture.h"

#include "engine/core/Prefab.h"
#include "game/core/GameDate.h"

namespace rh::test {
namespace {

class IdleFight : public IdleTest {
protected:
    // Objects shown now whose pool key is `key` (the template's name), anywhere in the scene.
    static int ShownCopies(std::string_view key) {
        int n = 0;
        for (Transform* parent : {GameParentManager::effectParent.get(), GameParentManager::enemyParent.get()})
            if (parent)
                for (Transform* child : parent->children())
                    n += child->gameObject()->activeSelf() && StripClone(child->gameObject()->name) == key ? 1 : 0;
        return n;
    }
    static size_t Queued(std::string_view key) {
        auto it = sys().recyclePool.find(key);
        return it == sys().recyclePool.end() ? 0 : it->second.size();
    }
    HangUpHeroControl* Spot(int i) const { return fight()->heroControlScrites[static_cast<size_t>(i)]; }
};

// A squad message that says nothing changed leaves the models standing; a changed one puts the
// new squad's models up and returns the old ones to the pool.
TEST_F(IdleFight, TheSquadsModelsStandOnTheSpots) {
    StoreBoard({0, 1, 2});
    OpenIdle(Record([](Date& d) { d.hangUpHeroList = {0, 2}; }));
    ASSERT_EQ(fight()->chooseHeroIds, (std::vector<int32_t>{0, 2}));
    GameObject* first = fight()->chooseHeroObj[0];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), h.Find(content::IdleSpot(0))->transform());
    EXPECT_EQ(Spot(1)->heroId, 2);
    h.RunSeconds(0.3);
    EXPECT_TRUE(first->transform()->Find("shadows")->gameObject()->activeSelf());

    PostSquad(msg::kIdleHeroesOpen, {1}, false);
    h.Step(2);
    EXPECT_EQ(fight()->chooseHeroObj.size(), 2u);
    EXPECT_EQ(fight()->chooseHeroObj[0].get(), first);
    EXPECT_EQ(fight()->chooseHeroIds, (std::vector<int32_t>{0, 2}));

    PostSquad(msg::kIdleHeroesOpen, {1}, true);
    h.Step(2);
    EXPECT_EQ(fight()->chooseHeroIds, (std::vector<int32_t>{1}));
    ASSERT_EQ(fight()->chooseHeroObj.size(), 1u);
    EXPECT_EQ(StripClone(fight()->chooseHeroObj[0]->name), "hero2");
    EXPECT_EQ(Queued("hero1"), 1u);
    EXPECT_EQ(Queued("hero3"), 1u);
    EXPECT_EQ(Spot(1)->player.get(), nullptr);
}

// A hero row naming a model the content lacks leaves that spot empty (the pool names the
// template) and the others filled.
TEST_F(IdleFight, AMissingHeroModelLeavesItsSpotEmpty) {
    StoreBoard({0, 1});
    OpenIdle();
    GameDate::Instance().heroManager.heroArray[1].model = "hero99";
    h.ExpectErrorLine("HeroModel/hero99");
    PostSquad(msg::kIdleHeroesOpen, {1, 0}, true);
    h.Step(2);
    ASSERT_EQ(fight()->chooseHeroObj.size(), 2u);
    EXPECT_EQ(fight()->chooseHeroObj[0].get(), nullptr);
    EXPECT_EQ(Spot(0)->player.get(), nullptr);
    EXPECT_NE(fight()->chooseHeroObj[1].get(), nullptr);
    EXPECT_EQ(Spot(1)->heroId, 0);
}

// A wave of eight brings eight enemies with four heroes, four with two, two with one and one
// without heroes; after the last wave the waves start over.
TEST_F(IdleFight, FewerHeroesEndEachWaveSooner) {
    StoreBoard({0});
    OpenIdle();
    struct Case {
        int32_t heroes;
        std::vector<int64_t> waves;   // enemies of the first three waves
    };
    const Case cases[] = {{4, {8, 8, 8}}, {2, {4, 4, 4}}, {1, {2, 2, 2}}, {0, {1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroes);
        HangUpFightControl& f = *fight();
        f.enemyNumlist = {8, 8};
        f.stage.enemyNum = 16;
        f.bornNeedTime = 0.5f;
        f.bornVectList.clear();
        f.enemyNowWaveNum = f.nowWaveNum = f.enemyNowNum = 0;
        f.countTime = 100.0f;
        sys().upHeroNum = c.heroes;
        std::vector<int64_t> waves;
        int64_t start = f.enemiesSpawned();
        int32_t wave = 0;
        int startedOver = 0;
        for (int frame = 0; frame < 60 * 20 && waves.size() < 3; ++frame) {
            h.Step();
            if (f.enemyNowWaveNum > wave) {   // a wave ended
                waves.push_back(f.enemiesSpawned() - start);
                start = f.enemiesSpawned();
            } else if (f.enemyNowWaveNum < wave) {
                ++startedOver;
            }
            wave = f.enemyNowWaveNum;
        }
        EXPECT_EQ(waves, c.waves);
        EXPECT_GE(startedOver, 1) << "the two waves came again";
    }
}

// The heroes shoot what comes in range; the dead leave boxes that fly to the chest and burst
// there; no damage number shows and no balance changes.
TEST_F(IdleFight, TheSquadShootsAndTheDeadLeaveBoxesForTheChest) {
    StoreBoard({9, 9, 9, 9});
    OpenIdle(Record([](Date& d) {
        d.maxHeroLv = 9;
        d.hangUpHeroList = {9, 9, 9, 9};
        d.goldNum = 500;
    }));
    const Date before = date();
    const int shots = Played(Sound::GunShot);
    bool boxSeen = false;
    ASSERT_TRUE(h.RunUntil([&] {
        boxSeen = boxSeen || ShownCopies("boxCoinFly") > 0;
        return HeardCount(msg::kEnemyDead) >= 10 && Queued("energy_baozha") + static_cast<size_t>(ShownCopies("energy_baozha")) > 0;
    }, 60.0));
    EXPECT_TRUE(boxSeen);
    EXPECT_GT(Played(Sound::GunShot), shots);
    EXPECT_EQ(sys().recyclePool.count("damageShow") + sys().recyclePool.count("damageHighShow"), 0u);
    EXPECT_EQ(ShownCopies("damageShow"), 0);
    EXPECT_EQ(HeardCount(msg::kGameFailed), 0);
    EXPECT_EQ(date().goldNum, before.goldNum);
    EXPECT_EQ(date().nowScore, before.nowScore);
    EXPECT_EQ(date().handboomNum, before.handboomNum);
}

// With nobody to shoot them, the enemies walk up to the chest and leave the field there: no
// "gameFailed", no box, and never more on the field than one round of waves brings.
TEST_F(IdleFight, EnemiesThatGetThroughLeaveTheField) {
    StoreBoard({0});
    OpenIdle();
    PostSquad(msg::kIdleHeroesOpen, {}, true);
    sys().upHeroNum = 0;   // what the panel says of an empty squad
    h.Step(2);
    EXPECT_TRUE(fight()->chooseHeroObj.empty());
    EXPECT_TRUE(fight()->canAttack);
    const int64_t spawned = fight()->enemiesSpawned();
    int most = 0;
    for (int s = 0; s < 120; ++s) {
        h.RunSeconds(1.0);
        most = std::max(most, LiveEnemies());
    }
    EXPECT_GT(fight()->enemiesSpawned() - spawned, 20);
    EXPECT_EQ(HeardCount(msg::kGameFailed), 0);
    EXPECT_EQ(HeardCount(msg::kEnemyDead), 0);
    EXPECT_LE(most, fight()->stage.enemyNum);
    EXPECT_LE(Queued("enemy") + static_cast<size_t>(LiveEnemies()), static_cast<size_t>(fight()->stage.enemyNum) + 2);
}

// Leaving the tab stops spawning and shooting and hides the view (the menu's own view comes
// back); enemies on the field stand still until the tab opens again.
TEST_F(IdleFight, ClosingThePanelStopsSpawningAndShooting) {
    StoreBoard({5, 5, 5, 5});
    OpenIdle(Record([](Date& d) {
        d.maxHeroLv = 5;
        d.hangUpHeroList = {5, 5, 5, 5};
    }));
    EXPECT_FALSE(h.Find("menuView", true)->activeSelf());
    ASSERT_TRUE(h.RunUntil([&] { return LiveEnemies() >= 3 && sys().isEnemy; }, 30.0));
    ASSERT_TRUE(h.Press(content::kMenuTabs[2]).ok);
    h.Step(3);
    EXPECT_FALSE(fight()->canAttack);
    EXPECT_FALSE(sys().fightIsRun);
    EXPECT_FALSE(sys().isEnemy);
    EXPECT_FALSE(Shown(content::kIdleFightView));
    EXPECT_TRUE(h.Find("menuView")->activeSelf());
    const int64_t spawned = fight()->enemiesSpawned();
    const int shots = Played(Sound::GunShot);
    Transform* standing = nullptr;
    for (Transform* e : GameParentManager::enemyParent->children())
        if (e->gameObject()->activeSelf()) standing = e;
    ASSERT_NE(standing, nullptr);
    const Vector3 at = standing->position();
    h.RunSeconds(10);
    EXPECT_EQ(fight()->enemiesSpawned(), spawned);
    EXPECT_EQ(Played(Sound::GunShot), shots);
    EXPECT_EQ(standing->position(), at);
    // Back on the tab: the squad comes again and the fight goes on.
    ASSERT_TRUE(h.Press(content::kMenuTabs[4]).ok);
    h.RunSeconds(5);
    EXPECT_TRUE(Shown(content::kIdleFightView));
    EXPECT_GT(fight()->enemiesSpawned(), spawned);
}

}  // namespace
}  // namespace rh::test
