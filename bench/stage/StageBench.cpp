// A whole stage played headless by the fighter bot, from the start button's press (the loading
// screen, the helicopter, every wave, the game-over panel and its payout) until the battle scene
// is left. The counter sim_x is simulated seconds per wall second (the game runs at 1/60 s per
// frame); frames counts the frames of one play. Making the session (engine, content, the table
// check) is not timed: it happens once per program start, not per stage.
//
// Cases: stage 1 with a new player's hero and gun; the heaviest stage of the table (the most
// enemies, group members included; stage -1 below) with the top hero and rifle, who wins it; the
// heaviest stage with a boss (stage -2; its little spiders come on top) with the top hero and
// rifle and every partner at its top level. peak_MB is the process's peak resident memory so far.
// Stage 1 again with the player's store in a folder on disk, on the first day after the first
// start (play time counts, and the record is saved every 5 simulated seconds) and on a later day
// (it is not).
#include <benchmark/benchmark.h>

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

namespace {
using namespace rh;

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kMaxFrames = 60L * 60 * 20;   // 20 simulated minutes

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

// The player's record before the stage: tutorial done, and for the heavy cases the given hero and
// rifle level (a new player keeps the start values) and every partner at level `partners` (none
// below 1).
void Equip(int hero, int rifle, int partners) {
    GameDate& game = GameDate::Instance();
    game.LoadInfor();
    game.date.newHandTeacherNum = 0;
    for (int id = 0; partners > 0 && id < game.partners.partnerCount(); ++id)
        PlayerPrefs::SetInt(game.partners.PartnerReturn(id, 1).partnerNameEng, partners);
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
void PlayStage(benchmark::State& state, int stage, int hero, int rifle, Store store = Store::Memory, int partners = 0) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ringhold-bench-stage-" + std::to_string(::getpid()));
    double simSeconds = 0.0, wallSeconds = 0.0;
    long frames = 0;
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
        Equip(hero, rifle, partners);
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
        for (; f < kMaxFrames && !watch.battleEnded(); ++f) {
            bot->Frame();
            session->Frame(kFrame);
            watch.Frame();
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
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;   // of the process so far
    state.SetLabel(result);
}

void BM_Stage1(benchmark::State& state) { PlayStage(state, 0, 0, 0); }
void BM_HeaviestStage(benchmark::State& state) { PlayStage(state, -1, 39, 50); }
void BM_HeaviestBossStageWithPartners(benchmark::State& state) { PlayStage(state, -2, 39, 50, Store::Memory, 99); }

void BM_Stage1OnDiskFirstDay(benchmark::State& state) { PlayStage(state, 0, 0, 0, Store::DiskFirstDay); }
void BM_Stage1OnDiskLaterDay(benchmark::State& state) { PlayStage(state, 0, 0, 0, Store::DiskLaterDay); }

BENCHMARK(BM_Stage1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Stage1OnDiskFirstDay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Stage1OnDiskLaterDay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HeaviestStage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_HeaviestBossStageWithPartners)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}  // namespace
