/*
 * Plays the fighter bot through a grid of stages, hero levels and weapon levels and prints how
 * each battle went. RunBalance walks the grid and calls PlayBalanceBattle for each cell, which
 * opens a session of its own, overwrites the player record through SetUpRecord and only then
 * starts the stage. From there the bot, the session and the watch take turns frame by frame until
 * the battle ends or its time runs out. Stage and hero numbers are 1-based in the options and the
 * printout, 0-based everywhere below that.
 */
#include "app/sim/bots/Balance.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include <fmt/format.h>

#include "app/common/Session.h"
#include "app/sim/bots/BattleBots.h"
#include "engine/platform/GameClock.h"
#include "game/core/GameDate.h"
#include "game/core/Sys.h"

namespace rh::sim {

namespace {
// Must agree with the 60 frames a second that PlayBalanceBattle uses to turn maxSeconds into a
// frame count.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWeapons = 4;

// The record of a player who has that hero, that weapon at that level and, when `skillLevel` is
// above 0, the skills that hero has unlocked at that level; nothing else.
void SetUpRecord(int hero, int weapon, int level, int skillLevel) {
    GameDate& game = GameDate::Instance();
    game.LoadInfor();   // a first run made the record; this loads the tables with it
    Date& date = game.date;
    date.maxHeroLv = hero;
    date.chooseHeroLvNum = hero;
    date.newHandTeacherNum = 0;
    date.chooseWeaponID = weapon;
    // All four go to level 0 before the chosen one is set. `weapon` has to be 0 to 3, which
    // RunBalance ensures by clamping.
    date.weaponLevels.assign(kWeapons, 0);
    date.weaponLevels[static_cast<size_t>(weapon)] = level;
    const Weapon& w = Sys::Instance().ReturnWeaponInfor(weapon, level);
    date.weaponAttack = static_cast<float>(w.attack);
    date.weaponCritRate = w.critRate;
    date.specialInjury = w.specialInjury;
    // A row without a positive interval leaves weaponBorn as it was loaded.
    if (w.attackInter > 0.0f) date.weaponBorn = w.attackInter;
    date.skillLevels.clear();
    // With skillLevel 0 the loop does not run and the map stays empty. unLock is a shown level and
    // hero an index, hence the minus one: "10" opens the skill from hero index 9.
    for (int k = 0; k < Skills::kSkillCount && skillLevel > 0; ++k)
        if (const Skill* row = game.skills.GetSkill(k, 0); row && hero >= std::atoi(row->unLock.c_str()) - 1) date.skillLevels[k] = skillLevel;
    game.SaveInfor();
}

std::vector<int> Or(const std::vector<int>& given, std::vector<int> fallback) { return given.empty() ? fallback : given; }
}  // namespace

BattleRecord PlayBalanceBattle(int stage, int hero, int weapon, int level, uint32_t seed, const std::filesystem::path& assets,
                               double maxSeconds, int skillLevel) {
    SessionOptions options;
    options.seed = seed;
    options.assets = assets;
    // A fixed start keeps the simulated date the same for every cell, whatever day the table is
    // made.
    options.clockStart = ParseDateTime("2026-01-01 09:00:00");
    GameSession session(options);
    SetUpRecord(hero, weapon, level, skillLevel);
    session.StartStage(stage);
    std::unique_ptr<Bot> bot = MakeFighterBot();
    BattleWatch watch;
    // The default 900 seconds give 54000 frames.
    const long frames = static_cast<long>(maxSeconds * 60.0);
    // The order counts: the bot's input has to be in place before the session runs the frame, and
    // the watch looks at what that frame brought about.
    for (long f = 0; f < frames && !watch.battleEnded(); ++f) {
        bot->Frame();
        session.Frame(kFrame);
        watch.Frame();
    }
    if (watch.battleEnded()) return watch.battles().front();
    BattleRecord timedOut;
    timedOut.stage = stage;
    timedOut.result = "timeout";
    return timedOut;
}

int RunBalance(const BalanceOptions& o, std::ostream& out) {
    const std::vector<int> stages = Or(o.stages, {1, 10, 20, 30, 40, 50, 60, 70, 80});
    const std::vector<int> heroes = Or(o.heroLevels, {1, 5, 10, 15, 20, 25, 30, 35, 40});
    const std::vector<int> levels = Or(o.weaponLevels, {0, 20});
    const int weapon = std::clamp(o.weapon, 0, kWeapons - 1);
    static const char* const kNames[kWeapons] = {"rifle", "flamethrower", "thunder gun", "storm cannon"};
    int wins = 0;
    for (int level : levels) {
        const std::string skills = o.skillLevel > 0 ? fmt::format(", unlocked skills at level {}", o.skillLevel) : "";
        out << fmt::format("{} level {}{}: W = won, otherwise the share of counted enemies killed\n", kNames[weapon], level, skills);
        std::string head = "stage";
        for (int h : heroes) head += fmt::format(" {:>5}", fmt::format("h{}", h));
        out << head << "\n";
        for (int s : stages) {
            std::string line = fmt::format("{:>5}", s);
            for (int h : heroes) {
                // Shown stage 10 and hero 5 go in as indices 9 and 4. Every cell gets the same
                // seed, so cells differ by their settings and not by their seed.
                const BattleRecord r = PlayBalanceBattle(s - 1, h - 1, weapon, level, o.seed, o.assets, o.maxSeconds, o.skillLevel);
                std::string cell;
                if (r.result == "won") {
                    cell = "W";
                    ++wins;
                } else if (r.result == "timeout") {
                    cell = "t/o";
                } else {
                    // 45 killed of 60 counted gives "75%"; a battle without counted enemies shows
                    // 0% instead of dividing by zero.
                    cell = fmt::format("{}%", r.total > 0 ? r.killed * 100 / r.total : 0);
                }
                line += fmt::format(" {:>5}", cell);
            }
            // Flushed by row, so a long table can be followed while it is being played.
            out << line << "\n" << std::flush;
        }
        out << "\n";
    }
    return wins;
}

}  // namespace rh::sim
