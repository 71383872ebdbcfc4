// The hero's assets with the game's components, on a bare engine: the fire joystick driven by a
// finger (and by the desktop's keys), Esc pausing a fight, the templates the hero's half loads,
// the helicopter letting the hero down in time, and a hero model shooting an enemy.
#include <charconv>

#include "content/battle/Bullets.h"
#include "content/battle/Hero.h"
#include "content/battle/Joystick.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/KeyBindings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiQuery.h"
#include "game/battle/Bullet.h"
#include "game/battle/FightManager.h"
#include "game/battle/FightPauseKeys.h"
#include "game/battle/Gun.h"
#include "game/battle/HandBoomControl.h"
#include "game/battle/Helicopter.h"
#include "game/battle/Player.h"
#include "game/battle/YaoGanControl.h"
#include "tests/game/battle/HeroFixture.h"

namespace rh::test {
namespace {

class HeroContentTest : public HeroTestBase {
protected:
    // The canvas name matters: the tests press the joystick by the path "Canvas/YaoGan". The
    // hero's templates are registered here as well, before a test loads one.
    HeroContentTest() {
        content::RegisterBattleHero();
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        joystick = content::BuildJoystick(canvas->transform());
        stick = joystick->GetComponent<YaoGanControl>();
    }
    // The pad is the part that moves with the finger, so its position tells where the joystick is
    // drawn at the moment.
    Vector3 PadPosition() const { return stick->yaoGanFather->position(); }

    GameObject* joystick = nullptr;
    YaoGanControl* stick = nullptr;
};

TEST_F(HeroContentTest, AFingerOnTheJoystickFiresWhileHeld) {
    // The joystick ignores presses while the hero is being let down, up to 5.5 s; six seconds put
    // the test past that.
    Run(6.0f);
    const Vector3 rest = PadPosition();
    const WidgetPointer press = HoldWidget("Canvas/YaoGan");
    ASSERT_TRUE(press.ok) << press.error;
    Step(2);
    EXPECT_TRUE(stick->isturn);
    // Two steps with the finger down give a single message: firing is announced when the hold
    // begins and not on each frame.
    EXPECT_EQ(Heard(msg::kFire), 1);
    EXPECT_TRUE(stick->clickAnim->GetBool("move"));

    // The finger moves relative to the point it pressed, without being lifted, so this is a drag
    // and not a new press.
    MovePointer(press.point + Vector2(40, 25));
    Step(1);
    EXPECT_NEAR(PadPosition().x, press.point.x + 40, 0.5f) << "the pad follows the finger";

    ReleasePointer();
    // The two short runs straddle the grace time: 0.1 s after release he still fires, at 0.2 s he
    // has stopped.
    Run(0.1f);
    EXPECT_TRUE(stick->isturn) << "0.15 s of grace";
    Run(0.1f);
    EXPECT_FALSE(stick->isturn);
    EXPECT_EQ(Heard(msg::kStopFire), 1);
    EXPECT_EQ(PadPosition(), rest) << "the pad goes back to its rest point";
}

TEST_F(HeroContentTest, TheFireActionHoldsTheJoystick) {
    Run(6.0f);
    // The return value tells that somebody took the action, so the joystick has to be listening
    // under the name "fire".
    EXPECT_TRUE(KeyBindings::Get().OnAction("fire", true));
    Step(2);
    EXPECT_TRUE(stick->isturn);
    // A second is far longer than the 0.15 s of grace, so a hold that was noted just once at the
    // press would have run out by now.
    Run(1.0f);
    EXPECT_TRUE(stick->isturn) << "a held key holds the joystick";
    KeyBindings::Get().OnAction("fire", false);
    // Letting go of the key ends the hold after the same grace as lifting a finger, and 0.3 s is
    // past it.
    Run(0.3f);
    EXPECT_FALSE(stick->isturn);
}

TEST_F(HeroContentTest, ThePauseActionAndFocusLossPauseTheFight) {
    GameObject* panel = GameObject::Create("timeDownPanel");
    // The panel starts hidden, so its being active later shows that pausing opened it.
    panel->SetActive(false);
    FightManager* fight = GameObject::Create("FightManager")->AddComponent<FightManager>();
    fight->timeDownPanel = panel;
    Run(1.0f);
    ASSERT_TRUE(sys().fightIsRun);

    // Press and release get a step each, so that the next call counts as a new press and not as
    // the same key still held. The steps also work while the time scale is 0, which lets the
    // second press end the pause.
    auto key = [this] {   // Esc, the player's own key or a gamepad's Start
        Input::FeedButton(FightPauseKeys::kAction, true);
        Step(1);
        Input::FeedButton(FightPauseKeys::kAction, false);
        Step(1);
    };
    key();
    EXPECT_EQ(Time::timeScale, 0.0f) << "the action pauses as the pause button does";
    EXPECT_TRUE(panel->activeSelf());
    key();
    EXPECT_EQ(Time::timeScale, 1.0f) << "and continues from the pause panel";
    EXPECT_FALSE(panel->activeSelf());

    // No step follows the change of focus: the pause has to take hold at once.
    Application::SetFocus(false);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(panel->activeSelf());
    Application::SetFocus(true);
    EXPECT_EQ(Time::timeScale, 0.0f) << "coming back does not continue by itself";
    // After a loss of focus the player continues with the same action that ends an ordinary pause.
    key();
    EXPECT_EQ(Time::timeScale, 1.0f);

    // With the fight over both ways into the pause are tried, the action and the loss of focus,
    // and time has to keep running after both.
    sys().fightIsRun = false;   // over: the game-over panel is not paused
    key();
    Application::SetFocus(false);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

// Every template the hero's half loads exists and carries what its users expect.
TEST_F(HeroContentTest, Templates) {
    Transform* parent = GameObject::Create("templates")->transform();
    // A missing template is reported with its path and gives null, but the test goes on; that is
    // why the callers assert before they look inside.
    auto make = [&](const std::string& path) -> GameObject* {
        const Prefab* p = Resources::Load(path);
        EXPECT_NE(p, nullptr) << path;
        return p ? Instantiate(*p, parent) : nullptr;
    };
    // Levels 0 to 39 are all tried, so a level whose path leads to no template shows up by its
    // number.
    for (int level = 0; level < 40; ++level) {
        SCOPED_TRACE(level);
        GameObject* hero = make(content::HeroModelPath(level));
        ASSERT_NE(hero, nullptr);
        EXPECT_NE(hero->GetComponent<Player>(), nullptr);
        // This sphere on the root finds targets. It has to be a trigger, and with a root scale
        // other than one its radius would no longer be the reach in world units.
        auto* sphere = hero->GetComponent<SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger());
        EXPECT_EQ(hero->transform()->localScale(), Vector3::one()) << "the target sphere's reach is in world units";
        EXPECT_NE(hero->tag, "Player") << "only the small body ends the battle";
        ASSERT_NE(hero->transform()->Find("gun"), nullptr);
        EXPECT_NE(hero->transform()->Find("gun")->GetComponent<Gun>(), nullptr);
        EXPECT_NE(hero->transform()->Find("shadows"), nullptr);
        EXPECT_TRUE(hero->GetComponent<Player>()->originGun);
        EXPECT_TRUE(hero->GetComponent<Player>()->gunFather);
    }
    // The small body is a template of its own and carries the tag the hero's root must not have.
    EXPECT_EQ(make("HeroModel/heroCollider")->tag, "Player");
    for (int id = 0; id <= 3; ++id) EXPECT_NE(make("GunModel/Gun" + std::to_string(id)), nullptr);

    // The bullet count and the tag belong to the contract with the enemies: they tell the kinds
    // apart by the tag on the bullet and read the damage from its parent.
    struct Group { const char* key; size_t bullets; const char* tag; };
    const Group groups[] = {
        {"bulletFather1", 1, "bulletSon"}, {"bulletFather2", 2, "bulletSon"}, {"bulletFather3", 3, "bulletSon"},
        {"bulletFather4", 4, "bulletSon"}, {"bulletHeroFire", 1, "firebullet"}, {"bulletFire", 1, "firebullet"},
        {"bulletHerolighting", 1, "lightbullet"}, {"bulletHeroStorm", 1, "lightbullet"},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.key);
        GameObject* root = make(std::string("little/") + g.key);
        ASSERT_NE(root, nullptr);
        Bullet* b = root->GetComponent<Bullet>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->recycleStr, g.key) << "it returns under its own key";
        ASSERT_EQ(b->bulletSons.size(), g.bullets);
        // The bullets must be direct children of the root. With another object in between, the
        // parent's name would not be the damage.
        for (const Ref<GameObject>& son : b->bulletSons) {
            EXPECT_EQ(son->tag, g.tag);
            EXPECT_EQ(son->transform()->parent(), root->transform()) << "enemies read the damage from the parent";
            EXPECT_NE(son->GetComponent<SphereCollider>(), nullptr);
        }
    }
    // The partners' grenades and the barrage's return under keys of their own: the pool never
    // hands one user the other's copy.
    const std::pair<const char*, const char*> grenades[] = {{"little/handboom", "handboom"}, {"skill/handboom", "skillHandboom"}};
    for (const auto& [path, key] : grenades) {
        GameObject* g = make(path);
        ASSERT_NE(g, nullptr);
        const HandBoomControl* boom = g->GetComponent<HandBoomControl>();
        ASSERT_NE(boom, nullptr);
        EXPECT_EQ(boom->keepStr, key) << path;
        // Both grenades have the same object name, so the key checked above is all that keeps them
        // apart in the pool.
        EXPECT_EQ(StripClone(g->name), "handboom");
    }
    for (const char* path : {"little/boob_big_new", "effects/普通机关枪特效", "little/雷电枪", "little/喷火枪_主角", "Skill/helicopter",
                             "little/King Kong/kingkong_guided missile_dd", "little/King Kong/boss_dizziness_kingkong",
                             "little/King Kong/boss_blast_baozha 1"})
        EXPECT_NE(make(path), nullptr) << path;
}

// The barrage grenade's blast is a volume that exists for a moment after it goes off where the
// grenade lies; what it hits reads the damage from the grenade's name.
TEST_F(HeroContentTest, GrenadeBlastHitsOnce) {
    // Notes the name of the blast's parent at each contact, the way a target reads its damage, and
    // so records both how often it was hit and by what.
    struct Hits : Component {
        std::vector<std::string> names;
        void OnTriggerEnter(Collider& other) override {
            if (other.CompareTag("firebullet")) names.push_back(other.transform()->parent()->gameObject()->name);
        }
    };
    GameObject* enemy = GameObject::Create("enemy");
    // One unit away from the grenade, which stays at the origin: near enough for the blast to
    // reach.
    enemy->transform()->SetPosition(Vector3(1, 0, 0));
    enemy->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Hits* hits = enemy->AddComponent<Hits>();
    GameObject* grenade = sys().Get("skillHandboom", "skill/handboom", GameParentManager::bulletParent);
    // The damage of 120 is written as the name; the pool goes by its own key, so renaming does not
    // disturb the return checked at the end.
    grenade->name = "120";
    grenade->SetActive(true);
    // The grenade lies there for half a second with the enemy in range, so an early blast would be
    // noticed.
    Run(0.5f);
    EXPECT_TRUE(hits->names.empty()) << "nothing before it goes off";
    grenade->GetComponent<HandBoomControl>()->EndPos();
    Run(0.8f);
    // Exactly one entry: a blast that stayed and hit again, or a second volume, would add another
    // "120".
    EXPECT_EQ(hits->names, std::vector<std::string>{"120"});
    Run(0.5f);
    EXPECT_FALSE(grenade->activeSelf());
    EXPECT_EQ(Queued("skillHandboom"), 1u);
}

// The helicopter's hanging point reaches the ground within 5.5 s of the battle's start, the
// time in which the joystick ignores presses.
TEST_F(HeroContentTest, TheHeroIsOnTheGroundWithinFiveAndAHalfSeconds) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        // A fixed seed makes a failing flight repeatable, and three of them try different random
        // flights.
        Random::InitState(seed);
        GameObject* heli = sys().Get("helicopter", "Skill/helicopter", GameParentManager::effectParent);
        ASSERT_NE(heli, nullptr);
        heli->transform()->SetPosition(Vector3::zero());
        heli->SetActive(true);
        heard.clear();
        // A value of -1 means "has not happened yet". If the hero never lands, landedAt stays at
        // -1 and fails the comparison with dropAt.
        float dropAt = -1, landedAt = -1;
        for (float t = 0; t < 6.0f && landedAt < 0; t += kFrame) {
            Step(1);
            if (dropAt < 0 && Heard(msg::kHeroDrop) > 0) dropAt = t;
            // The height counts only once the drop has been announced. heroPositon is static and
            // shared by all flights, so before that it need not tell of this one.
            if (dropAt >= 0 && Helicopter::heroPositon.y <= 0.5f) landedAt = t;
        }
        EXPECT_GT(dropAt, 3.5f);
        EXPECT_GT(landedAt, dropAt);
        EXPECT_LT(landedAt, 5.5f) << "seed " << seed;
        // A Ref turns false when its object is destroyed, which a plain pointer could not show.
        Ref<GameObject> alive(heli);
        Run(12.0f);
        EXPECT_FALSE(alive) << "it has flown away";
    }
}

// A hero model with the joystick held turns to an enemy and shoots bullet groups named with the
// shot's damage; the bullets fly along his facing and the first one to reach it stops there.
TEST_F(HeroContentTest, AHeroShootsTheNearestEnemy) {
    GameObject* hero = Instantiate(*Resources::Load("HeroModel/hero1"));
    GameObject* enemy = GameObject::Create("enemy");
    enemy->tag = "enemy";
    // At 45 degrees and about 8.5 units from the hero, well within his reach of 20. He has to turn
    // for it, as it is not straight ahead along z.
    enemy->transform()->SetPosition(Vector3(6, 0, 6));
    SphereCollider* body = enemy->AddComponent<SphereCollider>();
    body->SetIsTrigger(true);
    body->SetRadius(0.7f);
    // The body's centre is raised to 1.2, so the sphere stands above the ground and not half sunk
    // in it.
    body->SetCenter(Vector3(0, 1.2f, 0));
    // Lets the time pass in which the joystick ignores presses; otherwise the hold below would
    // have no effect.
    Run(6.0f);
    ASSERT_TRUE(HoldWidget("Canvas/YaoGan").ok);
    Run(1.0f);

    Player* player = hero->GetComponent<Player>();
    EXPECT_EQ(player->enemyTarget.get(), enemy->transform());
    // One unit further along z the aim is at (6, 7), which is about 40.6 degrees and inside the
    // tolerance of 6.
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 45.0f, 6.0f) << "aims one unit ahead of the enemy";
    int groups = 0;
    for (Transform* t : GameParentManager::bulletParent->children()) {
        int damage = 0;
        const std::string& n = t->gameObject()->name;
        // A name that does not start with a number gives an error code here, so a group that never
        // got its damage is caught.
        EXPECT_EQ(std::from_chars(n.data(), n.data() + n.size(), damage).ec, std::errc()) << n;
        // The base damage of 10 with 5 % either way gives 9.5 to 10.5; 9 and 11 are the whole
        // numbers around that.
        EXPECT_GE(damage, 9);
        EXPECT_LE(damage, 11);
        ++groups;
    }
    EXPECT_GE(groups, 4);
    ReleasePointer();
    // Longer than the grace after release, so the joystick has let go and the hero has given up
    // his target.
    Run(0.5f);
    EXPECT_FALSE(sys().isEnemy);
}

// A boss missile: it comes down on the hero 1 s after the launch, 0.4 s later the blast, the
// dizziness and the explosion sound; each effect returns itself to the pool.
TEST_F(HeroContentTest, MissileHitOnTheHero) {
    GameObject* hero = Instantiate(*Resources::Load("HeroModel/hero1"));
    hero->transform()->SetPosition(Vector3(0, 0, 0));
    Step(1);
    // Effects that are back in the pool stay under the effect parent but are hidden, so visible
    // ones alone are counted. The name is compared without its clone ending.
    auto shown = [](const char* name) {
        int n = 0;
        for (Transform* t : GameParentManager::effectParent->children())
            n += t->gameObject()->activeSelf() && StripClone(t->gameObject()->name) == name;
        return n;
    };
    Post(msg::kFriendShake);
    // The checks fall at 0.9, 1.1 and 1.5 s, on either side of the missile's arrival at 1.0 s and
    // of the blast at 1.4 s.
    Run(0.9f);
    EXPECT_EQ(shown("kingkong_guided missile_dd"), 0);
    Run(0.2f);
    EXPECT_EQ(shown("kingkong_guided missile_dd"), 1);
    EXPECT_EQ(Played(Sound::Explosion), 0);
    Run(0.4f);
    EXPECT_EQ(Played(Sound::Explosion), 1);
    EXPECT_EQ(shown("boss_dizziness_kingkong"), 1);
    EXPECT_EQ(shown("boss_blast_baozha 1"), 1);
    // At 7.5 s in all the longest of the three effects must be over too.
    Run(6.0f);
    EXPECT_EQ(shown("boss_dizziness_kingkong") + shown("boss_blast_baozha 1") + shown("kingkong_guided missile_dd"), 0);
    EXPECT_EQ(Queued("boss_dizziness_kingkong"), 1u);
}

// The biggest hero reaches as far as the smallest: about 20 units.
TEST_F(HeroContentTest, EveryHeroReachesTwentyUnits) {
    struct Case { int level; float distance; bool taken; };
    // The lowest and the highest level are the extremes of size. The distances stay a unit or more
    // off 20 because the enemy's own sphere adds to the reach.
    const Case cases[] = {{0, 19.0f, true}, {0, 21.5f, false}, {39, 19.0f, true}, {39, 21.5f, false}};
    Run(6.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.distance);
        GameObject* hero = Instantiate(*Resources::Load(content::HeroModelPath(c.level)));
        GameObject* enemy = GameObject::Create("enemy");
        enemy->tag = "enemy";
        enemy->transform()->SetPosition(Vector3(0, 0, c.distance));
        enemy->AddComponent<SphereCollider>()->SetIsTrigger(true);
        ASSERT_TRUE(HoldWidget("Canvas/YaoGan").ok);
        Run(1.5f);
        EXPECT_EQ(static_cast<bool>(hero->GetComponent<Player>()->enemyTarget), c.taken);
        // The finger is lifted and half a second passes, so the next case starts with a free
        // joystick and without the old hero and enemy.
        ReleasePointer();
        Destroy(hero);
        Destroy(enemy);
        Run(0.5f);
    }
}

}  // namespace
}  // namespace rh::test
