// What the balance report reads from a seed's days: when chapter one was cleared and chapter
// three reached, the stage that held the bot longest, and whether gold piles up.
#include <gtest/gtest.h>

#include "app/sim/bots/BalanceReport.h"

namespace rh::sim {
namespace {

PlayedBattle Battle(double minutes, int day, int stage, const char* result) {
    PlayedBattle b;
    b.playMinutes = minutes;
    b.day = day;
    b.record.stage = stage;
    b.record.result = result;
    return b;
}

// Sessions of 15 minutes, two a day, ending on these stages, earning `earned` each, holding `gold`.
CampaignResult Days(std::vector<int> stages, double earned = 1000, double gold = 100) {
    CampaignResult r;
    for (size_t i = 0; i < stages.size(); ++i) {
        SessionLog s;
        s.day = static_cast<int>(i / 2) + 1;
        s.session = static_cast<int>(i % 2) + 1;
        s.playMinutes = 15.0 * static_cast<double>(i + 1);
        s.stage = stages[i];
        s.gold = gold;
        s.earned["battle"] = earned;
        r.sessions.push_back(s);
    }
    return r;
}

TEST(Findings, ChaptersFromTheBattles) {
    CampaignResult r = Days({8, 12, 22});
    r.battles = {Battle(10, 1, 8, "won"), Battle(20, 1, 9, "lost"), Battle(25, 1, 9, "won"), Battle(40, 2, 19, "lost"),
                 Battle(44, 2, 19, "won")};
    const BalanceFindings f = Findings(7, r, 2);
    EXPECT_EQ(f.seed, 7u);
    EXPECT_DOUBLE_EQ(f.chapterOneMinutes, 25);   // stage 10 (index 9) won
    EXPECT_DOUBLE_EQ(f.chapterThreeMinutes, 44);  // stage 20 won unlocks stage 21
    EXPECT_EQ(f.chapterThreeDay, 2);
    EXPECT_EQ(f.finalStage, 22);
    EXPECT_TRUE(f.firstHour());
    EXPECT_TRUE(f.firstWeek());
}

TEST(Findings, NeverReachedIsSaid) {
    CampaignResult r = Days({5, 6});
    r.battles = {Battle(10, 1, 4, "won"), Battle(70, 1, 9, "lost")};
    const BalanceFindings f = Findings(1, r, 2);
    EXPECT_EQ(f.chapterOneMinutes, -1);
    EXPECT_EQ(f.chapterThreeMinutes, -1);
    EXPECT_FALSE(f.firstHour());
    EXPECT_FALSE(f.firstWeek());
}

TEST(Findings, TheLongestStall) {
    struct Case {
        const char* name;
        std::vector<int> stages;
        int stage, sessions;
        double minutes;
        bool wall;   // more than two days of two sessions
    };
    const Case cases[] = {
        {"every session moves on", {5, 8, 11, 14}, 5, 1, 15, false},
        {"four sessions on one stage: two days, no wall", {5, 9, 9, 9, 9, 12}, 9, 4, 60, false},
        {"five sessions on one stage is a wall", {5, 9, 9, 9, 9, 9, 12}, 9, 5, 75, true},
        {"still held at the end counts too", {5, 7, 7, 7, 7, 7}, 7, 5, 75, true},
        {"equal runs: the first", {5, 5, 8, 8}, 5, 2, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BalanceFindings f = Findings(1, Days(c.stages), 2);
        EXPECT_EQ(f.longestStallStage, c.stage);
        EXPECT_EQ(f.longestStallSessions, c.sessions);
        EXPECT_DOUBLE_EQ(f.longestStallMinutes, c.minutes);
        EXPECT_EQ(f.noWall(2), !c.wall);
    }
}

TEST(Findings, AFinishedGameIsNoStall) {
    CampaignResult r = Days({5, 10, 10, 10, 10, 10, 10});   // the last of ten stages won in session 2
    r.stagesInGame = 10;
    r.battles = {Battle(10, 1, 9, "lost"), Battle(25, 1, 9, "won"), Battle(50, 2, 9, "won")};
    const BalanceFindings f = Findings(1, r, 2);
    EXPECT_DOUBLE_EQ(f.finishedMinutes, 25);
    EXPECT_EQ(f.longestStallSessions, 1);
    EXPECT_TRUE(f.noWall(2));
    r.battles.erase(r.battles.begin() + 1, r.battles.end());   // never won: six sessions on it are a wall
    EXPECT_FALSE(Findings(1, r, 2).noWall(2));
}

TEST(Findings, GoldPilesAgainstADaysIncome) {
    struct Case {
        const char* name;
        double earned, gold, dearest;
        bool pile;
    };
    const Case cases[] = {
        {"spent as it comes", 1000, 300, 0, false},
        {"saving for a dear upgrade", 1000, 2500, 2000, false},   // 2 x 1000 earned + 2000 dearest
        {"more than a day's income and the dearest price", 1000, 5000, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignResult r = Days({5, 6}, c.earned, c.gold);
        r.sessions.back().next.hero = c.dearest;
        const BalanceFindings f = Findings(1, r, 2);
        EXPECT_EQ(f.noPile(), !c.pile) << f.worstPile;
    }
}

TEST(Findings, GrenadesPileToo) {
    CampaignResult r = Days({5, 6});
    r.sessions[0].grenades = 25;
    EXPECT_FALSE(Findings(1, r, 2).noPile());
}

}  // namespace
}  // namespace rh::sim
