// ringhold-sim: the game without a window, at exactly 1/60 s per frame, as fast as the machine
// allows. Bots and scripts play it through the input system; a report says what happened.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "app/sim/Bot.h"
#include "app/sim/Script.h"
#include "app/sim/bots/Balance.h"
#include "app/sim/bots/BattleWatch.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/GameClock.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiQuery.h"
#include "game/services/Analytics.h"

using namespace rh;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr float kFrame = 1.0f / kFramesPerSecond;

// Script positions are canvas units from the bottom-left; the input system takes screen pixels.
Vector2 CanvasToScreen(float x, float y) {
    float scale = Canvas::ExpandScale(Screen::width, Screen::height);
    return {x * scale, y * scale};
}

void RunAction(const sim::ScriptAction& act) {
    using K = sim::ScriptAction::Kind;
    switch (act.kind) {
        case K::Press:
            if (WidgetPointer p = PressWidget(act.text); !p.ok)
                Log::Warning("script line {}: press {}: {}", act.line, act.text, p.error);
            break;
        case K::Down: Input::FeedPointer(0, PointerPhase::Down, CanvasToScreen(act.x, act.y)); break;
        case K::Drag: Input::FeedPointer(0, PointerPhase::Move, CanvasToScreen(act.x, act.y)); break;
        case K::Up: Input::FeedPointer(0, PointerPhase::Up, CanvasToScreen(act.x, act.y)); break;
        case K::Key: Input::FeedKey(act.text, act.down); break;
        case K::Clock:
            if (SimulatedClock* c = GameClock::Simulated()) c->Advance(static_cast<double>(act.seconds));
            break;
        case K::Quit: break;
    }
}

struct Args {
    uint32_t seed = 1;
    std::string dataDir, assets, clock = "2026-01-01 09:00:00", bot, until, report = "text", script, dumpUi, lang;
    double seconds = 0.0;
    int stage = -1;                // stage index (Date::nowLv) to start at once; -1: boot normally
    bool balance = false;
    std::vector<int> balanceStages, balanceHeroes, balanceWeapons;
    int balanceWeapon = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Args a;
    CLI::App cli{"ringhold-sim: the game without a window, driven by bots or scripts"};
    cli.set_version_flag("--version", std::string("ringhold-sim ") + RINGHOLD_VERSION);
    cli.add_option("--seed", a.seed, "seed of the game's random generator");
    cli.add_option("--data-dir", a.dataDir, "the player's folder (preference store); without it, in memory");
    cli.add_option("--assets", a.assets, "folder with the game's data tables (Configs/)");
    cli.add_option("--clock", a.clock, "start of the simulated clock, \"yyyy-MM-dd HH:mm:ss\"");
    cli.add_option("--bot", a.bot, "who plays: " + fmt::format("{}", fmt::join(sim::BotNames(), ", ")));
    cli.add_option("--seconds", a.seconds, "simulated seconds to run")->check(CLI::PositiveNumber);
    cli.add_option("--until", a.until, "stop at an event: scene:NAME, or battle-end (a battle fought and its scene left)");
    cli.add_option("--stage", a.stage, "start stage index N (0 = stage 1) at once, as the menu's start button does")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--balance", a.balance, "play the balance table with the fighter bot and print it");
    cli.add_option("--balance-stages", a.balanceStages, "stages of the balance table (numbers as shown)")->delimiter(',');
    cli.add_option("--balance-heroes", a.balanceHeroes, "hero levels of the balance table (as shown)")->delimiter(',');
    cli.add_option("--balance-weapon", a.balanceWeapon, "weapon of the balance table: 0 rifle, 1 flamethrower, 2 thunder gun, 3 storm cannon")
        ->check(CLI::Range(0, 3));
    cli.add_option("--balance-weapons", a.balanceWeapons, "levels of that weapon in the balance table")->delimiter(',');
    cli.add_option("--script", a.script, "timed player actions, one a line");
    cli.add_option("--report", a.report, "report format")->check(CLI::IsMember({"text", "json"}));
    cli.add_option("--dump-ui", a.dumpUi, "write the active UI tree as JSON at the end");
    cli.add_option("--lang", a.lang, "device language")->check(CLI::IsMember({"zh", "en"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    auto usage = [&](const std::string& what) {
        std::cerr << "ringhold-sim: " << what << "\n" << cli.help();
        return 2;
    };
    // The game's own log lines are for debugging; a run prints its report, warnings and errors
    // (RINGHOLD_LOG=info shows everything).
    if (!std::getenv("RINGHOLD_LOG")) Log::SetPrintLevel(LogLevel::Warning);
    std::optional<DateTime> clockStart = ParseDateTime(a.clock);
    if (!clockStart) return usage("--clock \"" + a.clock + "\" is not a date-time \"yyyy-MM-dd HH:mm:ss\"");
    std::unique_ptr<sim::Bot> bot;
    if (!a.bot.empty() && !(bot = sim::MakeBot(a.bot))) return usage("no bot named \"" + a.bot + "\"");
    std::string untilScene;
    const bool untilBattleEnd = a.until == "battle-end";
    if (!a.until.empty() && !untilBattleEnd) {
        if (a.until.rfind("scene:", 0) == 0 && a.until.size() > 6) untilScene = a.until.substr(6);
        else return usage("--until \"" + a.until + "\": expected scene:NAME or battle-end");
    }
    if (a.balance) {
        sim::BalanceOptions b;
        b.seed = a.seed;
        b.assets = a.assets;
        b.stages = a.balanceStages;
        b.heroLevels = a.balanceHeroes;
        b.weapon = a.balanceWeapon;
        b.weaponLevels = a.balanceWeapons;
        try {
            sim::RunBalance(b, std::cout);
        } catch (const DataError& e) {
            std::cerr << "ringhold-sim: the game's data cannot be used:\n" << e.what() << "\n";
            return 3;
        }
        return 0;
    }
    std::vector<sim::ScriptAction> script;
    if (!a.script.empty()) {
        try {
            script = sim::LoadScript(a.script);
        } catch (const sim::ScriptError& e) {
            std::cerr << "ringhold-sim: " << e.what() << "\n";
            return 2;
        }
    }
    double limit = a.seconds > 0 ? a.seconds : (a.until.empty() ? 60.0 : 3600.0);

    SessionOptions options;
    options.seed = a.seed;
    options.dataDir = a.dataDir;
    options.assets = a.assets;
    options.clockStart = clockStart;
    options.language = a.lang;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const DataError& e) {
        std::cerr << "ringhold-sim: the game's data cannot be used:\n" << e.what() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "ringhold-sim: " << e.what() << "\n";
        return 1;
    }

    auto wallStart = std::chrono::steady_clock::now();
    if (a.stage >= 0) session->StartStage(a.stage);
    else session->Boot();
    sim::BattleWatch battles;
    size_t nextAction = 0;
    size_t historySeen = 0;
    bool reached = untilScene.empty() && !untilBattleEnd;
    bool quit = false;
    long frames = 0;
    while (!quit && !session->engine().quitRequested()) {
        double now = static_cast<double>(frames) / kFramesPerSecond;
        if (now >= limit - 1e-9) break;
        for (; nextAction < script.size() && script[nextAction].at <= now + 1e-9; ++nextAction) {
            const sim::ScriptAction& act = script[nextAction];
            if (act.kind == sim::ScriptAction::Kind::Quit) quit = true;
            else RunAction(act);
        }
        if (quit) break;
        if (bot) bot->Frame();
        session->Frame(kFrame);
        ++frames;
        battles.Frame();
        const auto& history = SceneManager::History();
        for (; historySeen < history.size(); ++historySeen)
            if (history[historySeen] == untilScene) reached = true;
        if (untilBattleEnd && battles.battleEnded()) reached = true;
        if (!a.until.empty() && reached) break;
    }
    bot.reset();   // a bot still holding the joystick at the time limit lifts its finger while the game runs
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    if (!a.dumpUi.empty()) {
        std::ofstream out(a.dumpUi);
        out << DumpUiTree().dump(2) << "\n";
        if (!out) std::cerr << "ringhold-sim: cannot write " << a.dumpUi << "\n";
    }

    nlohmann::json report;
    report["seed"] = a.seed;
    report["frames"] = frames;
    double simSeconds = static_cast<double>(frames) / kFramesPerSecond;
    report["sim_seconds"] = simSeconds;
    // Everything but wall_seconds and the player's identity in the analytics (a new player gets a
    // new one) is the same for the same seed (compare runs without them).
    report["wall_seconds"] = wall;
    report["scenes"] = SceneManager::History();
    if (!a.until.empty()) report["reached"] = reached;
    report.update(battles.Report());
    // Every event the analytics services accepted, oldest first (also in analytics.jsonl of a
    // --data-dir).
    nlohmann::json analytics = nlohmann::json::array();
    for (const AnalyticsEvent& e : Analytics::Get().events()) analytics.push_back(e.ToJson());
    report["analytics"] = std::move(analytics);
    if (a.report == "json") {
        std::cout << report.dump() << "\n";
    } else {
        std::cout << fmt::format("seed {}: {} frames, {:.1f} s simulated in {:.3f} s\n", a.seed, frames, simSeconds, wall);
        std::cout << "scenes: " << fmt::format("{}", fmt::join(SceneManager::History(), " -> ")) << "\n";
        std::cout << battles.Summary();
        std::cout << fmt::format("analytics: {} events\n", Analytics::Get().events().size());
    }
    return reached ? 0 : 1;
}
