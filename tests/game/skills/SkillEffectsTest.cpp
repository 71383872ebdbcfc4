// The skills' objects as the dispatcher makes them: each ends once per use and goes back to the
// pool; the robots' staggered blasts, tags and loops; the soldiers' shot interval, targets and
// speed-up; the wave's growth from the template's radius and its push; the barrage's quadrants
// on the circle of radius 9 and the tutorial's row; the ice's easing, hold and its clean-up; the
// orb's flight and arrival; the rules of the skill rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/battle/Effects.h"
#include "content/battle/Enemies.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Visual.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Bullet.h"
#include "game/battle/EnemyMove.h"
#include "game/core/ConfigTables.h"
#include "game/skills/SkillEnergy.h"
#include "game/skills/SkillFightManager.h"
#include "game/skills/SkillFiveIce.h"
#include "game/skills/SkillFourBoom.h"
#include "game/skills/SkillLittleFriend.h"
#include "game/skills/SkillObjects.h"
#include "game/skills/SkillOneRobot.h"
#include "game/skills/SkillTableChecks.h"
#include "game/skills/SkillThreeSoundWave.h"
#include "game/skills/SkillTimeDown.h"
#include "game/skills/SkillTwoFriend.h"
#include "tests/game/skills/SkillFixture.h"

namespace rh::test {
namespace {

// Makes skills the way the game does, by a message to the dispatcher, and follows the objects it
// brings out until they are hidden and back in the pool. A test writes the table rows before Use,
// because a skill takes its numbers as it starts, then runs frames and reads the object's
// components, the sounds played and the messages heard. The parents for effects, enemies and
// bullets and the shared game state join the pieces: skills find targets among the enemies and put
// grenades and bullets under parents the tests search. Times are checked with slack, since things
// happen on whole frames.
class SkillEffectsTest : public SkillTest {
protected:
    // The dispatcher has to exist and have started before the first message is posted, hence the
    // Step. It is looked up by name because its maker's result is not used.
    SkillEffectsTest() {
        content::AddSkillFightManager();
        dispatcher = GameObject::Find("SkillFightManager")->GetComponent<SkillFightManager>();
        Step();
    }

    // What the skill bar's press does: "技能按钮抬起" reaches the dispatcher in the next frame.
    GameObject* Use(int id) {
        auto up = std::make_shared<s_message>(msg::kSkillButtonUp);
        up->m_int = id;
        cmessage_center::Post(up);
        Step();
        const SkillObject* skill = FindSkillObject(id);
        return skill ? Active(skill->path) : nullptr;
    }
    // The active copy of a template under the effect parent, or null.
    static GameObject* Active(std::string_view path) {
        const std::string name = std::string(path.substr(path.rfind('/') + 1)) + "(Clone)";
        for (Transform* t : GameParentManager::effectParent->children())
            if (t->gameObject()->name == name && t->gameObject()->activeSelf()) return t->gameObject();
        return nullptr;
    }
    // An enemy's trigger volume at `at`, tagged `tag`.
    static GameObject* Enemy(Vector3 at, const char* tag = "enemy") {
        GameObject* e = GameObject::Create(tag, GameParentManager::enemyParent);
        e->tag = tag;
        e->transform()->SetPosition(at);
        SphereCollider* c = e->AddComponent<SphereCollider>();
        c->SetIsTrigger(true);
        c->SetRadius(0.8f);
        return e;
    }
    // In the order heard, so neighbouring entries can be subtracted to get intervals.
    std::vector<float> TimesOf(std::string_view type) const {
        std::vector<float> out;
        for (const Ear::Heard& h : ear->heard)
            if (h.type == type) out.push_back(h.time);
        return out;
    }
    SkillFightManager* dispatcher = nullptr;
};

TEST_F(SkillEffectsTest, EverySkillEndsOncePerUseAndGoesBackToThePool) {
    // Short durations and three grenades keep every skill well inside the 5 s run below, whichever
    // of the two columns it reads.
    for (int id = 0; id < 5; ++id) {
        Row(id).duration = 2.0f;   // robots, soldiers, ice
        Row(id).frequency = 3;     // grenades
    }
    for (const SkillObject& s : kSkillObjects) {
        SCOPED_TRACE(std::string(s.path));
        for (int use = 1; use <= 2; ++use) {
            GameObject* go = Use(s.id);
            ASSERT_NE(go, nullptr) << "use " << use;
            Run(5.0f);
            EXPECT_FALSE(go->activeSelf());
            // The count runs on over both uses, so it must be 1 and then 2. An end sent twice, or
            // none at all, breaks it at once.
            EXPECT_EQ(ear->Count(msg::kSkillEnd, s.id), use);
            EXPECT_GE(Queued(s.key), 1u);
        }
    }
    EXPECT_EQ(ear->Count(msg::kSkillEnd), 10);
}

TEST_F(SkillEffectsTest, TheDispatcherPlacesEachSkillAndAimsNoRobotsAway) {
    GameObject* robots = Use(kSkillRobots);
    ASSERT_NE(robots, nullptr);
    EXPECT_EQ(robots->transform()->position(), Vector3(0, -1.8f, 0));
    // The group sits at -1.8 and its robots are laid out that much higher inside it, so both
    // numbers have to change together.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(robots->transform()->GetChild(i)->position().y, 0.0f, 1e-5f) << "robots stand on the ground";
    // The barrage takes its turn from the dispatcher and its place from boomPos. Both are moved
    // off their defaults, or a barrage left at the origin could pass.
    dispatcher->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    dispatcher->boomPos->SetPosition({1, 0, 2});
    GameObject* barrage = Use(kSkillBarrage);
    ASSERT_NE(barrage, nullptr);
    EXPECT_EQ(barrage->transform()->position(), Vector3(1, 0, 2));
    EXPECT_NEAR(Quaternion::Angle(barrage->transform()->rotation(), Quaternion::Euler(0, 30, 0)), 0.0f, 0.01f);
    // The robots' press and release arrive together: the marker is shown and hidden in one go.
    auto down = std::make_shared<s_message>(msg::kSkillDown);
    down->m_int = kSkillRobots;
    // Posted but not yet delivered: the Step inside Use brings the press and the release in the
    // same frame, in this order.
    cmessage_center::Post(down);
    Use(7);   // no skill: nothing is made
    EXPECT_FALSE(dispatcher->skillRange->activeSelf());
    EXPECT_FALSE(dispatcher->beginSkill);
    // A revive's free wave.
    Post(msg::kHeroRevive);
    Step();
    EXPECT_NE(Active("skill/skillThreeSoundWave"), nullptr);
}

TEST_F(SkillEffectsTest, RobotsTauntThenBlowUpOneAfterAnother) {
    Row(kSkillRobots).duration = 3.0f;
    Row(kSkillRobots).RidiculeRage = 7;
    Row(kSkillRobots).explosionRange = 4;
    Row(kSkillRobots).attackRate = 38.7f;
    GameObject* group = Use(kSkillRobots);
    ASSERT_NE(group, nullptr);
    std::vector<SkillOneRobot*> robots = group->GetComponentsInChildren<SkillOneRobot>();
    ASSERT_EQ(robots.size(), 5u);
    for (SkillOneRobot* r : robots) {
        EXPECT_EQ(r->skillRangeCollider->gameObject()->tag, "robot");
        EXPECT_FLOAT_EQ(r->skillRangeCollider->radius(), 7.0f);
    }
    // With a duration of 3 s this leaves 2.4 s on the label. The hum must already be running here,
    // or its silence further down would prove nothing.
    Run(0.6f);
    EXPECT_EQ(robots[0]->skillTimeDown->showText->text, "3") << "2.4 s left, rounded up";
    ASSERT_TRUE(Looping(Sound::RobotHumLoop));
    // 3.6 s in all. The first blast is due at 3.0 s and the fifth at 3.4 s, so the whole row of
    // five is inside the run.
    Run(3.0f);
    const std::vector<float> blasts = TimesOf(msg::kRobotExplode);
    ASSERT_EQ(blasts.size(), 5u);
    // Blasts fall on whole frames, so a gap of 0.1 s can be off by about one frame either way.
    for (size_t i = 1; i < blasts.size(); ++i) EXPECT_NEAR(blasts[i] - blasts[i - 1], 0.1f, 1.5f * kFrame) << "blast " << i;
    for (const Ear::Heard& h : ear->heard) {
        if (h.type == msg::kRobotExplode) {
            // The damage travels in the message's int, so 38.7 arrives as 38.
            EXPECT_EQ(h.value, 38) << "the damage, cut to a whole number";
        }
    }
    // The tag is taken off after the blast, so that a robot that is gone no longer counts as one.
    for (SkillOneRobot* r : robots) EXPECT_EQ(r->skillRangeCollider->gameObject()->tag, "Untagged");
    EXPECT_FALSE(Looping(Sound::RobotHumLoop)) << "a short taunt still stops its hum";
    EXPECT_FALSE(Looping(Sound::RobotBeepLoop));
    EXPECT_EQ(Played(Sound::RobotExplosion), 5);
    Run(0.5f);
    EXPECT_FALSE(group->activeSelf()) << "robot 4 pools the group";
    EXPECT_EQ(Queued("robot"), 1u);
}

// The change of loops lies between 5.4 s and 5.6 s of an 8 s taunt. Hiding the group before its
// end has to stop the sound too, because the blast that would normally end it never comes.
TEST_F(SkillEffectsTest, RobotsHumThenBeepAndFallSilentWhenTheyGo) {
    Row(kSkillRobots).duration = 8.0f;
    GameObject* group = Use(kSkillRobots);
    Run(5.4f);
    EXPECT_TRUE(Looping(Sound::RobotHumLoop));
    EXPECT_FALSE(Looping(Sound::RobotBeepLoop));
    Run(0.2f);
    EXPECT_FALSE(Looping(Sound::RobotHumLoop));
    EXPECT_TRUE(Looping(Sound::RobotBeepLoop));
    group->SetActive(false);   // the battle left under them
    EXPECT_FALSE(Looping(Sound::RobotBeepLoop));
    EXPECT_FALSE(Looping(Sound::RobotHumLoop));
}

TEST_F(SkillEffectsTest, EnemiesCrowdTheRobotsAndTakeTheirBlasts) {
    content::RegisterEnemies();
    content::RegisterBattleEffects();
    Row(kSkillRobots).duration = 6.0f;
    Row(kSkillRobots).attackRate = 1000.0f;
    GameObject* group = Use(kSkillRobots);
    const Vector3 robot = group->transform()->GetChild(0)->position();
    // Set before the enemy is taken and shown. 50 points against a blast of 1000 make one hit
    // enough.
    sys().enemyHp = 50;
    GameObject* zombie = sys().Get("enemy", "little/enemy", GameParentManager::enemyParent);
    zombie->transform()->SetPosition(robot + Vector3(0, 0, 5.5f));
    zombie->SetActive(true);
    // The robots stand for 6 s, so at 5 s the enemy has had time to walk the 5.5 units and still
    // has a robot to stop at. The next 2 s take in the blasts.
    Run(5.0f);
    auto* move = zombie->GetComponent<EnemyMove>();
    EXPECT_FLOAT_EQ(move->enemySpeed, 0.0f) << "it stopped to attack the robot";
    EXPECT_LT(Vector3::Distance(zombie->transform()->position(), robot), 2.3f);
    Run(2.0f);
    EXPECT_FALSE(zombie->activeSelf()) << "the blast killed it";
}

TEST_F(SkillEffectsTest, SoldiersShootAtTheBestHerosPaceAndSpeedUpTheGun) {
    // The best hero is number 2 and the chosen one number 0. Only hero 2's cooldown is set here,
    // so a bulletTime of 1 shows that the best one sets the pace.
    date().maxHeroLv = 2;
    date().chooseHeroLvNum = 0;
    GameDate::Instance().heroManager.heroArray[2].coolDown = 1300;   // one shot a second
    Row(kSkillSoldiers).duration = 5.0f;
    Row(kSkillSoldiers).friendBullteNum = 2;
    Row(kSkillSoldiers).attackRate = 7.0f;
    GameObject* skill = Use(kSkillSoldiers);
    ASSERT_NE(skill, nullptr);
    auto* friends = skill->GetComponent<SkillTwoFriend>();
    EXPECT_FALSE(friends->friends[0]->gameObject()->activeSelf()) << "they appear 0.6 s on";
    Enemy({0, 0, 9});
    Run(0.65f);   // messages arrive a frame after they are posted
    EXPECT_EQ(ear->Count(msg::kAttackSpeedUp), 1);
    EXPECT_TRUE(friends->friends[0]->gameObject()->activeSelf());
    SkillLittleFriend* shooter = friends->skillLittleFriends[0];
    EXPECT_FLOAT_EQ(shooter->bulletTime, 1.0f);
    EXPECT_FLOAT_EQ(shooter->damage, 7.0f);
    Run(0.1f);
    EXPECT_TRUE(shooter->canAttack);
    EXPECT_TRUE(shooter->friendAnim->GetBool("attack"));
    // About 3.8 s since the press. The enemy was found at about 0.7 s, so shots are due at about
    // 1.7, 2.7 and 3.7 s, and the fourth not yet.
    Run(3.05f);
    // Two soldiers, a shot a second each from a second after they found the enemy: three each.
    int groups = 0;
    for (Transform* t : GameParentManager::bulletParent->children())
        if (t->gameObject()->name == "7") {
            ++groups;
            EXPECT_EQ(t->gameObject()->GetComponent<Bullet>()->recycleStr, "bulletFather2");
        }
    EXPECT_EQ(groups, 6);
    Run(0.9f);   // 1 s before the end (5 s after they came) they start to leave
    EXPECT_EQ(Played(Sound::SoldiersTeleport), 2);
    // Brings the clock to about 5.7 s, past the end at 0.6 + 5 = 5.6 s. The gun's speed-up has to
    // be taken back exactly once, or it would outlast the soldiers.
    Run(1.0f);
    EXPECT_EQ(ear->Count(msg::kSkillEnd, kSkillSoldiers), 1);
    EXPECT_EQ(ear->Count(msg::kAttackSpeedDown), 1);
    EXPECT_FALSE(friends->friends[0]->gameObject()->activeSelf());
}

TEST_F(SkillEffectsTest, ASoldierWhoseTargetDiesStopsUntilItFindsAnother) {
    Row(kSkillSoldiers).duration = 3.0f;
    GameObject* skill = Use(kSkillSoldiers);
    SkillLittleFriend* shooter = skill->GetComponent<SkillTwoFriend>()->skillLittleFriends[0];
    GameObject* first = Enemy({-3, 0, 8});
    Run(0.8f);
    ASSERT_EQ(shooter->enemyTarget.get(), first->transform());
    // A killed enemy goes inactive but is not destroyed, so a pointer to it stays valid. The
    // soldier has to look at whether the target is still active, not only at whether it exists.
    first->SetActive(false);   // it died
    Run(0.1f);
    EXPECT_FALSE(shooter->canAttack);
    EXPECT_EQ(shooter->enemyTarget.get(), nullptr);
    GameObject* second = Enemy({3, 0, 8}, "enemy2");
    Run(0.1f);
    EXPECT_EQ(shooter->enemyTarget.get(), second->transform());
    EXPECT_TRUE(shooter->canAttack);
    // A destroyed target (a boss gone with its scene) is gone too.
    Destroy(second);
    Run(0.1f);
    EXPECT_FALSE(shooter->canAttack);
    // A copy back from the pool starts afresh: no stale target from its last use.
    GameObject* third = Enemy({0, 0, 8});
    // Past the end of this use at 0.6 + 3 = 3.6 s, with an enemy still in reach. So the target is
    // cleared by the ending and not for want of enemies.
    Run(3.0f);
    ASSERT_FALSE(skill->activeSelf());
    EXPECT_EQ(shooter->enemyTarget.get(), nullptr);
    EXPECT_FALSE(shooter->canAttack);
    GameObject* other = Use(kSkillSoldiers);   // one copy in the queue: a second is made
    ASSERT_NE(other, skill);
    Run(3.7f);
    // With the third enemy gone and the first two inactive or destroyed, the one placed next is
    // the only target. It stands behind the hero, so a target found below must be new.
    third->SetActive(false);
    Enemy({0, 0, -8});
    ASSERT_EQ(Use(kSkillSoldiers), skill) << "the oldest copy comes back";
    Run(0.8f);
    EXPECT_NE(shooter->enemyTarget.get(), nullptr);
    EXPECT_TRUE(shooter->canAttack);
}

// The radius grows by 30 units a second from the template's value to pushRage, and whatever it
// reaches is carried along on its edge. An enemy at (0, 0, 2) ends at about (0, 0, 9): the
// distance changes, the direction does not. One at 12 is outside the reach of 9 and keeps its
// place.
TEST_F(SkillEffectsTest, TheWaveGrowsFromItsTemplatesRadiusAndShovesEnemiesOut) {
    Row(kSkillSoundWave).pushRage = 9.0f;
    GameObject* near = Enemy({0, 0, 2});
    GameObject* boss = Enemy({-1.5f, 0, -1.5f}, "boss");
    GameObject* far = Enemy({12, 0, 0});
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        // The first wave left this enemy at the edge, so it goes back inside. The boss stays out
        // there and the second wave finds it at its own limit.
        near->transform()->SetPosition({0, 0, 2});
        GameObject* wave = Use(kSkillSoundWave);
        ASSERT_NE(wave, nullptr);
        auto* w = wave->GetComponent<SkillThreeSoundWave>();
        const float start = w->skillRange->radius();
        // A radius kept from an earlier use would start near 9 here, and the wave would have
        // nowhere to grow.
        EXPECT_LT(start, 1.6f) << "from the template's radius";
        Run(0.1f);
        EXPECT_NEAR(w->skillRange->radius() - start, 3.0f, 0.55f) << "30 units a second";
        // The child is drawn by its width, which is twice the radius, so picture and trigger stay
        // the same size.
        EXPECT_FLOAT_EQ(w->child->localScale().x, 2.0f * w->skillRange->radius());
        Run(0.4f);
        EXPECT_NEAR(w->skillRange->radius(), 9.0f, 0.41f);
        EXPECT_NEAR(near->transform()->position().magnitude(), w->skillRange->radius(), 0.01f);
        EXPECT_NEAR(near->transform()->position().normalized().z, 1.0f, 1e-4f) << "straight out from the hero";
        EXPECT_NEAR(boss->transform()->position().magnitude(), w->skillRange->radius(), 0.01f);
        EXPECT_EQ(far->transform()->position(), Vector3(12, 0, 0));
        Run(1.2f);
        EXPECT_FALSE(wave->activeSelf());
        EXPECT_EQ(ear->Count(msg::kSkillEnd, kSkillSoundWave), use);
        Step();
    }
}

TEST_F(SkillEffectsTest, GrenadesFallQuadrantAfterQuadrantOnTheCircleOfNine) {
    Row(kSkillBarrage).frequency = 6;
    Row(kSkillBarrage).attackRate = 120.0f;
    Row(kSkillBarrage).explosionRange = 5;
    GameObject* barrage = Use(kSkillBarrage);
    ASSERT_NE(barrage, nullptr);
    auto* boom = barrage->GetComponent<SkillFourBoom>();
    EXPECT_EQ(boom->handBoomNum, 6);
    EXPECT_EQ(Played(Sound::BarrageStart), 1);
    Run(0.45f);
    EXPECT_EQ(Heard(msg::kGrenadeBarrage), 1) << "the camera shakes 0.4 s on";
    // A ring, then 0.2 s later the grenade in it.
    GameObject* ring = Active("skill/boomShowRange");
    ASSERT_NE(ring, nullptr);
    // The ring shows the blast's range at 0.7 of its number: 5 * 0.7 = 3.5.
    EXPECT_FLOAT_EQ(ring->transform()->localScale().x, 5.0f * 0.7f);
    Run(0.2f);
    GameObject* grenade = nullptr;
    for (Transform* t : GameParentManager::effectParent->children())
        if (t->gameObject()->name == "120") grenade = t->gameObject();
    ASSERT_NE(grenade, nullptr) << "named with its damage";
    EXPECT_EQ(grenade->transform()->position(), ring->transform()->position());
    EXPECT_EQ(Played(Sound::GrenadeLand), 1);
    Run(1.2f);
    EXPECT_FALSE(ring->activeSelf()) << "a ring is gone 0.8 s after it showed";
    EXPECT_EQ(ear->Count(msg::kSkillEnd, kSkillBarrage), 1) << "after the sixth grenade";
    EXPECT_GE(Queued(SkillFourBoom::kGrenadeKey), 1u);
    EXPECT_EQ(Queued("handboom"), 0u) << "the partners' grenades are not these";

    // The landing points: whatever the table's ranges, the circle of 9, quadrant after quadrant,
    // and the quadrant goes on from one use to the next (six grenades: the next is quadrant 2).
    EXPECT_EQ(boom->bornRangeLine, 2);
    // Eight points go twice round the quadrants, in the order 2, 3, 0, 1, so the step back from 3
    // to 0 is covered as well.
    for (int i = 0; i < 8; ++i) {
        const int q = (2 + i) % 4;
        const Vector3 p = boom->NextLandingPoint();
        EXPECT_NEAR(Vector3(p.x, 0, p.z).magnitude(), 9.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.y, -0.3f);
        // A turn about the y axis takes +x towards -z, so the sign of atan2 is reversed. The point
        // (0, -0.3, -9) gives atan2 = -90 and so an angle of 90, the start of quadrant 1. Negative
        // results get 360 added to match the range drawn from.
        float a = -std::atan2(p.z, p.x) * Mathf::Rad2Deg;   // the angle drawn, 0..360
        if (a < 0) a += 360.0f;
        EXPECT_GE(a, 90.0f * static_cast<float>(q) - 0.01f) << "grenade " << i;
        EXPECT_LT(a, 90.0f * static_cast<float>(q + 1)) << "grenade " << i;
    }
}

// The player is at level 2, whose row gives four grenades. In the scene "teacher" the level is
// ignored and the row for level 19 is used, with nine.
TEST_F(SkillEffectsTest, TheTutorialsBarrageIsAlwaysRow82) {
    Row(kSkillBarrage, 19).frequency = 9;
    Row(kSkillBarrage, 2).frequency = 4;
    Levels({{kSkillBarrage, 2}});
    struct Case {
        const char* scene;
        int grenades;
    };
    for (const Case c : {Case{"teacher", 9}, Case{"cityBattle", 4}}) {
        SCOPED_TRACE(c.scene);
        sys().sceneName = c.scene;
        GameObject* go = Use(kSkillBarrage);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->GetComponent<SkillFourBoom>()->handBoomNum, c.grenades);
        // The nine-grenade barrage must be over before the next case, because Use returns the
        // first active copy it meets.
        Run(4.0f);
    }
}

// The speed factor moves towards 1 - DownRate by 20 a second, a third per frame at 60 frames a
// second. For 0.6 it goes 1, 0.667, 0.4, the last step cut at the goal; for 0.3 one cut step gives
// 0.7. A goal within 0.1 counts as reached, so for 0.05 the factor stays at 1 and the field goes
// straight to holding.
TEST_F(SkillEffectsTest, TheIceSlowsTheEnemiesHoldsAndGivesTheSpeedBack) {
    struct Case {
        const char* name;
        float downRate;
        float slowest;     // the speed factor it brings the enemies to
        int easingFrames;
    };
    const Case cases[] = {
        {"by 0.6: two frames at 20 a second", 0.6f, 0.4f, 2},
        {"by 0.3: one frame", 0.3f, 0.7f, 1},
        {"by 0.05: already within 0.1", 0.05f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row(kSkillIce).DownRate = c.downRate;
        Row(kSkillIce).duration = 3.0f;
        // The sound count runs on through all the cases, so each one compares with its own start.
        const int before = Played(Sound::IceField);
        GameObject* ice = Use(kSkillIce);
        ASSERT_NE(ice, nullptr);
        auto* field = ice->GetComponent<SkillFiveIce>();
        EXPECT_TRUE(Looping(Sound::IceField));
        Step(c.easingFrames);
        EXPECT_NEAR(sys().speedRate, c.slowest, 1e-5f);
        Step();
        EXPECT_EQ(field->state, 1) << "holding";
        Run(1.45f);
        EXPECT_FALSE(Looping(Sound::IceField)) << "the frost loop lasts 1.41 s";
        EXPECT_EQ(Played(Sound::IceField), before + 2) << "then it sounds once more";
        EXPECT_NEAR(sys().speedRate, c.slowest, 1e-5f);
        // Together with the frames before, a little over 3 s: the duration is over, the field is
        // hidden and the enemies have their full speed back.
        Run(1.6f);
        EXPECT_FALSE(ice->activeSelf());
        EXPECT_FLOAT_EQ(sys().speedRate, 1.0f);
        Step();
    }
    EXPECT_EQ(ear->Count(msg::kSkillEnd, kSkillIce), 3);
}

// The field still has over 8 s to go when it is destroyed. The speed factor belongs to the shared
// game state, so without the clean-up all enemies would stay slow after the ice is gone.
TEST_F(SkillEffectsTest, IceHiddenMidwayGivesTheSpeedBackAndFallsSilent) {
    Row(kSkillIce).DownRate = 0.5f;
    Row(kSkillIce).duration = 9.0f;
    GameObject* ice = Use(kSkillIce);
    Run(0.5f);
    ASSERT_LT(sys().speedRate, 1.0f);
    ASSERT_TRUE(Looping(Sound::IceField));
    Destroy(ice);
    Step();
    EXPECT_FLOAT_EQ(sys().speedRate, 1.0f);
    EXPECT_FALSE(Looping(Sound::IceField));
}

TEST_F(SkillEffectsTest, AnOrbRestsThenArcsToTheBarInOneAndAHalfSeconds) {
    const float shownAt = Time::time;
    GameObject* orb = battle::ShowEffect(SkillEnergy::kPoolKey, "Skill/energy", {4, 0, 6}, Quaternion::identity());
    ASSERT_NE(orb, nullptr);
    auto* energy = orb->GetComponent<SkillEnergy>();
    EXPECT_EQ(sys().enegyImagePosition, Vector3(-9, 2, -25.3f)) << "before any measurement";
    // The flight starts 1.3 s after the orb is shown. The checks at 1.2 s and 1.35 s lie on either
    // side of it, and the target is changed once before and once after.
    Run(1.2f);
    EXPECT_FALSE(energy->jumpInit);
    EXPECT_TRUE(energy->energyEffect->isPlaying()) << "the trail lit 0.3 s on";
    sys().enegyImagePosition = {-5, 0, -20};   // measured before the flight: it flies there
    Run(0.15f);
    ASSERT_TRUE(energy->jumpInit);
    sys().enegyImagePosition = {50, 0, 50};    // measured during it: it does not turn
    // The end point is taken once, as the flight begins, so the arc keeps its shape even if the
    // bar's measured place changes on the way.
    EXPECT_EQ(energy->posEnd, Vector3(-5, 0, -20));
    float highest = 0.0f;
    // 120 frames are 2 s, more than the 1.5 s of flight, and end the loop if the orb never
    // arrives.
    for (int f = 0; f < 120 && orb->activeSelf(); ++f) {
        Step();
        highest = std::max(highest, orb->transform()->position().y);
    }
    EXPECT_FALSE(orb->activeSelf());
    const float arrivedAt = Time::time;
    // The orb posts its energy as it arrives, and one more frame delivers it.
    Step();
    EXPECT_NEAR(highest, 7.5f, 1.5f) << "the arc peaks half way";
    EXPECT_EQ(Heard(msg::kEnergyAdd), 1);
    EXPECT_GE(Queued(SkillEnergy::kPoolKey), 1u);
    EXPECT_NEAR(arrivedAt - shownAt, 1.3f + 1.5f, 0.1f) << "rest, glow, flight";
}

// No whole number of 0.13 s frames makes 1.5 s, and at 0.5 s the flight is three frames long. So
// arrival cannot depend on a frame that falls exactly on the end point; passing it has to count,
// and only once.
TEST_F(SkillEffectsTest, AnOrbArrivesAtLongFrames) {
    for (float frame : {0.1f, 0.13f, 0.5f}) {
        SCOPED_TRACE(frame);
        const int before = Heard(msg::kEnergyAdd);
        GameObject* orb = battle::ShowEffect(SkillEnergy::kPoolKey, "Skill/energy", {15, 0, 10}, Quaternion::identity());
        for (int f = 0; f < 200 && orb->activeSelf(); ++f) Step(1, frame);
        Step();
        EXPECT_FALSE(orb->activeSelf()) << "it arrived";
        EXPECT_EQ(Heard(msg::kEnergyAdd), before + 1);
    }
}

TEST_F(SkillEffectsTest, TheLabelShowsWholeSecondsRoundedUp) {
    GameObject* label = sys().LoadTimeDown(GameObject::Create("owner")->transform());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->transform()->localPosition(), Vector3(0, 7, 0));
    auto* down = label->GetComponent<SkillTimeDown>();
    // Rounding up keeps 1 on the label until the time has run out. The ceiling of -0.01 is a
    // negative zero in floating point, and the label has to show it as a plain 0.
    for (auto [seconds, text] : {std::pair{4.2f, "5"}, {5.0f, "5"}, {0.01f, "1"}, {-0.01f, "0"}}) {
        down->ShowSecondsLeft(seconds);
        EXPECT_EQ(down->showText->text, text) << seconds;
    }
}

// Every case starts from the loaded table, changes one row and expects either no problem or
// exactly one, so a rule that also fires for a good value is caught. The limits are tried from
// both sides: a push of 18 passes and 18.5 does not. Bullets and grenades carry their damage in
// their names, so it must be whole, while robots may have 12.25.
TEST_F(SkillEffectsTest, TheSkillRowsMustKeepTheRulesTheSkillsNeed) {
    struct Case {
        const char* name;
        int row;
        std::function<void(Skill&)> change;
        const char* problem;   // "" none
    };
    const Case cases[] = {
        {"as shipped", 0, [](Skill&) {}, ""},
        {"a cost of 0", 22, [](Skill& s) { s.rage = 0; }, "skillArray[22].rage: expected an energy cost above 0 and at most 100, found 0"},
        {"a cost above the top", 5, [](Skill& s) { s.rage = 120; }, "skillArray[5].rage"},
        {"a negative cooldown", 3, [](Skill& s) { s.coolDown = -1; }, "skillArray[3].coolDown"},
        {"a negative duration", 90, [](Skill& s) { s.duration = -0.5f; }, "skillArray[90].duration"},
        {"ice that stops the enemies", 88, [](Skill& s) { s.DownRate = 1.0f; }, "skillArray[88].DownRate"},
        {"ice that turns them back", 89, [](Skill& s) { s.DownRate = -0.2f; }, "skillArray[89].DownRate"},
        {"a wave beyond the spawn ring", 44, [](Skill& s) { s.pushRage = 18.5f; }, "skillArray[44].pushRage: expected 0 to 18"},
        {"the wave to the ring's edge", 44, [](Skill& s) { s.pushRage = 18.0f; }, ""},
        {"soldiers with no such bullets", 21, [](Skill& s) { s.friendBullteNum = 9; },
         "skillArray[21].friendBullteNum: no bullet group \"little/bulletFather9\""},
        {"soldiers' damage not whole", 25, [](Skill& s) { s.attackRate = 3.5f; }, "skillArray[25].attackRate: expected a whole number"},
        {"barrage damage not whole", 70, [](Skill& s) { s.attackRate = 12.25f; }, "skillArray[70].attackRate"},
        {"robots may hurt by parts", 7, [](Skill& s) { s.attackRate = 12.25f; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so that a change neither reaches the next case nor the shared
        // tables.
        ConfigTables tables;
        tables.skills = GameDate::Instance().skills;
        c.change(tables.skills.skillArray[static_cast<size_t>(c.row)]);
        const std::vector<std::string> problems = CheckSkillTable(tables);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
        } else {
            // Ends the test when the count is wrong, so problems[0] is read only if it exists.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find("Configs/Skills: "), std::string::npos) << problems[0];
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
    }
}

}  // namespace
}  // namespace rh::test
