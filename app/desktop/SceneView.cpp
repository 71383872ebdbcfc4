#include "app/desktop/SceneView.h"

#include <chrono>
#include <cmath>

#include "app/common/Focus.h"
#include "app/desktop/Window.h"
#include "content/style/Palette.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/CameraRender.h"
#include "engine/render/UiPass.h"
#include "engine/render/WorldPass.h"

namespace rh::desktop {
namespace {
double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
void SetColor(SDL_Renderer* r, const Color& c) {
    Color32 q = Color32::From(c);
    SDL_SetRenderDrawColor(r, q.r, q.g, q.b, q.a);
}

// The gamepad's focus over the interface: a bright frame with an ink edge a little outside the
// focused widget, breathing slowly, so that it shows on any ground.
void DrawFocus(DrawList& ui) {
    const UiFocus& focus = UiFocus::Get();
    if (!focus.focused()) return;
    const Rect r = focus.focusRect();   // screen pixels from the bottom-left
    constexpr float kGap = 7.0f;        // pixels between the widget and the frame's middle
    const float h = static_cast<float>(Screen::height);
    const Vector2 corners[4] = {{r.x - kGap, h - r.yMax() - kGap}, {r.xMax() + kGap, h - r.yMax() - kGap},
                                {r.xMax() + kGap, h - r.y + kGap}, {r.x - kGap, h - r.y + kGap}};
    auto frame = [&](float width, Color32 c) {
        for (int i = 0; i < 4; ++i) {
            const Vector2 a = corners[i], b = corners[(i + 1) % 4], along = (b - a).normalized() * (width * 0.5f);
            ui.Line(a - along, b + along, width, c);   // past the corners by half a width: closed joins
        }
    };
    const float breath = 0.8f + 0.2f * std::sin(Time::realtimeSinceStartup * 5.0f);
    ui.SetClip(nullptr);
    frame(10.0f, Color32::From(style::Palette::Ink));
    frame(5.0f, Color32::From(Color::Lerp(style::Palette::Gold, style::Palette::White, breath - 0.6f)));
}
}  // namespace

SceneView::SceneView(Window& window, Painter& painter) : window_(window), painter_(painter) {}

void SceneView::Attach() {
    SetCameraRenderer([this](Camera& camera) { RenderCameraNow(camera); });
}

void SceneView::ClearCamera(const Camera& camera, bool toTexture) {
    if (!camera.clearColor) return;
    // A clear replaces what was there: render textures keep the alpha they are cleared to
    // (portraits on a clear ground), and an opaque clear costs no blending.
    SDL_Renderer* r = painter_.renderer();
    SDL_BlendMode mode = toTexture || camera.backgroundColor.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_SetRenderDrawBlendMode(r, mode);
    SetColor(r, camera.backgroundColor);
    WorldView view = WorldView::Of(camera);
    SDL_FRect area{view.viewport.x, view.viewport.y, view.viewport.width, view.viewport.height};
    SDL_RenderFillRectF(r, &area);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void SceneView::DrawCamera(Camera& camera, bool toTexture) {
    auto t0 = std::chrono::steady_clock::now();
    list_.Clear();
    WorldPassStats ws = BuildWorldPass(camera, list_);
    stats_.worldDrawn += ws.drawn;
    auto t1 = std::chrono::steady_clock::now();
    ClearCamera(camera, toTexture);
    painter_.Draw(list_);
    stats_.buildMs += Ms(t0, t1);
    stats_.paintMs += Ms(t1, std::chrono::steady_clock::now());
}

void SceneView::RenderCameraNow(Camera& camera) {
    SDL_Renderer* r = painter_.renderer();
    RenderTexture* target = camera.targetTexture.get();
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_Rect viewport;
    SDL_RenderGetViewport(r, &viewport);
    if (target) {
        SDL_Texture* t = painter_.TargetFor(*target);
        if (!t) return;
        SDL_SetRenderTarget(r, t);
        SDL_RenderSetViewport(r, nullptr);
        DrawCamera(camera, true);
        SDL_SetRenderTarget(r, previous);
    } else {
        SDL_Rect game{static_cast<int>(window_.layout().viewport.x), 0, Screen::width, Screen::height};
        SDL_RenderSetViewport(r, &game);
        DrawCamera(camera, false);
    }
    SDL_RenderSetViewport(r, &viewport);
}

void SceneView::Render() {
    SDL_Renderer* r = painter_.renderer();
    stats_ = {};
    painter_.BeginFrame();

    // 1. Cameras that paint textures.
    std::vector<Camera*> cameras = Camera::allCameras();
    for (Camera* c : cameras)
        if (c->targetTexture) RenderCameraNow(*c);
    std::vector<Camera*> onScreen;
    for (Camera* c : cameras)
        if (!c->targetTexture) onScreen.push_back(c);

    // 2. The screen's lists, then every picture they name.
    auto t0 = std::chrono::steady_clock::now();
    screen_.resize(onScreen.size() + 1);
    for (size_t i = 0; i < onScreen.size(); ++i) {
        screen_[i].Clear();
        stats_.worldDrawn += BuildWorldPass(*onScreen[i], screen_[i]).drawn;
    }
    DrawList& ui = screen_.back();
    ui.Clear();
    UiPassStats us = BuildUiPass(ui);
    DrawFocus(ui);
    stats_.uiImages = us.images;
    stats_.uiTexts = us.texts;
    auto t1 = std::chrono::steady_clock::now();
    for (const DrawList& list : screen_) painter_.Prepare(list);

    // 3. The bars beside the game, and black where no camera clears (an interface-only scene
    //    paints its own backdrop). When the game fills the window and its first camera clears
    //    all of it with an opaque colour, that colour is the window's clear.
    const ViewLayout& layout = window_.layout();
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetViewport(r, nullptr);
    auto opaqueFull = [](const Camera* c) { return c->clearColor && c->backgroundColor.a >= 1.0f && c->rect == Rect(0, 0, 1, 1); };
    const bool wholeWindow = layout.viewport == Rect(0, 0, static_cast<float>(layout.windowWidth), static_cast<float>(layout.windowHeight));
    const bool firstClearsAll = wholeWindow && !onScreen.empty() && opaqueFull(onScreen.front());
    SetColor(r, firstClearsAll ? onScreen.front()->backgroundColor : style::Palette::Night);
    SDL_RenderClear(r);
    SDL_Rect game{static_cast<int>(layout.viewport.x), static_cast<int>(layout.viewport.y), static_cast<int>(layout.viewport.width),
                  static_cast<int>(layout.viewport.height)};
    SDL_RenderSetViewport(r, &game);
    bool covered = false;
    for (Camera* c : onScreen) covered = covered || opaqueFull(c);
    if (!covered) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SetColor(r, Color::black());
        SDL_RenderFillRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }

    // 4. The cameras in depth order, then the interface (what its opaque panels cover is left
    //    out of the cameras' lists and of the interface drawn before those panels).
    painter_.SetOccluders(ui);
    for (size_t i = 0; i < onScreen.size(); ++i) {
        if (i > 0 || !firstClearsAll) ClearCamera(*onScreen[i], false);
        painter_.Draw(screen_[i]);
    }
    painter_.Draw(ui);
    painter_.ClearOccluders();
    SDL_RenderSetViewport(r, nullptr);
    stats_.buildMs += Ms(t0, t1);
    stats_.paintMs += Ms(t1, std::chrono::steady_clock::now());
}

}  // namespace rh::desktop
