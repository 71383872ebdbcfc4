// The default renderer (OpenGL under Xvfb) and SDL's software renderer draw the same picture of
// the same moment, however long the game has run. A player's path of lost battles (Fight, lose,
// Give up, OK, Collect, Fight again) fills the painter's atlas until its pages and shelves are
// used again; every drawn frame goes to the default window, and at each panel the same state is
// drawn once more by a painter of its own on a software window. The two may differ along the
// edges of shapes (the renderers round edges apart); what must never show is a line one of them
// draws and the other has nowhere near: the stale pixels of a reused atlas page, sampled at a
// picture's edge. The stage map, opened over the menu at the end, is compared too.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "content/battle/BattleUi.h"
#include "content/menu/MenuContent.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiQuery.h"
#include "tests/desktop/DesktopFixture.h"

namespace rh::test {
namespace {

// Pixels of `a` whose colour `b` has nowhere within one pixel (colour distance: the sum over R, G
// and B, above `tolerance`).
std::vector<bool> Strays(const Shot& a, const Shot& b, int tolerance) {
    std::vector<bool> stray(static_cast<size_t>(a.width) * static_cast<size_t>(a.height), false);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Color32 p = a.At(x, y);
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
                    near = Distance(p, b.At(bx, by)) <= tolerance;
                }
            stray[static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)] = !near;
        }
    return stray;
}

// Where the renderers are allowed to differ along edges: pictures drawn turned, and the menu's
// hero and weapon, which turn. Each samples a turned picture its own way along its edges (window
// pixels, a pixel added round each).
std::vector<SDL_Rect> TurnedParts() {
    std::vector<SDL_Rect> out;
    const float h = static_cast<float>(Screen::height);
    for (const UiDrawItem& item : CollectUiDrawList()) {
        const Vector3* c = item.corners;
        if (!item.visible || (std::fabs(c[0].x - c[1].x) < 0.01f && std::fabs(c[1].y - c[2].y) < 0.01f)) continue;
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (int k = 1; k < 4; ++k) x0 = std::min(x0, c[k].x), x1 = std::max(x1, c[k].x), y0 = std::min(y0, c[k].y), y1 = std::max(y1, c[k].y);
        out.push_back({static_cast<int>(x0) - 1, static_cast<int>(h - y1) - 1, static_cast<int>(x1 - x0) + 3, static_cast<int>(y1 - y0) + 3});
    }
    for (const char* model : {content::kMenuHeroDrag, content::kMenuGunDrag})
        if (GameObject* go = FindWidget(model)) {
            const Rect r = static_cast<const RectTransform*>(go->transform())->worldRect();
            out.push_back({static_cast<int>(r.x) - 1, static_cast<int>(h - (r.y + r.height)) - 1, static_cast<int>(r.width) + 3,
                           static_cast<int>(r.height) + 3});
        }
    return out;
}

// Runs of at least `length` stray pixels along a row or a column, outside `leftOut`, as "x,y+n"
// (across) or "x,y|n" (down) texts; edge differences are a pixel or two long.
std::vector<std::string> StrayLines(const Shot& a, const Shot& b, int length, const std::vector<SDL_Rect>& leftOut) {
    std::vector<bool> s = Strays(a, b, 60);
    for (const SDL_Rect& r : leftOut)
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, a.height); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, a.width); ++x) s[static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)] = false;
    auto at = [&](int x, int y) { return s[static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)]; };
    std::vector<std::string> lines;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width;) {
            int n = 0;
            while (x + n < a.width && at(x + n, y)) ++n;
            if (n >= length) lines.push_back(std::to_string(x) + "," + std::to_string(y) + "+" + std::to_string(n));
            x += n + 1;
        }
    for (int x = 0; x < a.width; ++x)
        for (int y = 0; y < a.height;) {
            int n = 0;
            while (y + n < a.height && at(x, y + n)) ++n;
            if (n >= length) lines.push_back(std::to_string(x) + "," + std::to_string(y) + "|" + std::to_string(n));
            y += n + 1;
        }
    return lines;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (size_t i = 0; i < v.size() && i < 12; ++i) out += (i ? " " : "") + v[i];
    return v.size() > 12 ? out + " ..." : out;
}

class RendererAgreement : public GameOnDesktop {
protected:
    RendererAgreement() {
        language = "en";
        seed = 3;
    }
};

TEST_F(RendererAgreement, AfterSeveralBattlesTheDefaultRendererDrawsWhatTheSoftwareOneDraws) {
    if (desktop->window().rendererName() == "software") GTEST_SKIP() << "the default renderer is the software one here";
    desktop::WindowOptions so;
    so.renderer = "software";
    so.title = "Ringhold (software)";
    std::string error;
    std::unique_ptr<desktop::Window> soft = desktop::Window::Open(so, error);
    ASSERT_TRUE(soft) << error;
    desktop::Painter softPainter(soft->renderer(), desktop->fonts());
    desktop::SceneView softView(*soft, softPainter);
    ToTheMenu();

    auto frame = [&] { return desktop->Frame(session->engine(), 1.0f / 60.0f); };
    auto runUntilShown = [&](const char* path, double seconds) {
        for (long i = 0, n = std::lround(seconds * 60.0); i < n; ++i) {
            if (!frame()) return false;
            if (FindWidget(path)) return true;
        }
        return false;
    };
    auto run = [&](double seconds) {
        for (long i = 0, n = std::lround(seconds * 60.0); i < n; ++i) frame();
    };
    auto press = [&](const char* path) {
        const WidgetPointer p = PressWidget(path, [&] { frame(); });
        EXPECT_TRUE(p.ok) << path << ": " << p.error;
        return p.ok;
    };
    // The moment drawn by both; their pictures compared both ways. A painter that runs out of
    // its time for making pictures in a frame, or sees a picture change size, draws a near size
    // for a few frames: both draw the still moment until every picture is made at its size.
    auto agree = [&](const std::string& moment) {
        SCOPED_TRACE(moment);
        session->Frame(1.0f / 60.0f);
        for (int settle = 0; settle < 15; ++settle) {
            desktop->view().Render();
            desktop->Present();
            softView.Render();
            SDL_RenderPresent(soft->renderer());
        }
        desktop->view().Render();
        const Shot def = ReadShot(desktop->window(), "agreement-" + moment + "-default");
        desktop->Present();
        softView.Render();
        const Shot sw = ReadShot(*soft, "agreement-" + moment + "-software");
        SDL_RenderPresent(soft->renderer());
        ASSERT_EQ(def.width, sw.width);
        ASSERT_EQ(def.height, sw.height);
        const std::vector<SDL_Rect> turned = TurnedParts();
        EXPECT_EQ(Joined(StrayLines(def, sw, 6, turned)), "") << "lines only the default renderer draws";
        EXPECT_EQ(Joined(StrayLines(sw, def, 6, turned)), "") << "lines only the software renderer draws";
    };

    // The lines came with the second battle and grew with every one after it.
    for (int battle = 1; battle <= 3; ++battle) {
        const std::string n = std::to_string(battle);
        ASSERT_TRUE(runUntilShown(content::kMenuStartButton, 20));
        run(1.0);
        agree("menu-" + n);
        ASSERT_TRUE(press(content::kMenuStartButton));
        ASSERT_TRUE(runUntilShown(content::kGiveUpButton, 200)) << "battle " << n << " was not lost";
        run(1.0);
        agree("revive-" + n);
        ASSERT_TRUE(press(content::kGiveUpButton));
        ASSERT_TRUE(runUntilShown(content::kResultButton, 20));
        run(1.5);
        agree("defeat-" + n);
        ASSERT_TRUE(press(content::kResultButton));
        run(1.0);
        ASSERT_TRUE(press(content::kLossCollectButton));
    }
    // The stage map over the menu: the menu under it is left out on both renderers, and what
    // covers it is drawn alike.
    ASSERT_TRUE(runUntilShown(content::kMenuStartButton, 20));
    ASSERT_TRUE(press(content::kMenuStageButton));
    run(1.0);
    agree("stage-map");
}

}  // namespace
}  // namespace rh::test
