// ringhold-sim: the game without a window, at exactly 1/60 s per frame, as fast as the machine
// allows. Bots and scripts play it through the input system; a report says what happened.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/common/CliChecks.h"
#include "app/common/Files.h"
#include "app/common/Session.h"
#include "app/sim/Bot.h"
#include "app/sim/Script.h"
#include "app/sim/ScriptPlayer.h"
#include "app/sim/bots/Balance.h"
#include "app/sim/bots/BalanceReport.h"
#include "app/sim/bots/BattleWatch.h"
#include "app/sim/bots/Campaign.h"
#include "app/sim/bots/IdleWatch.h"
#include "app/sim/bots/TutorialWatch.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiQuery.h"
#include "game/services/Analytics.h"

using namespace rh;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr float kFrame = 1.0f / kFramesPerSecond;
// Frames run after the scene that --until waits for became active: its objects start and run their
// first Update, and the messages they post then (one frame later) arrive, so that a dump shows the
// scene as a player first sees it.
constexpr int kSceneSettleFrames = 2;

// Exit statuses, as --help lists them.
enum Exit : int { kOk = 0, kFailed = 1, kUsage = 2, kBadData = 3, kNotReached = 4, kScriptFailed = 5, kSavesFailed = 6, kStuck = 7 };
// These numbers are typed by hand and have to agree with the values of Exit; a status added or
// renumbered there needs its line changed here too.
constexpr const char* kExitHelp =
    "Exit status:\n"
    "  0  the run ended as asked (its time, --until reached, or the script's quit)\n"
    "  1  a file could not be written (--dump-ui, the report) or the player's folder used\n"
    "  2  a bad option or script line\n"
    "  3  the game's data cannot be used\n"
    "  4  --until was not reached in the time given (the scenes and battles reached are printed)\n"
    "  5  a script press could not reach its widget (the line, the path and what was there are printed)\n"
    "  6  a save of the player's progress failed (\"failed_saves\" in the report counts them)\n"
    "  7  the player bot found itself stuck (the scene and the open panels are printed)\n";

// Several defaults double as "not given": seconds 0, stage -1, days 0 and the empty strings. main
// tests for them to choose a mode, and the option checks refuse a typed --seconds 0, --days 0 or
// --stage -1, so these numbers cannot come from the command line.
struct Args {
    uint32_t seed = 1;
    std::string dataDir, assets, clock = "2026-01-01 09:00:00", bot, until, report = "text", script, dumpUi, lang;
    double seconds = 0.0;
    int stage = -1;                // stage index (Date::nowLv) to start at once; -1: boot normally
    bool scriptLenient = false;
    bool balance = false;
    std::vector<int> balanceStages, balanceHeroes, balanceWeapons;
    int balanceWeapon = 0;
    int balanceSkills = 0;
    int days = 0;
    int sessionsPerDay = 4;
    double sessionMinutes = 15;
    std::string balanceReport;
    int balanceSeeds = 5;
};

// What --until waits for: a scene becoming active, or a battle fought and its scene left.
struct Until {
    std::string scene;
    bool battleEnd = false;
    // True when the run has an event to wait for, which lengthens the default time limit and makes
    // missing the event a failure.
    bool any() const { return battleEnd || !scene.empty(); }
};

// Each option is bound to a field of a by reference and written during cli.parse, so a has to
// outlive the parsing. A field whose option is absent keeps its default from Args.
void AddOptions(CLI::App& cli, Args& a) {
    cli.set_version_flag("--version", std::string("ringhold-sim ") + RINGHOLD_VERSION);
    // The upper bound matches the 32-bit field, so a larger seed is refused here.
    cli.add_option("--seed", a.seed, "seed of the game's random generator")->check(cli::Whole(0, UINT32_MAX));
    cli.add_option("--data-dir", a.dataDir, "the player's folder (preference store); without it, in memory")->type_name("DIR");
    cli.add_option("--assets", a.assets, "folder with the game's data tables (Configs/)")->type_name("DIR");
    cli.add_option("--clock", a.clock, "start of the simulated clock, \"yyyy-MM-dd HH:mm:ss\"")->type_name("TIME");
    cli.add_option("--bot", a.bot, "who plays: " + fmt::format("{}", fmt::join(sim::BotNames(), ", ")))->type_name("NAME");
    cli.add_option("--seconds", a.seconds,
                   "simulated seconds to run, above 0 (default 60, with --until 3600, and at least to a script's last line)")
        ->check(cli::Above(0));
    cli.add_option("--until", a.until,
                   "stop at an event: scene:NAME (once that scene has started), or battle-end (a battle fought and its scene left)")
        ->type_name("EVENT");
    cli.add_option("--stage", a.stage, "start stage index N (0 = stage 1) at once, as the menu's start button does")->check(cli::Whole(0));
    cli.add_option("--script", a.script, "timed player actions, one a line (below)")->type_name("FILE");
    cli.add_flag("--script-lenient", a.scriptLenient, "a script press that cannot reach its widget is a warning, and the script goes on");
    cli.add_option("--report", a.report, "report format")->check(CLI::IsMember({"text", "json"}));
    cli.add_option("--dump-ui", a.dumpUi, "write the interface as shown at the end of the run as JSON (with --until scene:NAME, "
                                          "after that scene's Start, first Update and the messages they posted)")
        ->type_name("FILE");
    cli.add_option("--lang", a.lang, "device language")->check(CLI::IsMember({"zh", "en"}));
    cli.add_flag("--balance", a.balance, "play the balance table with the fighter bot and print it");
    // Counted from 1, unlike --stage: the fifth stage is 5 here and 4 there.
    cli.add_option("--balance-stages", a.balanceStages, "stages of the balance table (numbers as shown, 1 or more)")
        ->delimiter(',')
        ->check(cli::Whole(1));
    cli.add_option("--balance-heroes", a.balanceHeroes, "hero levels of the balance table (as shown, 1 or more)")
        ->delimiter(',')
        ->check(cli::Whole(1));
    cli.add_option("--balance-weapon", a.balanceWeapon,
                   "weapon of the balance table: 0 rifle, 1 flamethrower, 2 thunder gun, 3 storm cannon")
        ->check(cli::Whole(0, 3));
    cli.add_option("--balance-weapons", a.balanceWeapons, "levels of that weapon in the balance table (0 or more)")
        ->delimiter(',')
        ->check(cli::Whole(0));
    cli.add_option("--balance-skills", a.balanceSkills, "level of every skill the hero has unlocked, 1 to 20 (0: no skills)")
        ->check(cli::Whole(0, 20));
    cli.add_option("--days", a.days,
                   "play N simulated days from a fresh store with the player bot: sessions on the clock from --clock, the game "
                   "closed between them; the report adds the progress log")
        ->check(cli::Whole(1, 365));
    cli.add_option("--sessions-per-day", a.sessionsPerDay, "sessions a day of --days, four hours apart (default 4)")->check(cli::Whole(1, 6));
    cli.add_option("--session-minutes", a.sessionMinutes, "play time of a session of --days (default 15)")->check(cli::Above(0));
    cli.add_option("--balance-report", a.balanceReport,
                   "play --days (default 7) for --balance-seeds seeds from --seed and write the balance table and plots to DIR")
        ->type_name("DIR");
    cli.add_option("--balance-seeds", a.balanceSeeds, "seeds of --balance-report (default 5)")->check(cli::Whole(1, 50));
    cli.footer(std::string("\n") + sim::kScriptSyntax + "\n" + kExitHelp);
}

// What the run reached, for a person: the scenes in order and the battles ended.
std::string Reached(const sim::BattleWatch& battles) {
    const std::vector<std::string>& scenes = SceneManager::History();
    // The inner format call turns the joined view into a string, so that both branches of the
    // conditional have one type.
    return fmt::format("scenes {}; {} battle(s) ended", scenes.empty() ? "(none)" : fmt::format("{}", fmt::join(scenes, " -> ")),
                       battles.battles().size());
}

// --days: the sessions, one progress line each as they end, then the summary (or the JSON).
int PlayDays(const sim::CampaignOptions& c, bool json) {
    const auto wallStart = std::chrono::steady_clock::now();
    // In JSON mode no progress stream is passed, which keeps the progress lines out of the single
    // JSON document printed below.
    const sim::CampaignResult r = sim::RunCampaign(c, json ? nullptr : &std::cout);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (json) {
        nlohmann::json report = sim::ToJson(r);
        report["seed"] = c.seed;
        report["days"] = c.days;
        report["wall_seconds"] = wall;
        std::cout << report.dump() << "\n";
    } else {
        int won = 0, lost = 0;
        // The conditional picks which counter to raise; a result other than "won" counts as lost.
        for (const sim::PlayedBattle& b : r.battles) (b.record.result == "won" ? won : lost) += 1;
        // The minutes played are taken from the last session alone, not summed over the sessions,
        // and are 0 when there was none.
        std::cout << fmt::format("seed {}: {} days, {:.0f} min played ({:.0f} s simulated in {:.1f} s); {} battles won, {} lost\n", c.seed,
                                 c.days, r.sessions.empty() ? 0.0 : r.sessions.back().playMinutes, r.simSeconds, wall, won, lost);
    }
    if (r.stuck) {
        std::cerr << fmt::format("ringhold-sim: on day {} session {} the player bot is {}\n", r.stuckDay, r.stuckSession, sim::Describe(*r.stuck));
    }
    // Output is buffered, so a full disk or a closed pipe may show only at the flush. This failure
    // returns at once and takes precedence over a stuck bot or failed saves.
    if (!std::cout.flush()) {
        std::cerr << "ringhold-sim: cannot write the report to standard output\n";
        return kFailed;
    }
    if (r.failedSaves > 0) std::cerr << fmt::format("ringhold-sim: {} save(s) of the player's progress failed\n", r.failedSaves);
    // A stuck bot outranks failed saves in the exit status, though both have been printed by now.
    return r.stuck ? kStuck : r.failedSaves > 0 ? kSavesFailed : kOk;
}

}  // namespace

// Runs one of three modes: the balance table, a campaign of whole days, or a single session. The
// first two return before a GameSession is made here. For the single session, options and script
// are checked first, then the session is built, the frame loop runs, and the report is printed
// whether or not the run reached its goal.
int main(int argc, char** argv) {
    Args a;
    CLI::App cli{"ringhold-sim: the game without a window, driven by bots or scripts"};
    AddOptions(cli, a);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version. cli.exit prints the text and gives 0 for
        // those; its various error codes are all folded into status 2.
        return cli.exit(e) == 0 ? kOk : kUsage;
    }

    // Returns the status as well as printing, so a caller can write "return usage(...)" in one
    // step.
    auto usage = [&](const std::string& what) {
        std::cerr << "ringhold-sim: " << what << "\nRun with --help for more information.\n";
        return kUsage;
    };
    // The game's own log lines are for debugging; a run prints its report, warnings and errors
    // (RINGHOLD_LOG=info shows everything).
    if (!std::getenv("RINGHOLD_LOG")) Log::SetPrintLevel(LogLevel::Warning);
    // Parsed before a mode is chosen, so a malformed --clock is refused even with --balance, which
    // does not take the clock.
    std::optional<DateTime> clockStart = ParseDateTime(a.clock);
    if (!clockStart) return usage("--clock \"" + a.clock + "\" is not a date-time \"yyyy-MM-dd HH:mm:ss\"");
    // The name is looked up before any mode starts, so an unknown bot ends the run at once. The
    // campaign modes below check only the name and do not use this object.
    std::unique_ptr<sim::Bot> bot;
    if (!a.bot.empty() && !(bot = sim::MakeBot(a.bot, a.seed)))
        return usage(fmt::format("--bot: no bot named \"{}\" ({})", a.bot, fmt::join(sim::BotNames(), ", ")));
    // "scene:" is six characters long, and the size test refuses it with no name after it:
    // "scene:teacher" gives "teacher". Whether such a scene exists is checked once the session has
    // been built.
    Until until;
    if (a.until == "battle-end") until.battleEnd = true;
    else if (a.until.rfind("scene:", 0) == 0 && a.until.size() > 6) until.scene = a.until.substr(6);
    else if (!a.until.empty()) return usage("--until \"" + a.until + "\": expected scene:NAME or battle-end");
    // Tested ahead of the campaign modes, so --balance wins when both are given.
    if (a.balance) {
        sim::BalanceOptions b;
        b.seed = a.seed;
        b.assets = a.assets;
        b.stages = a.balanceStages;
        b.heroLevels = a.balanceHeroes;
        b.weapon = a.balanceWeapon;
        b.weaponLevels = a.balanceWeapons;
        b.skillLevel = a.balanceSkills;
        try {
            sim::RunBalance(b, std::cout);
        } catch (const DataError& e) {
            std::cerr << "ringhold-sim: the game's data cannot be used:\n" << e.what() << "\n";
            return kBadData;
        }
        return kOk;
    }
    // Either option leads here: --days alone plays one campaign, while --balance-report plays one
    // for each seed, with --days as its length.
    if (a.days > 0 || !a.balanceReport.empty()) {
        if (!a.bot.empty() && a.bot != "player") return usage("--days and --balance-report are played by the player bot (--bot player)");
        // Compares with the "not given" defaults of Args, so each of these options is refused as
        // soon as it is set rather than silently ignored.
        if (!a.script.empty() || a.stage >= 0 || !a.until.empty() || a.seconds > 0 || !a.dumpUi.empty())
            return usage("--days and --balance-report play whole sessions: --script, --stage, --until, --seconds and --dump-ui do not apply");
        sim::CampaignOptions c;
        c.seed = a.seed;
        // The default of 7 can apply only to --balance-report, since without it this branch is
        // entered only with days above 0.
        c.days = a.days > 0 ? a.days : 7;
        c.sessionsPerDay = a.sessionsPerDay;
        c.sessionMinutes = a.sessionMinutes;
        c.start = *clockStart;
        c.assets = a.assets;
        c.dataDir = a.dataDir;
        c.language = a.lang;
        // DataError is caught ahead of std::exception, so that unusable data ends with status 3
        // and other failures with 1.
        try {
            if (!a.balanceReport.empty()) {
                if (!a.dataDir.empty()) return usage("--balance-report plays every seed from a fresh store: --data-dir does not apply");
                return sim::WriteBalanceReport(c, a.balanceSeeds, a.balanceReport, std::cout, std::cerr) ? kOk : kFailed;
            }
            return PlayDays(c, a.report == "json");
        } catch (const DataError& e) {
            std::cerr << "ringhold-sim: the game's data cannot be used:\n" << e.what() << "\n";
            return kBadData;
        } catch (const std::exception& e) {
            std::cerr << "ringhold-sim: " << e.what() << "\n";
            return kFailed;
        }
    }
    std::optional<sim::ScriptPlayer> script;
    if (!a.script.empty()) {
        // The script is read before the session is built, so a bad line ends the run with status 2
        // and no game started.
        try {
            script.emplace(sim::LoadScript(a.script), a.script, a.scriptLenient);
        } catch (const sim::ScriptError& e) {
            std::cerr << "ringhold-sim: " << e.what() << "\n";
            return kUsage;
        }
    }
    // Without --seconds: a minute, an hour to reach --until, and at least a script's last line.
    double limit = a.seconds > 0 ? a.seconds : (until.any() ? 3600.0 : 60.0);
    // The extra frame lets the script's last moment be played, because the loop stops once now
    // reaches the limit. With a last line at 90 s the limit is about 90.017 s, so the frame at
    // exactly 90 s still runs. An explicit --seconds is left as given, even if it cuts the script
    // short.
    if (a.seconds <= 0 && script) limit = std::max(limit, script->lastTime() + kFrame);

    SessionOptions options;
    options.seed = a.seed;
    options.dataDir = a.dataDir;
    options.assets = a.assets;
    options.clockStart = clockStart;
    options.language = a.lang;
    options.developerField = true;   // scripts can always reach the menu's developer field
    std::unique_ptr<GameSession> session;
    // As with the campaigns, the order of the handlers keeps bad data apart from other failures: 3
    // against 1.
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const DataError& e) {
        std::cerr << "ringhold-sim: the game's data cannot be used:\n" << e.what() << "\n";
        return kBadData;
    } catch (const std::exception& e) {
        std::cerr << "ringhold-sim: " << e.what() << "\n";
        return kFailed;
    }

    // Checked before the game boots, so a misspelt name is a usage error at once instead of a run
    // that goes on to its time limit.
    if (!until.scene.empty() && !SceneManager::Exists(until.scene))
        return usage(fmt::format("--until scene:{}: no scene has that name (the scenes are {})", until.scene,
                                 fmt::join(SceneManager::RegisteredNames(), ", ")));

    // The frame loop: the script's and the bot's hands, then one frame, then what it changed.
    auto wallStart = std::chrono::steady_clock::now();
    if (a.stage >= 0) session->StartStage(a.stage);
    else session->Boot();
    // The three watchers learn only from being called after each session frame in the loop below;
    // a skipped call would leave a gap in their figures.
    sim::BattleWatch battles;
    sim::TutorialWatch tutorial;
    sim::IdleWatch idle;
    bool reached = false, scriptFailed = false;
    int settle = -1;   // frames still to run once the scene --until waits for is active
    long frames = 0;
    // settle is -1 while there is nothing to count, so the loop goes on until it becomes exactly
    // 0. A break below leaves before ++frames and before the game's frame, so frames counts only
    // the frames that were run.
    for (; !session->engine().quitRequested() && settle != 0; ++frames) {
        // Derived from the frame count rather than summed, so rounding errors do not build up over
        // long runs: frame 90 is at 1.5 s.
        const double now = static_cast<double>(frames) / kFramesPerSecond;
        // The small tolerance keeps rounding from adding a frame: --seconds 1.5 runs frames 0 to
        // 89 and stops at frame 90.
        if (now >= limit - 1e-9) break;
        if (script) {
            // Script and bot act before session->Frame, so what they do is there for the frame
            // about to run.
            const sim::ScriptPlayer::State s = script->Frame(now);
            if (s == sim::ScriptPlayer::State::Quit) break;
            // The assignment inside the condition is intended: it records the failure for the exit
            // status and leaves the loop in one step.
            if ((scriptFailed = s == sim::ScriptPlayer::State::Failed)) break;
        }
        if (bot) bot->Frame();
        // Asked right after the bot's own turn, so a stuck bot ends the run before the game moves
        // on, and --dump-ui shows the screen it was stuck on.
        if (bot && bot->stuck()) break;
        const auto frameStart = std::chrono::steady_clock::now();
        session->Frame(kFrame);
        // The wall time passed here covers session->Frame alone, without the script, the bot or
        // the watchers.
        idle.Frame(kFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
        battles.Frame();
        tutorial.Frame();
        // Has to come before the scene test below. The frame that finds the scene sets settle to
        // 2, the next two lower it to 1 and 0, and the loop ends. Counting after the test would
        // spend one of the two on the finding frame itself.
        if (settle > 0) --settle;
        // reached latches, so the countdown is set once and not again while the scene stays
        // active.
        if (!reached && !until.scene.empty() && SceneManager::GetActiveScene().name() == until.scene) {
            reached = true;
            settle = kSceneSettleFrames;
        }
        // No settling here: settle 0 ends the loop after this frame.
        if (!reached && until.battleEnd && battles.battleEnded()) {
            reached = true;
            settle = 0;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    // Only one of the three outcomes below is reported, in the order stuck, script failed, event
    // not reached. Later steps may replace the status: a file or report that cannot be written
    // always does, failed saves only when it is still kOk.
    int status = kOk;
    // Points to the bot's own report, which is read again for the JSON below; the bot therefore
    // has to live until then.
    const sim::StuckReport* stuck = bot ? bot->stuck() : nullptr;
    if (stuck) {
        std::cerr << "ringhold-sim: the player bot is " << sim::Describe(*stuck) << "\n";
        status = kStuck;
    } else if (scriptFailed) {
        std::cerr << "ringhold-sim: " << script->error() << "\n";
        status = kScriptFailed;
    } else if (until.any() && !reached) {
        std::cerr << fmt::format("ringhold-sim: --until {} was not reached in {:.1f} s of game time; reached: {}{}\n", a.until,
                                 static_cast<double>(frames) / kFramesPerSecond, Reached(battles),
                                 bot || script ? "" : " (nobody played: without --bot or --script nothing is pressed)");
        status = kNotReached;
    }
    // Written after unsuccessful runs too, so the dump can show where a stuck or failed run ended.
    if (!a.dumpUi.empty())
        if (std::string why = WriteTextFile(a.dumpUi, DumpUiTree().dump(2) + "\n"); !why.empty()) {
            std::cerr << "ringhold-sim: cannot write --dump-ui " << a.dumpUi << ": " << why << "\n";
            status = kFailed;
        }

    nlohmann::json report;
    report["seed"] = a.seed;
    report["frames"] = frames;
    const double simSeconds = static_cast<double>(frames) / kFramesPerSecond;
    report["sim_seconds"] = simSeconds;
    // Everything but the wall times (wall_seconds, idle.sim_seconds_per_wall_second) and the
    // player's identity in the analytics (a new player gets a new one) is the same for the same
    // seed (compare runs without them).
    report["wall_seconds"] = wall;
    report["scenes"] = SceneManager::History();
    if (until.any()) report["reached"] = reached;
    if (stuck) report["stuck"] = sim::ToJson(*stuck);
    // Merges the battle figures into the top level of the report; a key of the same name set
    // earlier would be overwritten.
    report.update(battles.Report());
    // The key is left out when no lesson was played, so its absence means that the tutorial's
    // battle did not get as far as a lesson.
    if (tutorial.played()) report["tutorial"] = tutorial.Report();
    report["idle"] = idle.Report();
    // Only when there were any, so that the reports of sound runs stay as they were.
    const uint64_t failedSaves = PlayerPrefs::Store().Health().failed;
    if (failedSaves > 0) report["failed_saves"] = failedSaves;
    // Every event the analytics services accepted, oldest first (also in analytics.jsonl of a
    // --data-dir); a run of many hours lists the newest Analytics::kKeptEvents and counts the rest.
    nlohmann::json analytics = nlohmann::json::array();
    for (const AnalyticsEvent& e : Analytics::Get().events()) analytics.push_back(e.ToJson());
    report["analytics"] = std::move(analytics);
    // accepted() counts all events while events() holds those still kept: 1200 accepted with 1000
    // kept gives 200 not listed.
    if (const uint64_t left = Analytics::Get().accepted() - Analytics::Get().events().size(); left > 0)
        report["analytics_not_listed"] = left;
    // Both formats draw on the same run, but the text form prints a selection; stuck details and
    // idle figures are found only in the JSON.
    if (a.report == "json") {
        std::cout << report.dump() << "\n";
    } else {
        std::cout << fmt::format("seed {}: {} frames, {:.1f} s simulated in {:.3f} s\n", a.seed, frames, simSeconds, wall);
        std::cout << "scenes: " << fmt::format("{}", fmt::join(SceneManager::History(), " -> ")) << "\n";
        std::cout << tutorial.Summary();
        std::cout << battles.Summary();
        std::cout << fmt::format("analytics: {} events\n", Analytics::Get().accepted());
        if (failedSaves > 0) std::cout << fmt::format("failed saves: {} (progress was not all saved)\n", failedSaves);
    }
    // Gives way to an earlier status, so a stuck bot or a missed event stays the reported cause.
    if (failedSaves > 0 && status == kOk) status = kSavesFailed;
    // Flushed explicitly because a write error could otherwise surface after the status had been
    // decided.
    if (!std::cout.flush()) {
        std::cerr << "ringhold-sim: cannot write the report to standard output\n";
        status = kFailed;
    }
    // Locals are destroyed in reverse order, which would end the session before the bot, as the
    // bot is declared first. The explicit reset lets the bot's destructor run while the session
    // still exists.
    bot.reset();   // a bot still holding the joystick at the time limit lifts its finger while the game runs
    return status;
}
