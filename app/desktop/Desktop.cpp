#include "app/desktop/Desktop.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "app/common/Focus.h"
#include "content/style/Sounds.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/CameraRender.h"

namespace rh::desktop {

std::unique_ptr<Desktop> Desktop::Create(const DesktopOptions& options, std::string& error) {
    std::unique_ptr<Desktop> d(new Desktop());
    d->options_ = options;
    // Linear filtering for the few pictures drawn scaled; a click that focuses the window
    // also counts as a click (as a tap would).
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Unless a driver was named, the window goes to the X display or, where a compositor says
    // it runs, to Wayland (tried only then: its library otherwise prints a complaint of its own),
    // and to the console's graphics without either. One driver at a time: SDL left to pick from
    // a list settles now and then on its offscreen driver, which shows nothing, after an earlier
    // SDL_Quit in the same process. A run that only writes pictures may draw offscreen.
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const auto start = [](const char* driver) {
        if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    };
    const char* choice = named || wayland ? nullptr : display && *display ? "x11" : "KMSDRM";
    bool started = start(choice);
    // A display that does not answer at once (a busy X server turning a connection away) is
    // asked again for half a second before the game says that no window can be shown.
    for (int attempt = 0; !started && choice && display && *display && attempt < 10; ++attempt) {
        SDL_Delay(50);
        started = start(choice);
    }
    if (!started && choice && options.offscreenWillDo) started = start("offscreen");
    if (!started) {
        if (named || wayland) {
            error = std::string("cannot start SDL's video: ") + SDL_GetError();
        } else {
            const std::string why = display && *display
                                        ? std::string("no display answers at DISPLAY=") + display + " (" + SDL_GetError() + ")"
                                        : std::string("there is no display (DISPLAY is not set)");
            error = "no window can be shown: " + why +
                    "; run it in a desktop session or under Xvfb (xvfb-run -a ringhold), or play without a window: "
                    "ringhold-sim --bot fighter --until battle-end";
        }
        return nullptr;
    }
    d->sdl_ = true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    d->ttf_ = true;
    d->img_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

    std::optional<std::string> font = options.font.empty() ? Fonts::FindCjkFont() : options.font;
    if (!font) {
        error = Fonts::kMissingFontAdvice;
        return nullptr;
    }
    d->fonts_ = std::make_unique<Fonts>(*font);
    if (!d->fonts_->ok()) {
        error = "cannot open the font " + *font + ": " + TTF_GetError();
        return nullptr;
    }
    d->window_ = Window::Open(options.window, error);
    if (!d->window_) return nullptr;
    d->painter_ = std::make_unique<Painter>(d->window_->renderer(), *d->fonts_);
    d->view_ = std::make_unique<SceneView>(*d->window_, *d->painter_);
    d->gamepads_ = std::make_unique<Gamepads>();
    d->events_ = std::make_unique<EventPump>(*d->window_, d->painter_.get(), d->gamepads_.get());
    d->events_->FollowWindowFocus(options.followWindowFocus);
    return d;
}

Desktop::~Desktop() {
    Detach();
    events_.reset();
    gamepads_.reset();
    view_.reset();
    painter_.reset();
    window_.reset();
    fonts_.reset();
    if (img_) IMG_Quit();
    if (ttf_) TTF_Quit();
    if (sdl_) SDL_Quit();
}

void Desktop::Attach(Engine& engine) {
    engine_ = &engine;
    window_->Refresh();
    fonts_->InstallMetrics();
    view_->Attach();
    AudioMixer& mixer = AudioMixer::Get();
    // No clip at index 0 is taken to mean that no sounds are registered yet; the check avoids
    // registering them twice.
    if (!mixer.Clip(0)) style::RegisterGameSounds();
    if (options_.sound && sound_.Open(mixer)) mixer.SetBackend(&sound_);
}

void Desktop::Detach(bool letSoundsFinish) {
    // The hooks are cleared only while this engine is still the current one, so another engine's
    // are left alone. A second call, as from the destructor, finds engine_ null and skips this
    // part.
    if (engine_ && Engine::Current() == engine_) {
        AudioMixer::Get().SetBackend(nullptr);
        SetCameraRenderer({});
    }
    engine_ = nullptr;
    sound_.Close(letSoundsFinish);
}

bool Desktop::Frame(Engine& engine, float seconds, bool present) {
    if (!events_->Pump()) return false;
    gamepads_->Update(seconds);
    engine.Frame(seconds);
    if (engine.quitRequested()) return false;
    UiFocus::Get().Refresh();
    view_->Render();
    if (present) Present();
    return true;
}

}  // namespace rh::desktop
