// Partners in battle: the stored level and the row it plays (missing, 0, owned, beyond the
// table, negative, not an integer), the five weapon kinds and what each stamps on its shots,
// choosing and holding a target, firing only while the fight runs, the end pose, and the stun of
// a boss missile.
#include <functional>
#include <string>
#include <vector>

#include "content/battle/Hero.h"
#include "content/battle/Partners.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/battle/Bullet.h"
#include "game/battle/FriendControl.h"
#include "game/battle/BattleFx.h"
#include "game/battle/HandBoomControl.h"
#include "game/battle/KingMissile.h"
#include "game/core/Partner.h"
#include "tests/game/battle/FlowFixture.h"

namespace rh::test {
namespace {

const char* const kNames[] = {"Rifleman", "Grenadier", "Flamer", "Gunner"};

class PartnerTest : public FlowTestBase {
protected:
    PartnerTest() {
        content::RegisterBattleHero();   // bullets, grenades, shot effects, the missile's effects
        // Four partners, all copies of the fixture's one (ids 1..3 under names of their own).
        auto& rows = GameDate::Instance().partners.partnerArray;
        const std::vector<Partner> first = rows;
        for (int id = 1; id < 4; ++id)
            for (Partner p : first) {
                p.id = id;
                p.partnerNameEng = kNames[id];
                rows.push_back(p);
            }
        sys().bulletDamage = 77;
    }

    static void Own(int id, int level) { PlayerPrefs::SetInt(kNames[id], level); }
    static void SetKind(int id, int kind) {
        for (Partner& p : GameDate::Instance().partners.partnerArray)
            if (p.id == id) p.attackType = kind;
    }
    static const Partner& Row(int id, int level) { return GameDate::Instance().partners.PartnerReturn(id, level); }

    // The four partners of a battle scene, after their first frame.
    std::vector<FriendControl*> Place() {
        placed_.clear();
        for (FriendControl* f : content::AddPartners(4)) placed_.push_back(f->gameObject());
        Step();
        std::vector<FriendControl*> out;
        for (const Ref<GameObject>& go : placed_) out.push_back(go->GetComponent<FriendControl>());
        return out;
    }
    void RemovePartners() {
        for (const Ref<GameObject>& go : placed_)
            if (go) Destroy(go.get());
        placed_.clear();
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    std::vector<Ref<GameObject>> placed_;
    // Something the partners take for an enemy, standing at `at`.
    static GameObject* Dummy(Vector3 at, const char* tag = "enemy") {
        GameObject* go = GameObject::Create("dummy");
        go->tag = tag;
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        return go;
    }
    // The names (damage) of the shown groups of `key` under the bullet parent.
    static std::vector<std::string> Fired(std::string_view key) {
        std::vector<std::string> names;
        for (Transform* t : GameParentManager::bulletParent->children()) {
            GameObject* go = t->gameObject();
            if (!go->activeSelf()) continue;
            const rh::Bullet* b = go->GetComponent<rh::Bullet>();
            const bool grenade = key == "handboom" && go->GetComponent<HandBoomControl>();
            if ((b && b->recycleStr == key) || grenade) names.push_back(go->name);
        }
        return names;
    }
    static Vector3 Beside(const FriendControl* f, float d) { return f->transform()->position() + Vector3(0, 0, -d); }
};

TEST_F(PartnerTest, TheStoredLevelChoosesTheRowOrHidesThePartner) {
    struct Case {
        const char* name;
        std::function<void()> store;
        int plays;   // level of the row it plays; -1: hidden
        bool logged;
    };
    const Case cases[] = {
        {"missing", [] {}, -1, false},
        {"0: not owned", [] { PlayerPrefs::SetInt("Rifleman", 0); }, -1, false},
        {"owned at 5", [] { PlayerPrefs::SetInt("Rifleman", 5); }, 5, false},
        {"150 (hand-edited) plays the top row", [] { PlayerPrefs::SetInt("Rifleman", 150); }, 99, true},
        {"negative", [] { PlayerPrefs::SetInt("Rifleman", -3); }, -1, true},
        {"a text", [] { PlayerPrefs::SetString("Rifleman", "ten"); }, -1, true},
        {"a real", [] { PlayerPrefs::SetFloat("Rifleman", 2.5f); }, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Log::ClearHistory();
        c.store();
        const bool had = PlayerPrefs::HasKey("Rifleman");
        const std::string text = PlayerPrefs::GetString("Rifleman", "-");
        const int number = PlayerPrefs::GetInt("Rifleman", -99);
        std::vector<FriendControl*> all = Place();
        FriendControl* f = all[0];
        EXPECT_EQ(f->gameObject()->activeSelf(), c.plays >= 0);
        for (size_t i = 1; i < all.size(); ++i) EXPECT_FALSE(all[i]->gameObject()->activeSelf());   // not owned
        if (c.plays >= 0) {
            const Partner& row = Row(0, c.plays);
            EXPECT_FLOAT_EQ(f->bornNeedTime, row.coolDown / 1000.0f);
            EXPECT_EQ(f->damge, row.attack);
            EXPECT_EQ(f->bulletNum, row.bulletNum);
            EXPECT_EQ(f->attackType, row.attackType);
            EXPECT_EQ(f->collideRadius, static_cast<float>(row.range));
            EXPECT_EQ(f->sphereCollider->radius(), static_cast<float>(row.range));
        }
        EXPECT_EQ(FriendControl::StoredLevel(0).has_value(), c.plays >= 0);
        EXPECT_EQ(Log::HistoryContains("partner 0: stored level") || Log::HistoryContains("partner 0: the stored level"), c.logged);
        Log::ClearHistory();
        // What is stored stays as it was.
        EXPECT_EQ(PlayerPrefs::HasKey("Rifleman"), had);
        EXPECT_EQ(PlayerPrefs::GetString("Rifleman", "-"), text);
        EXPECT_EQ(PlayerPrefs::GetInt("Rifleman", -99), number);
        RemovePartners();
        Step();
    }
}

TEST_F(PartnerTest, EachKindFiresItsShotWithItsDamage) {
    struct Case {
        const char* name;
        int partner;   // 3 has two muzzles
        int kind;
        const char* key;
        int groups;    // per shot
        bool heroDamage;
    };
    const Case cases[] = {
        {"bullets from every muzzle", 3, 1, "bulletFather", 2, false},
        {"fire bullets from every muzzle", 3, 2, "bulletFire", 2, false},
        {"one flame, the hero's damage", 3, 4, "bulletHeroFire", 1, true},
        {"one lightning bolt, the hero's damage", 3, 5, "bulletHerolighting", 1, true},
        {"a grenade 0.8 s after the shot", 0, 3, "handboom", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        SetKind(c.partner, c.kind);
        Own(c.partner, 5);
        FriendControl* f = Place()[static_cast<size_t>(c.partner)];
        const std::string key = c.kind == 1 ? "bulletFather" + std::to_string(f->bulletNum) : c.key;
        GameObject* enemy = Dummy(Beside(f, 5));
        // The first shot comes one interval after it starts firing.
        ASSERT_TRUE(RunUntil([&] { return f->canAttack; }, 0.2f));
        Run(f->bornNeedTime - 0.05f);
        EXPECT_TRUE(Fired(key).empty());
        Run(c.kind == 3 ? 0.1f + FriendControl::kGrenadeDelay : 0.1f);
        const std::vector<std::string> shot = Fired(key);
        ASSERT_EQ(static_cast<int>(shot.size()), c.groups);
        for (const std::string& name : shot) EXPECT_EQ(name, std::to_string(c.heroDamage ? 77 : f->damge));
        if (c.kind == 5) {
            EXPECT_EQ(ActiveUnder(Effects(), "雷电枪"), 1);
        }
        Destroy(enemy);
        for (Transform* t : std::vector<Transform*>(GameParentManager::bulletParent->children())) Destroy(t->gameObject());
        RemovePartners();
        sys().PoolClear();
        Step();
        SetKind(c.partner, 1);
    }
}

TEST_F(PartnerTest, AGrenadierWithoutATargetThrowsNothing) {
    SetKind(1, 3);
    Own(1, 5);
    FriendControl* f = Place()[1];
    f->BeginAttack();   // firing, but at nothing
    Run(4.0f * f->bornNeedTime + 1.0f);
    EXPECT_TRUE(Fired("handboom").empty());
}

// The grenade flies from the hand to 6.5 units ahead and hurts what is there by the partner's
// damage.
TEST_F(PartnerTest, TheGrenadiersGrenadeHurtsWhereItLands) {
    SetKind(1, 3);
    Own(1, 5);
    FriendControl* f = Place()[1];
    EnemyMove* e = Walker(f->transform()->position() + Vector3(0, 0, -7.5f), 1000);
    e->enemySpeed = 0.0f;
    ASSERT_TRUE(RunUntil([] { return !Fired("handboom").empty(); }, 3.0f));
    const int before = e->HP;
    Run(0.35f);
    EXPECT_EQ(e->HP, before);   // in the air
    Run(0.2f);
    EXPECT_EQ(e->HP, before - f->damge);
}

TEST_F(PartnerTest, ItTakesTheFirstEnemyReportedAndHoldsIt) {
    Own(0, 5);
    Own(1, 5);
    std::vector<FriendControl*> all = Place();
    FriendControl* a = all[0];
    FriendControl* b = all[1];
    // One enemy in both ranges: each takes it.
    GameObject* far = Dummy({0, 0, -8});
    Step(3);
    EXPECT_EQ(a->enemyTarget.get(), far->transform());
    EXPECT_EQ(b->enemyTarget.get(), far->transform());
    EXPECT_EQ(a->enemyTargetPos, far->transform()->position());
    EXPECT_TRUE(a->canAttack);
    // A nearer one changes nothing: the target is held, not the nearest.
    GameObject* near = Dummy(Beside(a, 1.5f));
    Step(3);
    EXPECT_EQ(a->enemyTarget.get(), far->transform());
    // It turns smoothly to the target's aim point (x 8 per second), not at once.
    const auto yawTo = [](const FriendControl* f, const Transform* t) {
        const Vector3 d = t->position() + t->forward() - f->transform()->position();
        return Vector3::SignedAngle(f->transform()->forward(), Vector3(d.x, 0, d.z), Vector3::up());
    };
    EXPECT_LT(std::fabs(yawTo(a, far->transform())), 150.0f);
    Run(1.0f);
    EXPECT_LT(std::fabs(yawTo(a, far->transform())), 1.0f);
    // Gone from the scene: dropped in the next physics step, firing stops.
    Destroy(far);
    Step(3);
    EXPECT_EQ(a->enemyTarget.get(), near->transform());   // the next one reported
    Destroy(near);
    Step(3);
    EXPECT_EQ(a->enemyTarget.get(), nullptr);
    EXPECT_FALSE(a->canAttack);
}

TEST_F(PartnerTest, ADeactivatedTargetIsDroppedWhateverStaysInRange) {
    Own(0, 5);
    FriendControl* f = Place()[0];
    GameObject* enemy = Dummy(Beside(f, 5));
    Step(3);
    ASSERT_EQ(f->enemyTarget.get(), enemy->transform());
    enemy->transform()->SetPosition({40, 0, 40});   // far out of range: nothing stays in it
    Step(3);
    EXPECT_EQ(f->enemyTarget.get(), enemy->transform());   // held
    enemy->SetActive(false);
    Step(3);
    EXPECT_EQ(f->enemyTarget.get(), nullptr);
    EXPECT_FALSE(f->canAttack);
}

TEST_F(PartnerTest, ItFiresOnlyWhileTheFightRunsAndStopsAtTheEndPose) {
    Own(0, 5);
    FriendControl* f = Place()[0];
    Dummy(Beside(f, 5));
    Run(f->bornNeedTime + 0.1f);
    const size_t shots = Fired("bulletFather" + std::to_string(f->bulletNum)).size();
    EXPECT_GE(shots, 1u);
    sys().fightIsRun = false;
    Run(3.0f * f->bornNeedTime);
    EXPECT_TRUE(f->canAttack);   // it would fire again once the fight runs
    EXPECT_EQ(Fired("bulletFather" + std::to_string(f->bulletNum)).size(), shots);
    sys().fightIsRun = true;
    Post(msg::kHeroGameOverAnim);
    Step(2);
    EXPECT_FALSE(f->canAttack);
}

// The missile over the hero or a partner plays "kingMissile" from its start on every show and
// comes down with it, from the sky to the ground in the 0.4 s before the blast.
TEST_F(PartnerTest, TheMissileFallsWithItsAnimationOnEveryShow) {
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        GameObject* fx = battle::ShowEffect("little/King Kong/kingkong_guided missile_dd", Vector3(1, 0, 2), Quaternion::identity());
        ASSERT_NE(fx, nullptr);
        KingMissile* missile = fx->GetComponent<KingMissile>();
        ASSERT_NE(missile, nullptr);
        Step();
        EXPECT_TRUE(missile->Anim->GetCurrentAnimatorStateInfo(0).IsName("kingMissile"));
        EXPECT_GT(missile->missile->localPosition().y, 10.0f);
        Run(KingMissile::kFallSeconds);
        EXPECT_NEAR(missile->missile->localPosition().y, KingMissile::kTo.y, 1e-3f);
        Run(0.2f);   // back in the pool; the next show starts from the sky again
        EXPECT_FALSE(fx->activeSelf());
        Run(0.1f);
    }
}

TEST_F(PartnerTest, AMissileStunsItFromOneAndAHalfSecondsUntilFiveAfterTheLatest) {
    struct Case {
        const char* name;
        std::vector<float> missiles;   // s after the first
        float awake;                   // s after the first: awake again
    };
    const Case cases[] = {
        {"one missile: stunned 1.4 .. 6.4 s", {0.0f}, 6.4f},
        {"two missiles 2.6 s apart: the first wake-up does not end the second stun", {0.0f, 2.6f}, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Own(0, 5);
        FriendControl* f = Place()[0];
        GameObject* enemy = Dummy(Beside(f, 5));
        Step(3);
        ASSERT_TRUE(f->canAttack);
        // Messages arrive a frame after they are posted: the clock starts at that frame.
        float t = 0.0f;
        auto until = [&](float at) {
            Run(at - t);
            t = at;
        };
        size_t next = 0;
        auto fire = [&] {
            while (next < c.missiles.size() && c.missiles[next] <= t + 1e-3f) {
                Post(msg::kFriendShake);
                ++next;
            }
        };
        fire();
        Step();
        until(0.95f);
        EXPECT_EQ(ActiveUnder(Effects(), "kingkong_guided missile_dd"), 0);
        until(1.05f);
        EXPECT_EQ(ActiveUnder(Effects(), "kingkong_guided missile_dd"), 1);
        until(1.35f);
        EXPECT_FALSE(f->stunned());
        until(1.45f);
        EXPECT_TRUE(f->stunned());
        EXPECT_EQ(f->enemyTarget.get(), f->transform());   // its own target: it takes no enemy
        EXPECT_FALSE(f->canAttack);
        EXPECT_EQ(ActiveUnder(Effects(), "boss_dizziness_kingkong"), 1);
        EXPECT_EQ(ActiveUnder(Effects(), "boss_blast_baozha 1"), 1);
        for (; next < c.missiles.size();) {
            until(c.missiles[next]);
            fire();
        }
        until(c.awake - 0.05f);
        EXPECT_TRUE(f->stunned());
        until(c.awake + 0.05f);
        EXPECT_FALSE(f->stunned());
        EXPECT_TRUE(f->canAttack);   // straight ahead until it takes a new target
        Step(3);
        EXPECT_EQ(f->enemyTarget.get(), enemy->transform());
        Destroy(enemy);
        RemovePartners();
        Run(2.0f);
    }
}

}  // namespace
}  // namespace rh::test
