// A whole stage played headless by the fighter bot, from the start button's press (the loading
// screen, the helicopter, every wave, the game-over panel and its payout) until the battle scene
// is left. The counter sim_x is simulated seconds per wall second (the game runs at 1/60 s per
// frame); frames counts the frames of one play. Making the session (engine, content, the table
// check) is not timed: it happens once per program start, not per stage.
//
// Cases: stage 1 with a new player's hero and gun; the heaviest stage of the table (the most
// enemies, group members included; stage -1 below) with the top hero and rifle, who wins it; the
// heaviest stage with a boss (stage -2; its little spiders come on top) with the top hero and
// rifle and every partner at its top level; the heaviest stage with every skill at its top level,
// which the fighter presses whenever one is ready. peak_MB is the process's peak resident memory
// so far.
// Stage 1 again with the player's store in a folder on disk, on the first day after the first
// start (play time counts, and the record is saved every 5 simulated seconds) and on a later day
// (it is not).
// Once a battle is warm (from its 30th second on) the heap is watched too: allocs/frame counts
// the allocations per frame and heap_bytes/frame the net change of the heap in use per frame.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/common/Session.h"
#include "app/sim/bots/BattleBots.h"
#include "app/sim/bots/BattleWatch.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ConfigTables.h"
#include "game/core/EnemyKinds.h"
#include "game/core/GameDate.h"
#include "game/core/Sys.h"

namespace rh {
extern long long g_benchAllocations;   // bench/frame/Allocations.cpp
}

namespace {
using namespace rh;

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kMaxFrames = 60L * 60 * 20;   // 20 simulated minutes
constexpr long kWarmFrame = 60L * 30;         // from here on the pools hold what the battle needs

// Bytes the allocator has handed out and not taken back.
size_t HeapInUse() { return mallinfo2().uordblks; }

// The stage with the most enemies to kill, group members included (`boss`: among the stages with
// a boss).
int HeaviestStage(bool boss = false) {
    std::vector<std::string> problems;
    std::optional<Stages> stages = LoadTable<Stages>(problems);
    if (!stages) return 0;
    int best = 0, most = -1;
    for (size_t i = 0; i < stages->stageArray.size(); ++i) {
        const Stage& s = stages->stageArray[i];
        if (boss && s.bossId == 0) continue;
        int n = s.enemyNum + (s.bossId != 0 ? 1 : 0);
        for (int id : s.specialId)
            if (const EnemyKind* group = FindEnemyKind(id)) n += group->members;
        if (n > most) {
            most = n;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Who plays: the hero level index, the rifle's level, every skill's level and every partner's
// level (0: none).
struct Player {
    int hero = 0, rifle = 0, skills = 0, partners = 0;
};

// The player's record before the stage: tutorial done, and for the heavy cases the given hero,
// rifle level, skills and partners (a new player keeps the start values).
void Equip(const Player& p) {
    const int hero = p.hero, rifle = p.rifle;
    GameDate& game = GameDate::Instance();
    game.LoadInfor();
    game.date.newHandTeacherNum = 0;
    for (int k = 0; k < Skills::kSkillCount && p.skills > 0; ++k) game.date.skillLevels[k] = p.skills;
    for (int id = 0; p.partners > 0 && id < game.partners.partnerCount(); ++id)
        PlayerPrefs::SetInt(game.partners.PartnerReturn(id, 1).partnerNameEng, p.partners);
    if (hero == 0 && rifle == 0) {
        game.SaveInfor();
        return;
    }
    game.date.maxHeroLv = hero;
    game.date.chooseWeaponID = 0;
    game.date.weaponLevels.assign(4, 0);
    game.date.weaponLevels[0] = rifle;
    const Weapon& w = Sys::Instance().ReturnWeaponInfor(0, rifle);
    game.date.weaponAttack = static_cast<float>(w.attack);
    game.date.weaponCritRate = w.critRate;
    game.date.specialInjury = w.specialInjury;
    if (w.attackInter > 0.0f) game.date.weaponBorn = w.attackInter;
    game.SaveInfor();
}

enum class Store { Memory, DiskFirstDay, DiskLaterDay };

// `stage` -1: the heaviest stage; -2: the heaviest with a boss.
void PlayStage(benchmark::State& state, int stage, const Player& player, Store store = Store::Memory) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ringhold-bench-stage-" + std::to_string(::getpid()));
    double simSeconds = 0.0, wallSeconds = 0.0, warmHeap = 0.0;
    long frames = 0, warmFrames = 0;
    long long warmAllocs = 0;
    std::string result;
    for (auto _ : state) {
        state.PauseTiming();
        SessionOptions options;
        options.clockStart = ParseDateTime("2026-01-01 09:00:00");
        if (store != Store::Memory) {
            std::filesystem::remove_all(folder);
            options.dataDir = folder;
        }
        auto session = std::make_unique<GameSession>(options);
        static const int heaviest = HeaviestStage(), heaviestBoss = HeaviestStage(true);   // once there is an engine
        if (stage == -1) stage = heaviest;
        if (stage == -2) stage = heaviestBoss;
        Equip(player);
        if (store == Store::DiskLaterDay) {
            GameDate::Instance().date.timeSpan -= 3 * 86400;   // installed three days ago
            GameDate::Instance().SaveInfor();
        }
        std::unique_ptr<sim::Bot> bot = sim::MakeFighterBot();
        sim::BattleWatch watch;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        session->StartStage(stage);
        long f = 0;
        long long allocsWarm = 0;
        size_t heapWarm = 0;
        for (; f < kMaxFrames && !watch.battleEnded(); ++f) {
            if (f == kWarmFrame) {
                allocsWarm = g_benchAllocations;
                heapWarm = HeapInUse();
            }
            bot->Frame();
            session->Frame(kFrame);
            watch.Frame();
        }
        if (f > kWarmFrame) {
            warmFrames += f - kWarmFrame;
            warmAllocs += g_benchAllocations - allocsWarm;
            warmHeap += static_cast<double>(HeapInUse()) - static_cast<double>(heapWarm);
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simSeconds += static_cast<double>(f) * kFrame;
        frames = f;
        result = watch.battleEnded() ? watch.battles().front().result : "unfinished";

        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    if (store != Store::Memory) std::filesystem::remove_all(folder);
    state.counters["sim_x"] = simSeconds / wallSeconds;
    state.counters["frames"] = static_cast<double>(frames);
    if (warmFrames > 0) {
        state.counters["allocs/frame"] = static_cast<double>(warmAllocs) / static_cast<double>(warmFrames);
        state.counters["heap_bytes/frame"] = warmHeap / static_cast<double>(warmFrames);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;   // of the process so far
    state.SetLabel(result);
}

void BM_Stage1(benchmark::State& state) { PlayStage(state, 0, {}); }
void BM_HeaviestStage(benchmark::State& state) { PlayStage(state, -1, {39, 50}); }
void BM_HeaviestStageWithSkills(benchmark::State& state) { PlayStage(state, -1, {39, 50, Skills::kRowsPerSkill - 1}); }
void BM_HeaviestBossStageWithPartners(benchmark::State& state) { PlayStage(state, -2, {39, 50, 0, 99}); }

void BM_Stage1OnDiskFirstDay(benchmark::State& state) { PlayStage(state, 0, {}, Store::DiskFirstDay); }
void BM_Stage1OnDiskLaterDay(benchmark::State& state) { PlayStage(state, 0, {}, Store::DiskLaterDay); }

BENCHMARK(BM_Stage1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Stage1OnDiskFirstDay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Stage1OnDiskLaterDay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HeaviestStage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_HeaviestStageWithSkills)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_HeaviestBossStageWithPartners)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}  // namespace
