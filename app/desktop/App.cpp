#include "app/desktop/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/common/Files.h"
#include "app/common/Keys.h"
#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UiQuery.h"

namespace rh::desktop {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kMaxFrame = 0.1f;          // seconds: a longer stall is not replayed as game time
constexpr float kFixedFrame = 1.0f / 60.0f;

// Sleeps until `deadline`: coarse sleeps first, the last stretch in short ones (sleeping
// overshoots by up to a millisecond or two).
void WaitUntil(Clock::time_point deadline) {
    for (;;) {
        auto now = Clock::now();
        if (now >= deadline) return;
        auto left = deadline - now;
        if (left > std::chrono::milliseconds(2)) std::this_thread::sleep_for(left - std::chrono::milliseconds(1));
        else std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void Fail(const AppOptions& o, const std::string& title, const std::string& message) {
    std::cerr << "ringhold: " << message << "\n";
    // A player who started the game from a desktop sees it too; a scripted run never waits on a box.
    if (o.screenshot.empty() && o.frames == 0) ShowErrorBox(title, message);
}

}  // namespace

int RunGame(const AppOptions& o) {
    // 1. The game itself: engine, content, the player's folder. Bad data stops here.
    SessionOptions so;
    so.seed = o.seed;
    so.dataDir = o.dataDir.empty() ? GameSession::DefaultDataDir() : std::filesystem::path(o.dataDir);
    so.assets = o.assets;
    so.language = o.language;
    so.developerField = o.developer;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(so);
    } catch (const DataError& e) {
        Fail(o, "Ringhold cannot start", std::string("the game's data cannot be used:\n") + e.what());
        return 3;
    } catch (const std::exception& e) {
        Fail(o, "Ringhold cannot start", e.what());
        return 1;
    }

    // 2. The player's own keys (kKeysFile, written with the defaults on a first start); a line that
    //    cannot be used is named in a warning and its action keeps its defaults.
    LoadKeyFile(so.dataDir);

    // 3. The window, font and sound.
    DesktopOptions dopt;
    dopt.window = o.window;
    dopt.sound = o.sound;
    dopt.offscreenWillDo = !o.screenshot.empty() || o.frames > 0;
    std::string error;
    std::unique_ptr<Desktop> desktop = Desktop::Create(dopt, error);
    if (!desktop) {
        Fail(o, "Ringhold cannot start", error);
        return 1;
    }
    Engine& engine = session->engine();
    desktop->Attach(engine);
    Log::Info("window {}x{}, renderer {}, font {}", desktop->window().layout().windowWidth, desktop->window().layout().windowHeight,
              desktop->window().rendererName(), desktop->fonts().path());

    // 4. The frame loop.
    if (o.stage >= 0) session->StartStage(o.stage);
    else session->Boot();
    const bool fixed = !o.screenshot.empty();
    const int frames = fixed && o.frames <= 0 ? 60 : o.frames;
    int status = 0;
    auto last = Clock::now();
    auto deadline = last;
    for (int frame = 1;; ++frame) {
        const bool lastFrame = frames > 0 && frame >= frames;
        float dt = kFixedFrame;
        if (!fixed) {
            auto now = Clock::now();
            dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrame);
            last = now;
        }
        // The last frame of a screenshot run is read back before it is presented.
        if (!desktop->Frame(engine, dt, !(lastFrame && fixed))) break;
        if (lastFrame) {
            if (fixed && !desktop->window().SavePng(o.screenshot, error)) {
                std::cerr << "ringhold: " << error << "\n";
                status = 1;
            }
            break;
        }
        if (!fixed) {
            const int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            deadline += period;
            auto now = Clock::now();
            if (now > deadline + period) deadline = now;   // fell behind: do not rush to catch up
            WaitUntil(deadline);
        }
    }
    if (!o.dumpUi.empty())
        if (std::string why = WriteTextFile(o.dumpUi, DumpUiTree().dump(1) + "\n"); !why.empty()) {
            std::cerr << "ringhold: cannot write --dump-ui " << o.dumpUi << ": " << why << "\n";
            status = 1;
        }
    // Quitting: OnApplicationQuit has run (the pump called Application::Quit) when the player
    // closed the window; a run that ends by itself says so too.
    if (!engine.quitRequested()) Application::Quit();
    desktop->Detach(fixed);
    session.reset();
    return status;
}

}  // namespace rh::desktop
