// The shop, the daily sign-in and the gold top-up played through the menu as a player would,
// with the simulated clock: the shop opened from the top bar, a claim and its five-minute wait,
// the daily limit and midnight; the sign-in the menu offers when the game is started, once a
// calendar day over seven days and on none after; a gold top-up cancelled three times and then
// taken.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <memory>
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
#include "game/shop/SignPanel.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

constexpr const char* kMenuNode = "Canvas/BeginUI";

// A player past the tutorial, so that the game opens the menu.
void StorePlayer() {
    Date d;
    d.UUID = "player";
    d.language = 2;
    d.newHandTeacherNum = 0;
    d.timeSpan = 1;
    PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
}

class ShopFlow : public ::testing::Test {
protected:
    ShopFlow() { Start("2026-05-04 22:00:00"); }
    // The game started at `clock` on the player's folder `dataDir` (empty: a store in memory with
    // the player of StorePlayer), as far as the menu's first frames.
    void Start(const std::string& clock, const std::filesystem::path& dataDir = {}) {
        h.reset();
        HarnessOptions options;
        options.language = "en";
        options.clock = clock;
        options.dataDir = dataDir;
        h = std::make_unique<Harness>(options);
        if (!PlayerPrefs::HasKey(KeepString::keepStr)) StorePlayer();
        h->Boot();
        ASSERT_TRUE(h->RunUntilScene("beingUI", 10));
        h->Step(2);   // the menu's Start, and the bus's delivery after it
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

// The game started on each of eight calendar days: on the first seven the menu offers the
// sign-in over itself, marked with the days taken, and its claim (doubled on some days, never on
// the seventh) pays that day's amount; started again the same evening it offers nothing; on the
// eighth day, with all seven taken, nothing either.
TEST_F(ShopFlow, SevenSignInDaysThroughTheMenuAndNoneOnTheEighth) {
    const TempFolder folder;   // the player's folder, kept from one start to the next
    const std::string panel = In(content::kSignPanel);
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE(fmt::format("day {}", day + 1));
        const std::string date = fmt::format("2026-05-{:02}", 5 + day);
        Start(date + " 09:30:00", folder.path);
        ASSERT_EQ(Shown(panel), day < SignPanel::kDays);
        if (day == SignPanel::kDays) break;
        h->Step(30);   // the card pops in
        for (int d = 1; d <= SignPanel::kDays; ++d) EXPECT_EQ(Shown(In(content::kSignPanel, fmt::format(fmt::runtime(content::kSignDayMask), d).c_str())), d <= day);
        EXPECT_EQ(Shown(In(content::kSignPanel, content::kSignDoubleButton)), day != SignPanel::kDays - 1);
        const bool doubled = day % 3 == 1;
        const double gold = Gold();
        ASSERT_TRUE(h->Press(In(content::kSignPanel, doubled ? content::kSignDoubleButton : content::kSignCommonButton)).ok);
        h->Step(2);   // a doubled claim: the reward gate answers on the next bus step
        EXPECT_EQ(Gold(), gold + (doubled ? 2 : 1) * SignPanel::kDayGold[static_cast<size_t>(day)]);
        EXPECT_FALSE(Shown(panel));
        EXPECT_EQ(PlayerPrefs::GetInt(KeepString::signNumStr), day + 1);
        EXPECT_EQ(PlayerPrefs::GetString(KeepString::signTimeStr), date + " 00:00:00");

        Start(date + " 21:00:00", folder.path);
        EXPECT_FALSE(Shown(panel)) << "offered twice on one day";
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
    EXPECT_EQ(Gold(), gold + Sys::Instance().ShopCount(1));
    EXPECT_EQ(PlayerPrefs::GetInt(CountKey(0)), 1);
    EXPECT_FALSE(Shown(In(content::kTopUpPanel)));
    // The shop's gold offer shares the count.
    OpenShop();
    EXPECT_EQ(TextAt(In(content::kShopPanel, "card/goldOffer/leftText")), "Left today: 4/5");
}

}  // namespace
}  // namespace rh
