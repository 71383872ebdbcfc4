// A gamepad as a player uses it on the desktop, driven through SDL's virtual joystick: plugged
// in while the game runs, its D-pad and A move a visible focus through the menu and its dialogs
// and press what it rests on; in a battle the stick or a trigger holds the fire pad, B throws the
// bomb and Start pauses; pulled out, it lets go of everything. With RINGHOLD_SHOT_DIR set, the
// focus is kept as PNG.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>
#include <string>

#include "app/common/Focus.h"
#include "content/battle/BattleUi.h"
#include "content/battle/Presentation.h"
#include "content/menu/MenuContent.h"
#include "content/shop/ShopContent.h"
#include "content/style/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiQuery.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/GameDate.h"
#include "game/core/PlayerSettings.h"
#include "game/core/Sys.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/harness/ErrorLineCheck.h"

namespace rh::test {
namespace {

class Gamepad : public GameOnDesktop {
protected:
    void TearDown() override {
        Unplug();
        GameOnDesktop::TearDown();
    }
    // A standard gamepad on SDL's virtual joystick, announced to the game as a real one is.
    void Plug() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual gamepad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index_, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index_)) << "SDL maps its virtual joystick as a gamepad";
        stick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(stick_, nullptr) << SDL_GetError();
        // Triggers rest at the low end of their axis, as a real pad's do.
        SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
        Frames(2);
    }
    void Unplug() {
        if (!stick_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        if (desktop) Frames(2);
    }
    // Frames through the window: SDL's events (the gamepad's among them), the game, the picture.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(desktop->Frame(session->engine(), 1.0f / 60.0f));
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0);
        Frames(1);   // the frame's events bring it
    }
    void Tap(SDL_GameControllerButton b) {
        Button(b, true);
        Button(b, false);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(stick_, a, v);
        Frames(2);
    }
    static GameObject* Focused() { return UiFocus::Get().focused(); }
    // Every widget the D-pad reaches from the focused one, each with the presses that take the
    // focus there: found breadth first, by putting the focus on each widget found and pressing
    // every direction there.
    std::map<GameObject*, std::vector<SDL_GameControllerButton>> Reach() {
        constexpr SDL_GameControllerButton kWays[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                      SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
        GameObject* start = Focused();
        std::map<GameObject*, std::vector<SDL_GameControllerButton>> paths{{start, {}}};
        std::vector<GameObject*> queue{start};
        for (size_t i = 0; i < queue.size(); ++i)
            for (SDL_GameControllerButton way : kWays) {
                EXPECT_TRUE(UiFocus::Get().Set(queue[i]));
                Tap(way);
                GameObject* next = Focused();
                if (!next || paths.count(next)) continue;
                paths[next] = paths[queue[i]];
                paths[next].push_back(way);
                queue.push_back(next);
            }
        UiFocus::Get().Set(start);
        return paths;
    }
    using Paths = std::map<GameObject*, std::vector<SDL_GameControllerButton>>;
    // The D-pad reaches every widget a finger could press now, from where the focus is.
    Paths ReachesEveryWidget(const char* where) {
        SCOPED_TRACE(where);
        Paths paths = Reach();
        for (GameObject* go : UiFocus::Get().Candidates()) EXPECT_TRUE(paths.count(go)) << WidgetPath(go) << " cannot be reached";
        return paths;
    }
    // Takes the focus from where `paths` start to `path` with the D-pad.
    bool FocusOn(const std::string& path, const Paths& paths) {
        GameObject* target = FindWidget(path);
        auto start = std::find_if(paths.begin(), paths.end(), [](const auto& p) { return p.second.empty(); });
        auto it = paths.find(target);
        if (!target || it == paths.end() || start == paths.end() || !UiFocus::Get().Set(start->first)) return false;
        for (SDL_GameControllerButton way : it->second) Tap(way);
        return Focused() == target;
    }
    static bool Under(const GameObject* go, const std::string& root) {
        return go && WidgetPath(go).rfind(root, 0) == 0;
    }

    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

TEST_F(Gamepad, TheDPadAndAMoveAndPressAVisibleFocusThroughTheMenuAndItsDialog) {
    ErrorLineCheck errors;
    ToTheMenu();
    Plug();
    EXPECT_EQ(desktop->gamepads().count(), 1u);
    EXPECT_EQ(Focused(), nullptr) << "hidden until the pad is used";

    // Each press moves the focus to a widget that lies that way, and every widget a finger could
    // press can be reached.
    Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_NE(Focused(), nullptr);
    const Paths menu = ReachesEveryWidget("the menu");
    struct Way {
        SDL_GameControllerButton button;
        Vector2 dir;
    };
    for (const Way& w : {Way{SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 1}}, Way{SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, -1}},
                         Way{SDL_CONTROLLER_BUTTON_DPAD_LEFT, {-1, 0}}, Way{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {1, 0}}}) {
        const GameObject* before = Focused();
        const Vector2 from = WidgetScreenCenter(before);
        Tap(w.button);
        if (Focused() != before) {
            EXPECT_GT(Vector2::Dot(WidgetScreenCenter(Focused()) - from, w.dir), 0.0f) << WidgetPath(Focused());
        }
    }

    // The settings: pressed through the focus, the dialog takes the focus; what lies under its
    // shade can no longer be reached.
    ASSERT_TRUE(FocusOn(content::kMenuSettingsButton, menu));
    const Shot ring = Take("gamepad-focus");
    const SDL_Rect r = [&] {
        const Rect w = UiFocus::Get().focusRect();
        return SDL_Rect{static_cast<int>(w.x), static_cast<int>(static_cast<float>(Screen::height) - w.yMax()), static_cast<int>(w.width),
                        static_cast<int>(w.height)};
    }();
    // The frame runs 7 pixels outside the widget's edges: gold turning to white, over an ink edge.
    for (SDL_Point p : {SDL_Point{r.x + r.w / 2, r.y - 7}, SDL_Point{r.x - 7, r.y + r.h / 2}, SDL_Point{r.x + r.w + 7, r.y + r.h / 2}}) {
        EXPECT_TRUE(NearColour(ring, {static_cast<float>(p.x), static_cast<float>(p.y)}, 1, style::Palette::Gold, 150)) << p.x << "," << p.y;
        EXPECT_TRUE(NearColour(ring, {static_cast<float>(p.x), static_cast<float>(p.y)}, 5, style::Palette::Ink, 60)) << p.x << "," << p.y;
    }
    Tap(SDL_CONTROLLER_BUTTON_A);
    Frames(30);   // it pops in
    ASSERT_NE(FindWidget(content::kSetPanel), nullptr);
    EXPECT_TRUE(Under(Focused(), content::kSetPanel)) << WidgetPath(Focused());
    for (GameObject* go : UiFocus::Get().Candidates()) EXPECT_TRUE(Under(go, content::kSetPanel)) << WidgetPath(go);
    const Paths dialog = ReachesEveryWidget("the settings");

    // A slider takes left and right as steps of its value.
    ASSERT_TRUE(FocusOn(content::kSetMusicVolume, dialog));
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_FLOAT_EQ(PlayerSettings::Get().musicVolume(), 0.8f);
    EXPECT_EQ(Focused(), FindWidget(content::kSetMusicVolume));
    Take("gamepad-focus-dialog");

    // Closed, the dialog gives the focus back to the menu.
    ASSERT_TRUE(FocusOn(content::kSetCloseButton, dialog));
    Tap(SDL_CONTROLLER_BUTTON_A);
    Frames(10);
    EXPECT_EQ(FindWidget(content::kSetPanel), nullptr);
    EXPECT_TRUE(Under(Focused(), "Canvas/")) << "still shown";
    EXPECT_FALSE(Under(Focused(), content::kSetPanel));
}

// Every panel of the menu, opened with the pad alone: A on a tab or a button opens it, from there
// the D-pad reaches every widget a finger could press, and A on a dialog's close button brings
// the menu back. Nothing is listed per panel: what the focus may rest on is found anew.
TEST_F(Gamepad, TheFocusOpensAndReachesEveryPanelOfTheMenu) {
    ErrorLineCheck errors;
    ToTheMenu([](Date& d) {   // far enough for the weapons and idle tabs to be open
        d.maxLv = 12;
        d.goldNum = 30000;
    });
    Plug();
    Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_NE(Focused(), nullptr);
    Paths here = ReachesEveryWidget("the menu");
    auto pressWithThePad = [&](const std::string& path) {
        ASSERT_TRUE(FocusOn(path, here)) << path << " cannot be reached";
        Tap(SDL_CONTROLLER_BUTTON_A);
        Frames(60);
    };
    // The tabs switch the panel in place; the tab bar stays within reach and keeps the focus.
    for (int tab : {0, 1, 3, 4, 2}) {
        pressWithThePad(content::kMenuTabs[tab]);
        EXPECT_EQ(Focused(), FindWidget(content::kMenuTabs[tab]));
        here = ReachesEveryWidget(content::kMenuTabs[tab]);
        Take(std::string("gamepad-focus-tab") + std::to_string(tab));
    }
    // The stage map and the shop open over the menu and take the focus inside them; it stays there
    // or on the top bar, which stays over every panel (a finger can press its buttons too).
    auto inDialog = [](const GameObject* go, const std::string& root) { return Under(go, root) || Under(go, "Canvas/headInfor/"); };
    struct Dialog {
        std::string open, root, close;
    };
    const std::string shop = std::string("Canvas/BeginUI/") + content::kShopPanel;
    for (const Dialog& d : {Dialog{content::kMenuStageButton, content::kStageMap, content::kStageMapClose},
                            Dialog{std::string("Canvas/") + content::kTopBarShopButton, shop, shop + "/" + content::kShopCloseButton}}) {
        SCOPED_TRACE(d.root);
        pressWithThePad(d.open);
        ASSERT_NE(FindWidget(d.root), nullptr);
        EXPECT_TRUE(Under(Focused(), d.root)) << WidgetPath(Focused());
        for (GameObject* go : UiFocus::Get().Candidates()) EXPECT_TRUE(inDialog(go, d.root)) << WidgetPath(go);
        here = ReachesEveryWidget(d.root.c_str());
        Take("gamepad-focus-" + d.open.substr(d.open.rfind('/') + 1));
        EXPECT_TRUE(std::any_of(here.begin(), here.end(), [&](const auto& p) { return Under(p.first, d.root); }));
        pressWithThePad(d.close);
        EXPECT_EQ(FindWidget(d.root), nullptr) << "closed with the pad";
        ASSERT_NE(Focused(), nullptr);
        here = Reach();
    }
}

TEST_F(Gamepad, InABattleTheStickOrATriggerFiresBThrowsTheBombAndStartPauses) {
    ErrorLineCheck errors;
    session->StartStage(0);
    ASSERT_TRUE(RunUntil([] { return Sys::Instance().fightIsRun && YaoGanControl::Instance(); }, 15.0));
    Run(8.0);   // the hero has landed and takes the fire pad
    Plug();
    YaoGanControl* pad = YaoGanControl::Instance();

    struct Hold {
        const char* what;
        SDL_GameControllerAxis axis;
        Sint16 value;
    };
    for (const Hold& h : {Hold{"the left stick", SDL_CONTROLLER_AXIS_LEFTX, 26000}, Hold{"the left stick up", SDL_CONTROLLER_AXIS_LEFTY, -20000},
                          Hold{"the right trigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767},
                          Hold{"the left trigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000}}) {
        SCOPED_TRACE(h.what);
        Axis(h.axis, h.value);
        Frames(30);
        EXPECT_TRUE(pad->isturn) << "the fire pad is held";
        // Back inside the dead zone (a trigger's axis runs from SDL_JOYSTICK_AXIS_MIN at rest).
        Axis(h.axis, h.axis == SDL_CONTROLLER_AXIS_LEFTX || h.axis == SDL_CONTROLLER_AXIS_LEFTY ? 4000 : -28000);
        Frames(20);
        EXPECT_FALSE(pad->isturn);
    }

    // B: the bomb, as its button does.
    GameDate& game = GameDate::Instance();
    game.DateNumChange(3, 2 - game.date.handboomNum, 0.0);
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(game.date.handboomNum, 1);

    // Start pauses and goes on.
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(Time::timeScale, 0.0f);
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(Time::timeScale, 1.0f);

    // Pulled out while firing, the pad lets go: the hero stops firing.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frames(10);
    ASSERT_TRUE(pad->isturn);
    Unplug();
    EXPECT_EQ(desktop->gamepads().count(), 0u);
    Frames(20);
    EXPECT_FALSE(pad->isturn);

    // Plugged in again, it plays again.
    Plug();
    EXPECT_EQ(desktop->gamepads().count(), 1u);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frames(10);
    EXPECT_TRUE(pad->isturn);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
}

}  // namespace
}  // namespace rh::test
