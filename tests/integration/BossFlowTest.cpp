// Boss stages and partners played whole by the simulator's bots, as `ringhold-sim --stage N --bot
// ... --until battle-end` plays them: the fighter wins a spider stage, whose total grows by the
// little spiders of each call and is killed in full and paid in full; it wins an ape stage with
// every partner owned, through the missiles' stuns; the idle bot, who never fires, kills enemies
// with one partner owned and none with the partner at level 0; and one seed gives one report.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/battle/FriendControl.h"
#include "game/core/GameDate.h"
#include "game/core/IMessage.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"
#include "tests/integration/PlayedBattle.h"

namespace rh {
namespace {

struct Counts {
    int spiderCalls = 0;    // "totalEnemyAdd"
    int spidersAdded = 0;   // their m_int
    int missiles = 0;       // "friendShake"
};

// Counts the messages of the whole run (it lives under the persistent root).
struct Ear : Component, IMessage {
    Counts counts;
    void Start() override { RegisterHandler(this); }
    void OnDestroy() override { UnregisterHandler(this); }
    void message(const s_message& m) override {
        if (m.m_type == msg::kTotalEnemyAdd) {
            ++counts.spiderCalls;
            counts.spidersAdded += m.m_int;
        } else if (m.m_type == msg::kFriendShake) {
            ++counts.missiles;
        }
    }
};

// The player before the stage: the battle tutorial done, the best hero, and partners owned.
struct Player {
    int hero = 0;           // best hero level index
    int partners = -1;      // level stored for every partner; -1: none stored
    int onlyPartner = -1;   // when >= 0, only this partner is stored
};

struct Played {
    nlohmann::json battle;   // the report's one battle
    Counts counts;
    bool stunSeen = false;   // a partner was stunned at some frame
};

// The shipped stage rows.
const nlohmann::json& Stages() {
    static const nlohmann::json rows = nlohmann::json::parse(std::ifstream(std::string(RINGHOLD_SHIPPED_DATA) + "/Configs/Stages.json"))["stageArray"];
    return rows;
}
// The first stage (index) whose boss is `bossId`.
int StageWithBoss(int32_t bossId) {
    for (size_t i = 0; i < Stages().size(); ++i)
        if (Stages()[i]["bossId"] == bossId) return static_cast<int>(i);
    ADD_FAILURE() << "no stage with boss " << bossId;
    return 0;
}

Played Play(const std::string& bot, uint32_t seed, int stage, const Player& player) {
    Played out;
    Ref<Ear> ear;
    auto prepare = [&] {
        GameDate& game = GameDate::Instance();
        game.LoadInfor();
        game.date.newHandTeacherNum = 0;
        game.date.maxHeroLv = player.hero;
        game.SaveInfor();
        for (int id = 0; id < game.partners.partnerCount(); ++id)
            if (player.partners >= 0 && (player.onlyPartner < 0 || player.onlyPartner == id))
                PlayerPrefs::SetInt(game.partners.PartnerReturn(id, 1).partnerNameEng, player.partners);
        GameObject* go = GameObject::Create("Ear");
        DontDestroyOnLoad(go);
        ear = go->AddComponent<Ear>();
    };
    auto seen = [&] {
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            if (const FriendControl* partner = root->GetComponent<FriendControl>()) out.stunSeen = out.stunSeen || partner->stunned();
    };
    auto done = [&](const sim::BattleWatch&) {
        if (ear) out.counts = ear->counts;
    };
    const nlohmann::json report = PlayBattle(bot, seed, stage, seen, done, prepare);
    EXPECT_EQ(report["battles"].size(), 1u) << "the battle came to an end";
    if (!report["battles"].empty()) out.battle = report["battles"][0];
    return out;
}

TEST(BossFlow, TheFighterWinsASpiderStageCountingEveryLittleSpider) {
    const int stage = StageWithBoss(1001);
    const Played p = Play("fighter", 2, stage, {.hero = 4});
    EXPECT_EQ(p.battle["result"], "won");
    // The stage's enemies and its boss, and three little spiders for each call.
    const nlohmann::json& row = Stages()[static_cast<size_t>(stage)];
    EXPECT_GE(p.counts.spiderCalls, 1);
    EXPECT_EQ(p.counts.spidersAdded, 3 * p.counts.spiderCalls);
    EXPECT_EQ(p.battle["total"], row["enemyNum"].get<int>() + 1 + p.counts.spidersAdded);
    EXPECT_EQ(p.battle["killed"], p.battle["total"]);
    // Every counted enemy killed: the whole award, collected three times over.
    EXPECT_EQ(p.battle["goldPaid"].get<double>(), 3.0 * row["awardsSum"].get<double>());
}

TEST(BossFlow, TheFighterWinsAnApeStageWithEveryPartnerThroughTheMissiles) {
    const Played p = Play("fighter", 3, StageWithBoss(1003), {.hero = 8, .partners = 20});
    EXPECT_EQ(p.battle["result"], "won");
    EXPECT_EQ(p.battle["killed"], p.battle["total"]);
    EXPECT_GE(p.counts.missiles, 1);
    EXPECT_TRUE(p.stunSeen);
}

TEST(BossFlow, OnePartnerKillsForAPlayerWhoNeverFires) {
    struct Case {
        const char* name;
        int level;
        bool kills;
    };
    for (const Case& c : {Case{"owned at level 10", 10, true}, Case{"at level 0: not owned", 0, false}}) {
        SCOPED_TRACE(c.name);
        const Played p = Play("idle", 1, 0, {.partners = c.level, .onlyPartner = 0});
        EXPECT_EQ(p.battle["killed"].get<int>() > 0, c.kills);
    }
}

// Each battle scene holds one partner per partner of the table, each with its muzzles and a range
// sphere that only it reads (a trigger on the partners' layer, untagged); those not owned hide.
TEST(BossFlow, EachBattleSceneHoldsEveryPartner) {
    struct Seen {
        int partners = -1, owned = 0, tableCount = 0, frames = 0;
        bool muzzles = true, ranges = true;
    } seen;
    auto look = [&] {
        if (seen.partners >= 0) return;
        std::vector<const FriendControl*> found;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            if (const FriendControl* p = root->GetComponent<FriendControl>()) found.push_back(p);
        if (found.empty() || ++seen.frames < 3) return;   // they have started (and hidden) by then
        seen.partners = static_cast<int>(found.size());
        seen.tableCount = GameDate::Instance().partners.partnerCount();
        for (const FriendControl* p : found) {
            seen.owned += p->gameObject()->activeSelf();
            seen.muzzles = seen.muzzles && !p->gun.empty() && p->gun.front();
            const SphereCollider* range = p->sphereCollider.get();
            seen.ranges = seen.ranges && range && range->isTrigger() && p->gameObject()->CompareTag("Untagged");
        }
    };
    auto ownOne = [] {
        GameDate& game = GameDate::Instance();
        game.LoadInfor();
        PlayerPrefs::SetInt(game.partners.PartnerReturn(2, 1).partnerNameEng, 3);
    };
    PlayBattle("idle", 1, 0, [&] { look(); }, {}, ownOne);
    EXPECT_GT(seen.tableCount, 0);
    EXPECT_EQ(seen.partners, seen.tableCount);
    EXPECT_EQ(seen.owned, 1);
    EXPECT_TRUE(seen.muzzles);
    EXPECT_TRUE(seen.ranges);
}

TEST(BossFlow, OneSeedOneReport) {
    const Player player{.hero = 4, .partners = 5};
    const int stage = StageWithBoss(1001);
    EXPECT_EQ(Play("fighter", 5, stage, player).battle, Play("fighter", 5, stage, player).battle);
}

}  // namespace
}  // namespace rh
