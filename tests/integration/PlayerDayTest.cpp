// One simulated day of the whole game: four sessions of 15 minutes, four hours apart, played by
// the player bot from a fresh store with the game closed between them. It must end unstuck and
// get somewhere: battles won in every session, gold spent on every panel it can reach.
#include <gtest/gtest.h>

#include "app/sim/bots/Campaign.h"
#include "tests/harness/ErrorLineCheck.h"

namespace rh {
namespace {

TEST(PlayerDay, EndsUnstuck) {
    ErrorLineCheck errors;
    sim::CampaignOptions o;
    o.start = *ParseDateTime("2026-01-01 09:00:00");
    const sim::CampaignResult r = sim::RunCampaign(o);
    ASSERT_FALSE(r.stuck) << "day " << r.stuckDay << " session " << r.stuckSession << ": " << sim::Describe(*r.stuck);
    ASSERT_EQ(r.sessions.size(), 4u);
    for (const sim::SessionLog& s : r.sessions) {
        SCOPED_TRACE(sim::Describe(s));
        EXPECT_GT(s.won, 0);
        EXPECT_GE(s.playMinutes, 15.0 * s.session);
    }
    const sim::SessionLog& last = r.sessions.back();
    for (const char* panel : {"heroes", "skills", "partners", "weapons"}) EXPECT_GT(last.spent.count(panel) + r.sessions[2].spent.count(panel), 0u) << panel;
    EXPECT_EQ(r.failedSaves, 0u);
}

}  // namespace
}  // namespace rh
