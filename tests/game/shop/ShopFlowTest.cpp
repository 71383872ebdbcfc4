// The shop, the sign-in and the gold top-up played in the menu through their widgets, with the
// simulated clock: a claim and its five-minute wait, the daily limit and midnight, seven sign-in
// days over seven calendar days, and a gold top-up cancelled three times and then taken.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "content/battle/Presentation.h"
#include "content/shop/ShopContent.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"
#include "game/shop/ShopPanel.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

constexpr const char* kMenuNode = "Canvas/BeginUI";

class ShopFlow : public ::testing::Test {
protected:
    ShopFlow() {
        HarnessOptions options;
        options.language = "en";
        options.clock = "2026-05-04 22:00:00";
        h = std::make_unique<Harness>(options);
        // A player past the tutorial, so that the game opens the menu.
        Date d;
        d.UUID = "player";
        d.language = 2;
        d.newHandTeacherNum = 0;
        d.timeSpan = 1;
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
        h->Boot();
        EXPECT_TRUE(h->RunUntilScene("beingUI", 10));
        h->Step();
    }
    static std::string In(const char* panel, const char* part = nullptr) {
        std::string path = std::string(kMenuNode) + "/" + panel;
        return part ? path + "/" + part : path;
    }
    std::string TextAt(const std::string& path) const {
        GameObject* go = h->Find(path);
        const Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<hidden>";
    }
    std::string GoldStatus() const { return TextAt(In(content::kShopPanel, content::kShopGoldStatus)); }
    bool Shown(const std::string& path) const { return h->Find(path) != nullptr; }
    void OpenShop() {
        ASSERT_TRUE(h->Press(std::string("Canvas/") + content::kTopBarShopButton).ok);
        h->Step();   // the bus delivers "shopOpen"
        ASSERT_TRUE(Shown(In(content::kShopPanel)));
    }
    void CloseShop() { ASSERT_TRUE(h->Press(In(content::kShopPanel, content::kShopCloseButton)).ok); }
    static double Gold() { return GameDate::Instance().date.goldNum; }
    static std::string CountKey(size_t row) {
        return KeepString::DailyShopKey(GameClock::TodayText(), GameDate::Instance().shops.shopArray[row].id);
    }

    std::unique_ptr<Harness> h;
};

TEST_F(ShopFlow, AClaimWaitsFiveMinutesAndTheDayEndsTheLimit) {
    OpenShop();
    EXPECT_EQ(GoldStatus(), "Get");
    const double gold = Gold();
    const int limit = GameDate::Instance().shops.shopArray[0].purchaseLimit;
    ASSERT_TRUE(h->Press(In(content::kShopPanel, content::kShopGoldButton)).ok);
    h->Step();   // the reward gate's answer
    EXPECT_EQ(Gold(), gold + Sys::Instance().ShopCount(1));
    EXPECT_EQ(GoldStatus(), "00:00");
    EXPECT_FALSE(Shown(In(content::kShopPanel, content::kShopGoldButton)));
    h->RunSeconds(1.0);
    EXPECT_EQ(GoldStatus(), "04:59");
    h->RunSeconds(299.0);
    EXPECT_EQ(GoldStatus(), "Get");
    EXPECT_TRUE(Shown(In(content::kShopPanel, content::kShopGoldButton)));

    // The rest of today's claims, five minutes apart, with the shop closed in between.
    for (int claimed = 1; claimed < limit; ++claimed) {
        ASSERT_TRUE(h->Press(In(content::kShopPanel, content::kShopGoldButton)).ok);
        h->Step();
        CloseShop();
        h->clock().Advance(300.0);
        OpenShop();
    }
    EXPECT_EQ(PlayerPrefs::GetInt(CountKey(0)), limit);
    EXPECT_EQ(GoldStatus(), "None left");
    EXPECT_EQ(TextAt(In(content::kShopPanel, "card/goldOffer/leftText")), fmt::format("Left today: 0/{}", limit));
    EXPECT_FALSE(Shown(In(content::kShopPanel, content::kShopGoldButton)));

    // After midnight the count starts again.
    CloseShop();
    h->clock().Set(*ParseDateTime("2026-05-05 00:00:10"));
    OpenShop();
    EXPECT_EQ(GoldStatus(), "Get");
    EXPECT_EQ(TextAt(In(content::kShopPanel, "card/goldOffer/leftText")), fmt::format("Left today: {0}/{0}", limit));
}

// Opened once a day (as the menu does until all seven are taken): each day pays the next amount,
// marks its day, and a claim past the seventh pays nothing.
TEST_F(ShopFlow, SevenSignInDaysOverSevenCalendarDays) {
    const double ladder[] = {100, 1000, 10000, 100000, 1000000, 2000000, 5000000};
    Transform* menu = h->Find(kMenuNode)->transform();
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE(day);
        h->clock().Set(DateTime{2026, 5, 5 + day, 9, 30, 0});
        Sys::Instance().CreatePanel("signPanel", menu);
        h->Step();
        for (int d = 1; d <= 7; ++d) EXPECT_EQ(Shown(In(content::kSignPanel, fmt::format(fmt::runtime(content::kSignDayMask), d).c_str())), d <= day);
        EXPECT_EQ(Shown(In(content::kSignPanel, content::kSignDoubleButton)), day != 6);
        const double gold = Gold();
        ASSERT_TRUE(h->Press(In(content::kSignPanel, content::kSignCommonButton)).ok);
        h->Step();
        EXPECT_EQ(Gold(), gold + (day < 7 ? ladder[day] : 0));
        EXPECT_FALSE(Shown(In(content::kSignPanel)));
        EXPECT_EQ(PlayerPrefs::GetInt(KeepString::signNumStr), day + 1);
        EXPECT_EQ(PlayerPrefs::GetString(KeepString::signTimeStr), fmt::format("2026-05-{:02} 00:00:00", 5 + day));
    }
}

// Where gold runs short (a skill card, a partner, a weapon, the merge board), the top-up opens
// under that panel: cancelled three times, then taken once, it pays once and counts once.
TEST_F(ShopFlow, AGoldTopUpCancelledThreeTimesThenTakenPaysOnce) {
    Transform* menu = h->Find(kMenuNode)->transform();
    const double gold = Gold();
    for (int i = 0; i < 3; ++i) {
        Sys::Instance().NeedMoreGoldOrHandBoom(menu, 1);
        h->Step(30);   // the card pops in
        ASSERT_TRUE(h->Press(In(content::kTopUpPanel, content::kTopUpCancelButton)).ok);
        EXPECT_FALSE(Shown(In(content::kTopUpPanel)));
    }
    Sys::Instance().NeedMoreGoldOrHandBoom(menu, 1);
    h->Step(30);
    EXPECT_EQ(TextAt(In(content::kTopUpPanel, "card/showText")), "Gold top-ups left today: 5");
    ASSERT_TRUE(h->Press(In(content::kTopUpPanel, content::kTopUpGetButton)).ok);
    for (int i = 0; i < 200 && Gold() == gold; ++i) h->Step();
    fprintf(stderr, "GOLD %f %f\n", Gold(), gold);
    EXPECT_EQ(Gold(), gold + Sys::Instance().ShopCount(1));
    EXPECT_EQ(PlayerPrefs::GetInt(CountKey(0)), 1);
    EXPECT_FALSE(Shown(In(content::kTopUpPanel)));
    // The shop's gold offer shares the count.
    OpenShop();
    EXPECT_EQ(TextAt(In(content::kShopPanel, "card/goldOffer/leftText")), "Left today: 4/5");
}

}  // namespace
}  // namespace rh
