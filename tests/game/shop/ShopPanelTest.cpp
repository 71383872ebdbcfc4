// The free offers: their state from the stored claims (also bad stored values), the claim through
// the reward gate, the five-minute countdown, the daily limit and the day's key, closing.
#include <gtest/gtest.h>

#include "engine/co/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/Messages.h"
#include "game/shop/DailyClaims.h"
#include "game/shop/ShopPanel.h"
#include "tests/game/shop/ShopFixture.h"

namespace rh::test {
namespace {

using Kind = OfferState::Kind;

// Pins the free offers from the bare rule up to the panel. The first tests hand counts and ages to
// OfferState::Of and stored values to the claims readers; the panel tests open ShopPanel through
// Sys, send ShopBuyRequest and step the engine so that the gate's answer arrives, then compare
// gold, texts and stored keys. What the tests and the panel share is PlayerPrefs, under a count
// key that changes with the day and a time key, together with the fixture's clock. Values must
// therefore be stored before the panel opens, or be followed by InforLoad.
TEST(OfferStateOf, CountAndSecondsSinceTheLastClaim) {
    struct Case {
        const char* name;
        int count;
        std::optional<int64_t> since;
        OfferState expected;
    };
    // The wait left is 300 minus the age of the claim: 299 leaves 1 second, and 300 is already
    // Available. The daily limit comes before the wait, so 5 of 5 claimed 10 seconds ago is
    // Exhausted with 0 seconds, not Waiting with 290. Seven claims of five leave 0, not -2.
    const Case cases[] = {
        {"never claimed", 0, {}, {Kind::Available, 5, 0}},
        {"claimed 299 s ago", 0, 299, {Kind::Waiting, 5, 1}},
        {"claimed 300 s ago", 0, 300, {Kind::Available, 5, 0}},
        {"claimed just now", 2, 0, {Kind::Waiting, 3, 300}},
        {"the limit reached", 5, 300, {Kind::Exhausted, 0, 0}},
        {"the limit reached while waiting", 5, 10, {Kind::Exhausted, 0, 0}},
        {"past the limit", 7, {}, {Kind::Exhausted, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OfferState::Of(c.count, 5, c.since), c.expected);
    }
}

// Values the game did not write count leniently, say so naming the key, and stay in the store.
TEST_F(ShopTest, StoredClaimsThatCannotBeUsedAreReadLenientlyAndKept) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> store;
        int count;
        const char* logged;   // part of the log line, or null for none
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, 0, nullptr},
        {"a count", [](const std::string& k) { PlayerPrefs::SetInt(k, 3); }, 3, nullptr},
        {"text", [](const std::string& k) { PlayerPrefs::SetString(k, "three"); }, 0, "not an integer"},
        {"a real number", [](const std::string& k) { PlayerPrefs::SetFloat(k, 2.5f); }, 0, "not an integer"},
        {"negative", [](const std::string& k) { PlayerPrefs::SetInt(k, -4); }, 0, "negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a key of its own, so nothing stored by one row is read by the next.
        const std::string key = "count." + std::string(c.name);
        c.store(key);
        // Cleared after the store and before the read, so that a line found below comes from the
        // read itself.
        Log::ClearHistory();
        EXPECT_EQ(claims::ReadCount(key), c.count);
        if (c.logged) {
            EXPECT_TRUE(Log::HistoryContains(c.logged));
            EXPECT_TRUE(Log::HistoryContains(key));
            // The key is looked for only in the rows with a bad value; the "missing" row never had
            // one.
            EXPECT_TRUE(PlayerPrefs::HasKey(key));
        }
    }

    struct TimeCase {
        const char* name;
        std::string stored;   // empty: missing
        std::optional<int64_t> since;
        const char* logged;
    };
    // The ages below are exact, which needs the clock to stand still between building the table
    // and reading the keys.
    const std::string now = GameClock::NowText();
    const TimeCase times[] = {
        {"missing", "", {}, nullptr},
        {"two minutes ago", FormatDateTime(GameClock::Now().AddSeconds(-120)), 120, nullptr},
        {"not a date-time", "yesterday", {}, "not a date-time"},
        {"an hour ahead (clock turned back)", FormatDateTime(GameClock::Now().AddSeconds(3600)), 0, "future"},
    };
    for (const TimeCase& c : times) {
        SCOPED_TRACE(c.name);
        const std::string key = "time." + std::string(c.name);
        // An empty text stores nothing, so that row covers a key that is absent rather than one
        // holding an empty string.
        if (!c.stored.empty()) PlayerPrefs::SetString(key, c.stored);
        Log::ClearHistory();
        // A time an hour ahead gives an age of 0, not -3600, so it can cost a player one full wait
        // but no more.
        EXPECT_EQ(claims::SecondsSinceClaim(key), c.since);
        if (c.logged) {
            EXPECT_TRUE(Log::HistoryContains(c.logged));
            EXPECT_EQ(PlayerPrefs::GetString(key), c.stored) << "never deleted";
        }
    }
}

class ShopPanelTest : public ShopTest {
protected:
    // CreatePanel hands back the existing object when the panel was made before, so a second Open
    // in one test gives the same ShopPanel in a new showing. Hide the panel first, as the loop
    // over bad stored claims does.
    ShopPanel* Open() {
        GameObject* go = sys().CreatePanel("shopPanel", canvas->transform());
        Step();   // started: registered on the bus
        return go->GetComponent<ShopPanel>();
    }
    static std::string TextOf(const std::vector<Ref<Text>>& texts, size_t i) { return texts[i]->text; }
    // Presses the offer's claim and lets the gate's answer arrive.
    void Claim(ShopPanel* p, int id) {
        // One step is enough for the payment and the stored count. Messages the payment posts are
        // heard a step later, so tests that count them step once more.
        p->ShopBuyRequest(id);
        Step();
    }
    // Counts the sequences of the whole engine, not just the panel's, so a test has to compare
    // with a number taken beforehand.
    size_t Sequences() { return engine.coroutines().RunningCount(); }
};

TEST_F(ShopPanelTest, TheDaysFirstOpeningStartsBothCountsAtZero) {
    ShopPanel* p = Open();
    // Offer ids start at 1 and stored keys at 0: offer 1 is kept under key 0, offer 2 under key 1.
    // The keys are checked as well as the count because a missing count also reads as 0.
    EXPECT_TRUE(PlayerPrefs::HasKey(CountKey(0)));
    EXPECT_TRUE(PlayerPrefs::HasKey(CountKey(1)));
    EXPECT_EQ(Count(0), 0);
    for (int id : {1, 2}) EXPECT_EQ(p->Offer(id).kind, Kind::Available);
    EXPECT_EQ(TextOf(p->adOneText, 0), "Left today: 5/5");
    EXPECT_EQ(TextOf(p->adTwoText, 0), "Left today: 3/3");
    EXPECT_EQ(TextOf(p->adOneText, 1), "Get");
    EXPECT_EQ(TextOf(p->adOneText, 2), "X100");
    EXPECT_EQ(TextOf(p->adTwoText, 2), "X1");
    EXPECT_TRUE(p->adOneButton->activeSelf());
    EXPECT_TRUE(p->adTwoButton->activeSelf());
}

TEST_F(ShopPanelTest, TheGoldOfferGrowsWithTheBestHero) {
    struct Case { int level; double gold; const char* text; };
    const Case cases[] = {{0, 100, "X100"}, {9, 100000, "X100.0K"}, {20, 400000, "X400.0K"}};
    ShopPanel* p = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The panel stays open through all rows, so the new hero level reaches the amount and its
        // text through InforLoad. The day's count is not reset: three rows use three of the five
        // gold claims, and a sixth row would meet the limit.
        Record().maxHeroLv = c.level;
        PlayerPrefs::DeleteKey(TimeKey(0));   // available again at once
        p->InforLoad();
        EXPECT_EQ(p->addGoldNum, c.gold);
        EXPECT_EQ(TextOf(p->adOneText, 2), c.text);
        const double before = Record().goldNum;
        Claim(p, 1);
        EXPECT_EQ(Record().goldNum, before + c.gold);
    }
}

TEST_F(ShopPanelTest, AClaimPaysThenWaitsFiveMinutes) {
    ShopPanel* p = Open();
    const double gold = Record().goldNum;
    Claim(p, 1);
    EXPECT_EQ(Record().goldNum, gold + 100);
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(PlayerPrefs::GetString(TimeKey(0)), GameClock::NowText());
    EXPECT_EQ(Heard(msg::kCoinFlyEffect), 0) << "the burst is posted now and heard on the next step";
    Step();
    EXPECT_EQ(Heard(msg::kCoinFlyEffect), 1);
    EXPECT_EQ(TextOf(p->adOneText, 0), "Left today: 4/5");
    EXPECT_EQ(TextOf(p->adOneText, 1), "00:00");
    EXPECT_FALSE(p->adOneButton->activeSelf());
    EXPECT_EQ(p->Offer(1), (OfferState{Kind::Waiting, 4, 300}));
    // Run moves the game clock along with the frames, so one second turns the 300 left into 299,
    // shown as 04:59.
    Run(1.0);
    EXPECT_EQ(TextOf(p->adOneText, 1), "04:59");
    Run(1.0);
    EXPECT_EQ(TextOf(p->adOneText, 1), "04:58");
    // A request while it waits is ignored.
    p->ShopBuyRequest(1);
    Step(2);
    EXPECT_EQ(Count(0), 1);
    // 1 + 1 + 297 makes 299 seconds since the claim, one short of the wait; the next second
    // reaches 300, where the offer opens again without a reload.
    Run(297.0);
    EXPECT_EQ(TextOf(p->adOneText, 1), "00:01");
    Run(1.0);
    EXPECT_EQ(TextOf(p->adOneText, 1), "Get");
    EXPECT_TRUE(p->adOneButton->activeSelf());
    EXPECT_EQ(p->Offer(1).kind, Kind::Available);
    // The grenade offer pays its row's number.
    const int grenades = Record().handboomNum;
    Claim(p, 2);
    Step();
    EXPECT_EQ(Record().handboomNum, grenades + 1);
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(Heard(msg::kHandboomEffect), 1);
}

TEST_F(ShopPanelTest, OneGrantPaysOneRequest) {
    ShopPanel* p = Open();
    const double gold = Record().goldNum;
    p->ShopBuyRequest(1);
    p->ShopBuyRequest(1);   // a second tap before the answer
    // The request for the other offer is dropped as well, not queued: the answer on its way
    // belongs to offer 1, so only that offer's count rises.
    p->ShopBuyRequest(2);
    Step(2);
    EXPECT_EQ(Record().goldNum, gold + 100);
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(Count(1), 0);
    // Ids outside 1 and 2 are ignored. Offer 2 is still available here, so a stray id that landed
    // on it would show as a second claim in the sum.
    for (int id : {0, 3, -1}) p->ShopBuyRequest(id);
    Step(2);
    EXPECT_EQ(Count(0) + Count(1), 1);
}

// Claiming one offer while the other counts down restarts the other's countdown, never adds one.
TEST_F(ShopPanelTest, ReloadingRestartsACountdownInsteadOfAddingOne) {
    ShopPanel* p = Open();
    // The baseline for the counts below: each waiting offer owns one countdown, so one claim gives
    // one more and two claims two more, however often the panel reloads.
    const size_t before = Sequences();
    Claim(p, 1);
    EXPECT_EQ(Sequences(), before + 1);
    Run(10.0);
    Claim(p, 2);
    EXPECT_EQ(Sequences(), before + 2);
    p->InforLoad();
    p->InforLoad();
    EXPECT_EQ(Sequences(), before + 2);
    EXPECT_EQ(TextOf(p->adOneText, 1), "04:50") << "a showing shows the wait at once";
    // Eleven seconds after the first claim and one after the second, so each text follows its own
    // offer's time.
    Run(1.0);
    EXPECT_EQ(TextOf(p->adOneText, 1), "04:49");
    EXPECT_EQ(TextOf(p->adTwoText, 1), "04:59");
}

TEST_F(ShopPanelTest, TheLimitEndsTheDayAndMidnightStartsANewCount) {
    // Three claims with 300 seconds after each end at about 23:15, so all of them fall on the same
    // day.
    clock->Set({2026, 3, 14, 23, 0, 0});
    ShopPanel* p = Open();
    for (int i = 0; i < 3; ++i) {
        Claim(p, 2);
        clock->Advance(300);
        p->InforLoad();
    }
    EXPECT_EQ(p->Offer(2).kind, Kind::Exhausted);
    EXPECT_EQ(TextOf(p->adTwoText, 0), "Left today: 0/3");
    EXPECT_EQ(TextOf(p->adTwoText, 1), "None left");
    EXPECT_FALSE(p->adTwoButton->activeSelf());
    p->ShopBuyRequest(2);
    Step(2);
    EXPECT_EQ(Count(1), 3);
    // CountKey follows the clock, so the old key has to be taken before the date changes.
    const std::string yesterday = CountKey(1);
    // The last claim was made at about 23:10, so its wait is long over and only the new day's
    // count decides what the offer shows.
    clock->Set({2026, 3, 15, 0, 0, 1});
    p->InforLoad();
    EXPECT_EQ(p->Offer(2).kind, Kind::Available);
    EXPECT_EQ(TextOf(p->adTwoText, 0), "Left today: 3/3");
    EXPECT_EQ(PlayerPrefs::GetInt(yesterday), 3) << "yesterday's key stays";
}

// The day of a claim is the day it is made, not the day the panel was opened.
TEST_F(ShopPanelTest, AClaimAfterMidnightCountsOnTheNewDay) {
    clock->Set({2026, 3, 14, 23, 59, 58});
    ShopPanel* p = Open();
    const std::string before = CountKey(0);
    Run(3.0);
    // Stops the test unless the three seconds from 23:59:58 really crossed midnight; otherwise
    // both checks below would read the same key.
    ASSERT_NE(CountKey(0), before);
    Claim(p, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(before), 0);
    EXPECT_EQ(Count(0), 1);
}

TEST_F(ShopPanelTest, BadStoredClaimsNeitherBlockNorOverstayTheOffers) {
    struct Case {
        const char* name;
        std::string time;    // stored under the gold offer's time key
        int count;           // stored as today's gold count
        OfferState state;
        const char* status;
    };
    const std::string future = FormatDateTime(GameClock::Now().AddSeconds(7200));
    const Case cases[] = {
        {"a time that is no time", "soon", 0, {Kind::Available, 5, 0}, "Get"},
        {"a time in the future", future, 0, {Kind::Waiting, 5, 300}, "05:00"},
        {"a negative count", "", -2, {Kind::Available, 5, 0}, "Get"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the time left by the row before, which the row with an empty time would
        // otherwise inherit.
        PlayerPrefs::DeleteKey(TimeKey(0));
        if (!c.time.empty()) PlayerPrefs::SetString(TimeKey(0), c.time);
        PlayerPrefs::SetInt(CountKey(0), c.count);
        ShopPanel* p = Open();
        EXPECT_EQ(p->Offer(1), c.state);
        EXPECT_EQ(TextOf(p->adOneText, 1), c.status);
        // The stored time is still two hours ahead, so working the wait out anew would give 05:00
        // again. 04:59 shows that the running countdown goes down from where it started.
        Run(1.0);
        if (c.state.kind == Kind::Waiting) {
            EXPECT_EQ(TextOf(p->adOneText, 1), "04:59");
        }
        // The default of 99 tells a deleted key from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt(CountKey(0), 99), c.count) << "kept as it was";
        // Hidden so that the next row's Open is a new showing, which reads the stored values
        // again.
        p->gameObject()->SetActive(false);
    }
}

TEST_F(ShopPanelTest, ClosingHidesThePanelAndGoesHome) {
    ShopPanel* p = Open();
    Claim(p, 1);
    p->ShopPanelClose();
    EXPECT_FALSE(p->gameObject()->activeSelf());
    Step();
    EXPECT_EQ(Heard(msg::kBackToHome), 1);
    // Reopened ten seconds later, the wait is worked out again from the clock.
    clock->Advance(10);
    // There is no step between this call and the text check: showing the kept panel must refresh
    // the text by itself.
    ASSERT_EQ(sys().CreatePanel("shopPanel", canvas->transform()), p->gameObject());
    EXPECT_EQ(TextOf(p->adOneText, 1), "04:50");
}

TEST_F(ShopPanelTest, TheRingTurnsTwentyDegreesASecond) {
    ShopPanel* p = Open();
    const float start = p->roundBgs[0]->localEulerAngles().z;
    // At 20 degrees a second the tolerance of 0.5 allows the frames to be off by 0.025 seconds.
    Run(1.0);
    EXPECT_NEAR(p->roundBgs[0]->localEulerAngles().z - start, 20.0f, 0.5f);
}

}  // namespace
}  // namespace rh::test
