// ringhold in the browser: the desktop's front end (SDL2 drawing into the page's canvas, SDL's
// audio through the browser's, touches, mouse and keys) over the same engine and game, driven by
// the browser's animation frames. The page (page/index.html, page/ringhold-page.js) loads this
// once the player has tapped "start", so that the browser lets the sound play; its query string
// gives the flags (?lang=en&stage=3 is --lang en --stage 3). The page reads the game through
// the functions marked EMSCRIPTEN_KEEPALIVE below.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/common/CliChecks.h"
#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "app/web/BrowserStore.h"
#include "app/web/FrameTimes.h"
#include "app/web/RecordFile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiQuery.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"

using namespace rh;

namespace {

// Where the page's build puts the data tables and the font (the data package).
constexpr const char* kAssets = "/data";
constexpr const char* kFont = "/fonts/ringhold.ttf";
constexpr float kMaxFrame = 0.1f;   // seconds: a longer stall (a hidden tab) is not replayed as game time

struct Game {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<desktop::Desktop> desktop;
    web::FrameTimes times;
    double last = 0;        // ms of the previous frame's start
    bool running = false;
};
Game* game = nullptr;   // made once the player taps start; lives as long as the page
std::string answer;   // the text the last call from the page answered (valid until the next)

// Shows a plain message on the page instead of the game (page/ringhold-page.js).
EM_JS(void, ShowProblem, (const char* title, const char* text), {
    if (Module.showProblem) Module.showProblem(UTF8ToString(title), UTF8ToString(text));
});

// The canvas's size on the page in CSS pixels (the page makes it fill the window).
EM_JS(double, CanvasCssWidth, (), { return Module.canvas.getBoundingClientRect().width; });
EM_JS(double, CanvasCssHeight, (), { return Module.canvas.getBoundingClientRect().height; });

void Stop(const char* title, const std::string& text) {
    std::cerr << "ringhold: " << text << "\n";
    ShowProblem(title, text.c_str());
    if (game) game->running = false;
    emscripten_cancel_main_loop();
}

void Frame() {
    if (!game || !game->running) return;
    const double start = emscripten_get_now();
    const double interval = game->last > 0 ? start - game->last : 0;
    const float dt = std::min(static_cast<float>(interval / 1000.0), kMaxFrame);
    game->last = start;
    // Desktop::Frame, with the engine's part and the drawing timed apart.
    desktop::Desktop& d = *game->desktop;
    Engine& engine = game->session->engine();
    bool going = d.events().Pump();
    if (going) engine.Frame(interval > 0 ? dt : 1.0f / 60.0f);
    if (!going || engine.quitRequested()) {
        Stop("Ringhold has ended", "The game was closed. Reload the page to play again.");
        return;
    }
    const double drawStart = emscripten_get_now();
    d.view().Render();
    d.Present();   // WebGL shows it when this animation frame returns
    const double end = emscripten_get_now();
    game->times.Add(drawStart - start, end - drawStart, interval);
}

int EnemiesOnField() {
    int n = 0;
    if (Transform* parent = GameParentManager::enemyParent.get())
        for (Transform* t : parent->children()) n += t->gameObject()->activeInHierarchy() ? 1 : 0;
    return n;
}

// A hidden tab pauses the game as a window that loses the focus does on the desktop (the same
// event reaches the game through SDL), and its sound stops until the tab is shown again.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = e->hidden ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
    if (game && game->desktop) {
        focus.window.windowID = game->desktop->window().id();
        game->desktop->events().Handle(focus);
    }
    EM_ASM({
        const ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (ctx) $0 ? ctx.suspend() : ctx.resume();
    }, e->hidden);
    return EM_FALSE;
}

// The record export and import work on the running game's store, or before the game has started
// (on the page's start screen) on the page's storage directly.
template <class F>
auto WithStore(F&& f) {
    if (game && game->running) return f(PlayerPrefs::Store());
    std::unique_ptr<PrefStore> store = web::OpenBrowserStore({});
    return f(*store);
}

}  // namespace

int main(int argc, char** argv) {
    // 1. The flags, from the page's query string.
    SessionOptions so;
    so.assets = kAssets;
    int stage = -1;
    bool noSound = false;
    CLI::App cli{"ringhold in the browser"};
    cli.add_option("--lang", so.language)->check(CLI::IsMember({"zh", "en"}));
    cli.add_option("--seed", so.seed);
    cli.add_option("--stage", stage)->check(cli::Whole(0));
    cli.add_flag("--developer", so.developerField);
    cli.add_flag("--no-sound", noSound);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        Stop("Ringhold cannot start", std::string("the page's address has a bad option: ") + e.what());
        return 2;
    }

    // 2. The player's record in the page's storage: without it the game would forget everything.
    if (const std::string problem = web::BrowserStorageProblem(); !problem.empty()) {
        Stop("Ringhold cannot keep your progress",
             "This browser refuses the page its storage (" + problem +
                 "). Allow this site to store data (cookies and site data) and reload the page.");
        return 1;
    }

    // 3. The game, as the desktop starts it. Bad data stops here.
    game = new Game();
    try {
        game->session = std::make_unique<GameSession>(so);
    } catch (const DataError& e) {
        Stop("Ringhold cannot start", std::string("the game's data cannot be used: ") + e.what());
        return 3;
    } catch (const std::exception& e) {
        Stop("Ringhold cannot start", e.what());
        return 1;
    }
    // The session starts with a store in memory; the game first reads the record in its boot
    // scene, so the page's storage takes its place before anything is read or written.
    PlayerPrefs::Use(web::OpenBrowserStore(PlayerPrefs::LogReport()));

    // 4. The canvas, font and sound: the desktop's, on the page's canvas at its CSS size.
    desktop::DesktopOptions dopt;
    dopt.window.width = std::max(1, static_cast<int>(CanvasCssWidth()));
    dopt.window.height = std::max(1, static_cast<int>(CanvasCssHeight()));
    dopt.sound = !noSound;
    dopt.font = kFont;
    // The page's canvas and the browser's audio are SDL's "emscripten" drivers; naming them tells
    // the desktop's start-up not to look for an X display or a sound card first.
    setenv("SDL_VIDEODRIVER", "emscripten", 0);
    setenv("SDL_AUDIODRIVER", "emscripten", 0);
    std::string error;
    game->desktop = desktop::Desktop::Create(dopt, error);
    if (!game->desktop) {
        Stop("Ringhold cannot start", error);
        return 1;
    }
    game->desktop->Attach(game->session->engine());
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);

    // 5. The frames, one per animation frame of the browser.
    if (stage >= 0) game->session->StartStage(stage);
    else game->session->Boot();
    game->running = true;
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}

// What the page and its tests read of the game. Each answers JSON text, valid until the next call.
extern "C" {

// {"scene", "fightIsRun", "dead", "total", "gold", "grenades", "nowLv", "maxLv", "timeScale", "frames",
//  "enemies"} (enemies: those on the field now); {} before the game runs
EMSCRIPTEN_KEEPALIVE const char* rh_state() {
    nlohmann::json s = nlohmann::json::object();
    if (game && game->running) {
        const Sys& sys = Sys::Instance();
        const Date& date = GameDate::Instance().date;
        s = {{"scene", SceneManager::GetActiveScene().name()}, {"fightIsRun", sys.fightIsRun}, {"dead", sys.deadEnemyNum},
             {"total", sys.totalEnemyNum}, {"gold", date.goldNum}, {"grenades", date.handboomNum}, {"nowLv", date.nowLv}, {"maxLv", date.maxLv},
             {"timeScale", Time::timeScale}, {"frames", Time::frameCount}, {"enemies", EnemiesOnField()}};
    }
    answer = s.dump();
    return answer.c_str();
}

// Where a widget ("Canvas/home/BeginButtonClick") is: {"x", "y"} in CSS pixels of the canvas
// (top-left origin) and "hit", the path of what a finger there would land on now ("" nothing: a
// panel still opening, or another over it), or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* rh_widget(const char* path) {
    nlohmann::json w;
    GameObject* go = game ? FindWidget(path) : nullptr;
    if (!go) {
        w = {{"error", std::string("no active widget ") + path}};
    } else {
        const ViewLayout& layout = game->desktop->window().layout();
        const Vector2 screen = WidgetScreenCenter(go);
        // Screen pixels (bottom-left origin) to drawable pixels, then to CSS pixels.
        const double toCss = CanvasCssWidth() / std::max(1, layout.windowWidth);
        const RaycastResult hit = EventSystem::current().Raycast(screen);
        w = {{"x", (layout.viewport.x + screen.x) * toCss}, {"y", (layout.viewport.y + layout.viewport.height - screen.y) * toCss},
             {"hit", hit.isValid() ? WidgetPath(hit.gameObject.get()) : ""}};
    }
    answer = w.dump();
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* rh_dump_ui() {
    answer = game && game->running ? DumpUiTree().dump() : "{}";
    return answer.c_str();
}

// The frame times so far (FrameTimes.h); with `reset`, the count starts again afterwards.
EMSCRIPTEN_KEEPALIVE const char* rh_frame_times(int reset) {
    answer = game ? game->times.Json() : "{}";
    if (game && reset) game->times.Reset();
    return answer.c_str();
}

// {"path"} of the exported record file, or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* rh_export_record() {
    if (!web::BrowserStorageProblem().empty()) return (answer = R"({"error":"the browser refuses the page its storage"})").c_str();
    std::string error;
    const std::string path = WithStore([&](PrefStore& store) { return web::ExportRecord(store, error); });
    answer = (path.empty() ? nlohmann::json{{"error", error}} : nlohmann::json{{"path", path}}).dump();
    return answer.c_str();
}

// Puts the record of the SQLite file at `path` in place of the player's: {"ok", "reports"} or
// {"error"}. On success the game stops, so that nothing it still holds is saved over the new
// record; the page then reloads.
EMSCRIPTEN_KEEPALIVE const char* rh_import_record(const char* path) {
    if (!web::BrowserStorageProblem().empty()) return (answer = R"({"error":"the browser refuses the page its storage"})").c_str();
    std::vector<std::string> reports;
    const std::string error = WithStore([&](PrefStore& store) { return web::ImportRecord(store, path, reports); });
    if (error.empty()) {
        if (game) game->running = false;
        emscripten_cancel_main_loop();
        answer = nlohmann::json{{"ok", true}, {"reports", reports}}.dump();
    } else {
        answer = nlohmann::json{{"error", error}, {"reports", reports}}.dump();
    }
    return answer.c_str();
}

}  // extern "C"
