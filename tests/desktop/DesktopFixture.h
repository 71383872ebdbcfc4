#pragma once
// The desktop front end on a real window (under Xvfb in CI): an engine (DesktopTest) or the whole
// game (GameOnDesktop) attached to it, frames stepped at 1/60 s, and the window's pixels read
// back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Date.h"
#include "game/core/KeepString.h"
#include "tests/desktop/Shots.h"

namespace rh::test {

struct Capture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

class DesktopTest : public ::testing::Test {
protected:
    void Open(int width = 540, int height = 960, const std::string& renderer = "") {
        desktop::DesktopOptions o;
        o.window.width = width;
        o.window.height = height;
        o.window.renderer = renderer;
        o.sound = false;
        std::string error;
        desktop = desktop::Desktop::Create(o, error);
        ASSERT_TRUE(desktop) << error << " (desktop tests need a display: run them under xvfb-run)";
        engine = std::make_unique<Engine>();
        desktop->Attach(*engine);
    }
    void TearDown() override {
        if (desktop) desktop->Detach();
        engine.reset();
        desktop.reset();
        Screen::width = 1080;
        Screen::height = 1920;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(desktop->Frame(*engine, 1.0f / 60.0f));
    }
    // Draws a frame and reads the whole window back (before presenting it).
    Capture Shoot(const std::string& name = {}) {
        engine->Frame(1.0f / 60.0f);
        desktop->view().Render();
        Capture c;
        SDL_Renderer* r = desktop->window().renderer();
        SDL_GetRendererOutputSize(r, &c.width, &c.height);
        c.rgba.resize(static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 4);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, c.rgba.data(), c.width * 4);
        // RINGHOLD_SHOT_DIR keeps the pictures for a person to look at.
        if (const char* dir = std::getenv("RINGHOLD_SHOT_DIR"); dir && !name.empty()) {
            std::string err;
            desktop->window().SavePng((std::filesystem::path(dir) / (name + ".png")).string(), err);
        }
        desktop->Present();
        return c;
    }
    // A widget's rectangle in window pixels (top-left origin).
    SDL_Rect WindowRect(const GameObject* go) const {
        Rect r = static_cast<const RectTransform*>(go->transform())->worldRect();
        const Rect& vp = desktop->window().layout().viewport;
        return {static_cast<int>(std::lround(vp.x + r.x)), static_cast<int>(std::lround(vp.height - (r.y + r.height))),
                static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    }
    // The window position (SDL event coordinates) of a screen point.
    SDL_Point WindowPoint(Vector2 screen) const {
        const Rect& vp = desktop->window().layout().viewport;
        return {static_cast<int>(std::lround(vp.x + screen.x)), static_cast<int>(std::lround(vp.height - screen.y))};
    }

    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<Engine> engine;
};

// The whole game in a 540 x 960 window: a session on a memory store (nothing of a player's is
// touched) with a settable clock from 2026-03-14 10:00, in `language` with `seed`, which a
// derived fixture may set in its constructor.
class GameOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        desktop::DesktopOptions o;
        o.sound = false;
        o.followWindowFocus = false;   // test programs running at once take each other's focus
        std::string error;
        desktop = desktop::Desktop::Create(o, error);
        ASSERT_TRUE(desktop) << error << " (desktop tests need a display: run them under xvfb-run)";
        SessionOptions so;
        so.seed = seed;
        so.language = language;
        so.clockStart = DateTime{2026, 3, 14, 10, 0, 0};
        session = std::make_unique<GameSession>(so);
        desktop->Attach(session->engine());
    }
    void TearDown() override {
        if (desktop) desktop->Detach();
        session.reset();
        desktop.reset();
        Screen::width = 1080;
        Screen::height = 1920;
    }

    // Game time without drawing (the picture only matters at the moments a test looks).
    void Run(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60.0); i < n; ++i) session->Frame(1.0f / 60.0f);
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (long i = 0, n = std::lround(maxSeconds * 60.0); i < n; ++i) {
            session->Frame(1.0f / 60.0f);
            if (done()) return true;
        }
        return false;
    }
    // A player past the battle tutorial and the menu's lessons who has taken today's sign-in
    // (and whatever `edit` changes): the record stored, the game started, its main menu up with
    // nothing over it.
    void ToTheMenu(const std::function<void(Date&)>& edit = {}) {
        Date d;
        d.UUID = "player";
        d.language = language == "zh" ? 1 : 2;
        d.newHandTeacherNum = 0;
        if (edit) edit(d);
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);
        PlayerPrefs::SetString(KeepString::signTimeStr, "2026-03-14 00:00:00");
        session->Boot();
        ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name() == "beingUI"; }, 10.0));
        Run(1.0);   // the menu's entrance
    }
    // One drawn frame, read back before it is presented.
    Shot Take(const std::string& name) { return TakeShot(*desktop, session->engine(), name); }
    // The interface as it stands, drawn and read back (no game time passes).
    Shot Draw() {
        desktop->view().Render();
        Shot s = ReadShot(desktop->window());
        desktop->Present();
        return s;
    }

    std::string language = "zh";
    uint32_t seed = 7;
    std::unique_ptr<desktop::Desktop> desktop;
    std::unique_ptr<GameSession> session;
};

}  // namespace rh::test
