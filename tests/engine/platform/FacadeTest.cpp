/*
 * Drives the static PlayerPrefs and GameClock facades through a live Engine, checking that
 * preferences start empty with each engine and that frames advance the simulated clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"

namespace rh {
namespace {

TEST(PlayerPrefsFacade, InMemoryByDefaultAndFreshPerEngine) {
    {
        Engine engine;
        EXPECT_FALSE(PlayerPrefs::HasKey("gold"));
        PlayerPrefs::SetInt("gold", 7);
        EXPECT_EQ(PlayerPrefs::GetInt("gold"), 7);
    }
    Engine engine;
    EXPECT_FALSE(PlayerPrefs::HasKey("gold"));
}

TEST(GameClockFacade, SimulatedClockFollowsRealFrameTimeAndJumps) {
    Engine engine;
    SimulatedClock& clock = GameClock::UseSimulated(*ParseDateTime("2026-12-31 23:59:58"));
    // Sixty frames of 1/60 s make one second, taking the clock from :58 to :59, still short of
    // midnight.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(GameClock::NowText(), "2026-12-31 23:59:59");
    clock.Advance(3 * 3600);
    EXPECT_EQ(GameClock::NowText(), "2027-01-01 02:59:59");
    EXPECT_EQ(GameClock::TodayText(), "2027-01-01 00:00:00");
}

}  // namespace
}  // namespace rh
