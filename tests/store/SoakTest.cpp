// Ten simulated hours of play from launch by the fighter bot, for a player past the tutorial
// (menu, battles, payouts, the same hard stage over and over once the bot is stuck): memory, the
// object pool and the cost of a frame stay where the first hour left them. Slow (about a minute); ./run.sh test --slow runs it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include <malloc.h>
#include <sys/resource.h>

#include "app/common/Session.h"
#include "app/sim/bots/BattleBots.h"
#include "app/sim/bots/BattleWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Date.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"

namespace rh {
namespace {

constexpr int kHours = 10;
constexpr int kFramesPerHour = 60 * 3600;

struct Hour {
    size_t heapKiB = 0;          // most heap in use at any second of the hour (what the game holds)
    long peakKiB = 0;            // peak resident memory of the process so far
    long residentKiB = 0;        // resident memory now
    size_t pooled = 0;           // most objects waiting in the pool at any second of the hour
    size_t components = 0;       // most live components at any second of the hour
    double msPerFrame = 0.0;     // wall time of this hour's frames
    int battles = 0;             // battles ended so far
};

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

size_t HeapKiB() { return mallinfo2().uordblks / 1024; }

long ResidentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

TEST(Soak, TenHoursOfBattlesStayFlat) {
    SessionOptions options;
    options.seed = 11;
    options.clockStart = ParseDateTime("2026-01-01 09:00:00");
    GameSession session(options);
    // The bot does not play the menu's lessons that follow the tutorial's battle.
    Date record;
    record.UUID = "player";
    record.newHandTeacherNum = 0;
    PlayerPrefs::SetString(KeepString::keepStr, DateToJson(record));
    session.Boot();
    std::unique_ptr<sim::Bot> bot = sim::MakeFighterBot();
    sim::BattleWatch watch;
    std::vector<Hour> hours;
    int battles = 0;
    bool wasEnded = false;
    for (int h = 0; h < kHours; ++h) {
        const auto start = std::chrono::steady_clock::now();
        Hour s;
        for (int f = 0; f < kFramesPerHour; ++f) {
            bot->Frame();
            session.Frame(1.0f / 60.0f);
            if (f % 60 == 0) {
                size_t pooled = 0;
                for (const auto& [key, queue] : Sys::Instance().recyclePool) pooled += queue.size();
                s.pooled = std::max(s.pooled, pooled);
                s.components = std::max(s.components, session.engine().liveComponentCount());
                s.heapKiB = std::max(s.heapKiB, HeapKiB());
            }
            watch.Frame();
            if (watch.battleEnded() && !wasEnded) ++battles;
            wasEnded = watch.battleEnded();
            if (wasEnded) watch = sim::BattleWatch();   // the next battle; keep no list of them
        }
        s.msPerFrame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFramesPerHour;
        s.peakKiB = PeakKiB();
        s.residentKiB = ResidentKiB();
        s.battles = battles;
        hours.push_back(s);
        std::printf("hour %2d: heap %zu KiB, peak resident %ld KiB, resident %ld KiB, pooled %zu, components %zu, %.4f ms a frame, "
                    "%d battles\n", h + 1, s.heapKiB, s.peakKiB, s.residentKiB, s.pooled, s.components, s.msPerFrame, s.battles);
    }
    const Hour& first = hours.front();
    const Hour& last = hours.back();
    EXPECT_GT(last.battles, 100);   // it really played
    // What the game holds, and the memory the process takes at its peak, stay flat.
    EXPECT_LT(static_cast<double>(last.heapKiB), 1.05 * static_cast<double>(first.heapKiB));
    EXPECT_LT(static_cast<double>(last.peakKiB), 1.05 * static_cast<double>(first.peakKiB));
    size_t mostPooled = 0, mostComponents = 0;
    for (const Hour& h : hours) {
        mostPooled = std::max(mostPooled, h.pooled);
        mostComponents = std::max(mostComponents, h.components);
    }
    // Bounded: what the later hours hold never goes far past what the first hours needed (the
    // bot is stuck on one stage by then, so every hour plays the same kind of battle).
    size_t earlyPooled = 0, earlyComponents = 0;
    for (int h = 0; h < 2; ++h) {
        earlyPooled = std::max(earlyPooled, hours[h].pooled);
        earlyComponents = std::max(earlyComponents, hours[h].components);
    }
    EXPECT_LE(mostPooled, earlyPooled + earlyPooled / 10 + 8);
    EXPECT_LE(mostComponents, earlyComponents + earlyComponents / 10 + 8);
    // A frame of the tenth hour costs what one of the first did (a wide margin: machines are noisy).
    EXPECT_LT(last.msPerFrame, 2.0 * first.msPerFrame);
    EXPECT_LE(SceneManager::History().size(), SceneManager::kHistory);
}

}  // namespace
}  // namespace rh
