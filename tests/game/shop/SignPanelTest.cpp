// The seven-day sign-in: the amount by day, the double through the reward gate (not on day 7),
// a claim past the ladder, the marks, and one claim per showing.
#include <gtest/gtest.h>

#include "game/core/Messages.h"
#include "game/shop/SignPanel.h"
#include "tests/game/shop/ShopFixture.h"

namespace rh::test {
namespace {

// Pins what a sign-in claim pays, stores and shows. A test stores the number of claimed days,
// opens the panel, presses the normal claim (ButtonClick) or the double (AdButton), and steps so
// that the gate's answer and the posted messages arrive. The stored number is also the index of
// the day to be paid: 0 pays day one. Sys keeps one panel object between showings, so the number
// has to be stored before Open and the panel hidden, by a claim or by hand, before it is opened
// again.
class SignPanelTest : public ShopTest {
protected:
    SignPanel* Open() {
        GameObject* go = sys().CreatePanel("signPanel", canvas->transform());
        Step();
        return go->GetComponent<SignPanel>();
    }
    static int Marked(const SignPanel* p) {
        int n = 0;
        // activeSelf adds 1 for a mark that shows and 0 for one that does not.
        for (const Ref<GameObject>& m : p->masks) n += m->activeSelf();
        return n;
    }
};

TEST_F(SignPanelTest, EachDayPaysItsAmountOnceOrTwice) {
    struct Case {
        int signNum;
        double once;          // the normal claim
        bool doubleOffered;
    };
    // Index 6 is day 7, the only row without a double. Index 7 is past the ladder: it pays 0, but
    // its claim still raises the stored count to 8.
    const Case cases[] = {
        {0, 100, true}, {1, 1000, true}, {2, 10000, true}, {3, 100000, true}, {4, 1000000, true},
        {5, 2000000, true}, {6, 5000000, false}, {7, 0, true},
    };
    for (const Case& c : cases) {
        for (bool doubled : {false, true}) {
            if (doubled && !c.doubleOffered) continue;
            SCOPED_TRACE(testing::Message() << "day index " << c.signNum << (doubled ? ", doubled" : ""));
            PlayerPrefs::SetInt(KeepString::signNumStr, c.signNum);
            SignPanel* p = Open();
            EXPECT_EQ(p->signNum, c.signNum);
            EXPECT_EQ(Marked(p), std::min(c.signNum, 7));
            EXPECT_EQ(p->doubleButton->activeSelf(), c.doubleOffered);
            EXPECT_TRUE(p->commonButton->activeSelf());
            // Gold and heard messages add up over the rows, so both are read anew before each
            // press.
            const double gold = Record().goldNum;
            const int bursts = Heard(msg::kCoinFlyEffect);
            if (doubled) p->AdButton();
            else p->ButtonClick(1);
            Step(2);   // the gate answers the double on the next bus step
            EXPECT_EQ(Record().goldNum, gold + (doubled ? 2 : 1) * c.once);
            // A doubled claim makes one burst, not two, and a claim that pays nothing makes none.
            EXPECT_EQ(Heard(msg::kCoinFlyEffect), bursts + (c.once > 0 ? 1 : 0));
            EXPECT_EQ(PlayerPrefs::GetInt(KeepString::signNumStr), c.signNum + 1) << "a claim past the ladder still counts";
            EXPECT_EQ(PlayerPrefs::GetString(KeepString::signTimeStr), GameClock::TodayText());
            // The claim hides the panel itself, which lets the next round open it as a new
            // showing.
            EXPECT_FALSE(p->gameObject()->activeSelf());
        }
    }
}

TEST_F(SignPanelTest, OneShowingPaysOneClaim) {
    struct Case { const char* name; std::vector<char> presses; double gold; };
    const Case cases[] = {
        {"claim twice", {'c', 'c'}, 100},
        {"double, then claim", {'d', 'c'}, 200},
        {"double twice", {'d', 'd'}, 200},
        {"claim, then double", {'c', 'd'}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts again from day one, worth 100 once and 200 doubled. If both presses
        // paid, the stored count would end at 2.
        PlayerPrefs::SetInt(KeepString::signNumStr, 0);
        SignPanel* p = Open();
        const double gold = Record().goldNum;
        // All presses come before any step, so the second arrives while the double's answer is
        // still on its way. The first press decides: double then claim pays 200, not 100 or 300.
        for (char press : c.presses) press == 'c' ? p->ButtonClick(1) : p->AdButton();
        Step(2);
        EXPECT_EQ(Record().goldNum, gold + c.gold);
        EXPECT_EQ(PlayerPrefs::GetInt(KeepString::signNumStr), 1);
        EXPECT_FALSE(p->doubleButton->activeSelf());
        EXPECT_FALSE(p->commonButton->activeSelf());
    }
}

// A panel kept from an earlier showing reads the claimed days again, and a stored count the game
// did not write counts as none.
TEST_F(SignPanelTest, EachShowingReadsTheClaimedDays) {
    PlayerPrefs::SetInt(KeepString::signNumStr, 2);
    SignPanel* p = Open();
    EXPECT_EQ(Marked(p), 2);
    p->ButtonClick(1);
    // The claim above stored 3. Overwriting it with 5 shows that the next showing reads the store
    // and not a number the panel kept.
    PlayerPrefs::SetInt(KeepString::signNumStr, 5);
    Open();
    EXPECT_EQ(p->signNum, 5);
    EXPECT_EQ(Marked(p), 5);
    EXPECT_TRUE(p->commonButton->activeSelf());
    // No claim was made in this showing, so the panel has to be hidden by hand.
    p->gameObject()->SetActive(false);
    PlayerPrefs::SetString(KeepString::signNumStr, "five");
    Open();
    EXPECT_EQ(p->signNum, 0);
    // Reading the text as 0 must not write that 0 back.
    EXPECT_EQ(PlayerPrefs::GetString(KeepString::signNumStr), "five");
}

}  // namespace
}  // namespace rh::test
