#include "tests/game/idle/IdleFixture.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UiQuery.h"

namespace rh::test {
namespace {

class IdleFight : public IdleTest {};

TEST_F(IdleFight, Smoke) {
    StoreBoard({0, 2});
    OpenIdle();
    ASSERT_NE(panel(), nullptr);
    printf("squad %zu upHeroNum %d text %s\n", panel()->chooseHeroIds.size(), sys().upHeroNum, TextAt(content::kIdleSquadText).c_str());
    printf("gold %s second %s time %s\n", TextAt(content::kIdleGoldRate).c_str(), TextAt(content::kIdleSecondRate).c_str(), TextAt(content::kIdleTime).c_str());
    printf("view %d fightIsRun %d models %zu\n", Shown(content::kIdleFightView), sys().fightIsRun, fight()->chooseHeroObj.size());
    for (int s = 0; s < 12; ++s) {
        h.RunSeconds(5);
        printf("t=%d live %d spawned %lld isEnemy %d\n", (s + 1) * 5, LiveEnemies(), (long long)fight()->enemiesSpawned(), sys().isEnemy);
    }
    size_t pooled = 0;
    for (auto& [k, q] : sys().recyclePool) { pooled += q.size(); printf("  %s %zu\n", k.c_str(), q.size()); }
    printf("gold %f dead %d\n", GameDate::Instance().date.goldNum, HeardCount("enemyDead"));
    for (int n = 1; n <= 4; ++n) {
        std::vector<int32_t> squad(n, 2);
        auto m = std::make_shared<s_message>("挂机英雄打开"); m->m_intList = std::make_shared<std::vector<int32_t>>(squad); m->m_bool = true;
        sys().upHeroNum = n;
        cmessage_center::Post(m);
        int dead0 = HeardCount("enemyDead"); long long sp0 = fight()->enemiesSpawned();
        h.RunSeconds(120);
        printf("n=%d spawned %lld dead %d live %d\n", n, fight()->enemiesSpawned() - sp0, HeardCount("enemyDead") - dead0, LiveEnemies());
    }
}

}  // namespace
}  // namespace rh::test
namespace rh::test { namespace {
TEST_F(IdleFight, Order) {
    StoreBoard({0, 2});
    OpenIdle();
    for (Transform* c : h.Find("Canvas")->transform()->children()) printf("%s %d\n", c->gameObject()->name.c_str(), c->gameObject()->activeSelf());
    auto* r = static_cast<RectTransform*>(h.Find(content::kIdleTeamPanel, true)->transform());
    printf("rect %f %f %f %f\n", r->worldRect().x, r->worldRect().y, r->worldRect().width, r->worldRect().height);
    auto pr = h.Press(content::kIdleSquadButton);
    printf("press ok %d %s hit %s\n", pr.ok, pr.error.c_str(), pr.hitPath.c_str());
    h.Step(30);
    printf("active %d\n", h.Find(content::kIdleTeamPanel, true)->activeSelf());
    auto dump = DumpUiTree();
    for (auto& o : dump["objects"]) { std::string p = o["path"]; if (p.find("teamPanel") != std::string::npos && p.size() < 40) printf("%s\n", o.dump().c_str()); }
}
}}
