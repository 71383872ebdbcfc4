// The top-up panel where gold runs short (the skill, partner, weapon and merge panels open it
// the same way): its allowance text by today's count, the notice once five were taken, one
// payment per grant however often it was opened and cancelled.
#include <gtest/gtest.h>

#include "content/core/CoreContent.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Messages.h"
#include "game/shop/NeedMorePanel.h"
#include "tests/game/shop/ShopFixture.h"

namespace rh::test {
namespace {

class TopUpTest : public ShopTest {
protected:
    TopUpTest() {
        content::RegisterCore();   // the notice template
        panelParent = GameObject::CreateUI("panelParent", canvas->transform())->transform();
    }
    // What Sys::NeedMoreGoldOrHandBoom opened under the panel's parent: the top-up or null.
    NeedMorePanel* AskForGold() {
        sys().NeedMoreGoldOrHandBoom(panelParent, 1);
        Step();
        GameObject* go = FindShown(content::kTopUpPanel);
        return go ? go->GetComponent<NeedMorePanel>() : nullptr;
    }
    GameObject* FindShown(const char* name) const {
        for (int i = 0; i < panelParent->childCount(); ++i) {
            GameObject* child = panelParent->GetChild(i)->gameObject();
            if (child->name == name && child->activeSelf()) return child;
        }
        return nullptr;
    }
    Transform* panelParent = nullptr;
};

TEST_F(TopUpTest, TheGoldAllowanceByTodaysCount) {
    struct Case { int count; const char* text; bool notice; };
    const Case cases[] = {
        {0, "Gold top-ups left today: 5", false},
        {3, "Gold top-ups left today: 2", false},
        {4, "Gold top-ups left today: 1", false},   // the singular text
        {5, nullptr, true},
        {-3, "Gold top-ups left today: 5", false},  // a count the game did not write counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        PlayerPrefs::SetInt(CountKey(0), c.count);
        NeedMorePanel* p = AskForGold();
        if (c.notice) {
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(sys().showInforStr, "Not enough gold!");
            EXPECT_NE(FindShown("inforShow(Clone)"), nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->titleText->text, "Extra gold");
        EXPECT_EQ(p->showText->text, c.text);
        EXPECT_EQ(p->getNumText->text, "X100");
        p->Cancel();
        Step();
    }
}

TEST_F(TopUpTest, OpenedAndCancelledThreeTimesThenClaimedPaysOnce) {
    const double gold = Record().goldNum;
    for (int i = 0; i < 3; ++i) {
        NeedMorePanel* p = AskForGold();
        ASSERT_NE(p, nullptr);
        p->Cancel();
        Step();
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
    NeedMorePanel* p = AskForGold();
    ASSERT_NE(p, nullptr);
    p->GetRequest();
    p->GetRequest();   // a second tap before the grant
    Step(3);
    EXPECT_EQ(Record().goldNum, gold + 100);
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(Heard(msg::kFriendPanelOpen), 1);
    EXPECT_EQ(Heard(msg::kCoinFlyEffect), 1);
    EXPECT_EQ(FindShown(content::kTopUpPanel), nullptr);
}

// The grant counts on the day it is made.
TEST_F(TopUpTest, AGrantAfterMidnightCountsOnTheNewDay) {
    clock->Set({2026, 3, 14, 23, 59, 59});
    NeedMorePanel* p = AskForGold();
    const std::string yesterday = CountKey(0);
    clock->Set({2026, 3, 15, 0, 0, 5});
    p->GetRequest();
    Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt(yesterday, 0), 0);
    EXPECT_EQ(Count(0), 1);
}

}  // namespace
}  // namespace rh::test
