/*
 * Keeps a replaceable render callback and a call counter in an engine service; RenderCamera counts
 * before it looks for a callback, so calls without one count too.
 */
#include "engine/render/CameraRender.h"

#include "engine/core/Engine.h"

namespace rh {
namespace {
struct CameraRenderHook {
    std::function<void(Camera&)> render;
    int calls = 0;
};
}  // namespace

void RenderCamera(Camera& camera) {
    CameraRenderHook& hook = Engine::Get().Service<CameraRenderHook>();
    ++hook.calls;
    if (hook.render) hook.render(camera);
}

void SetCameraRenderer(std::function<void(Camera&)> renderer) {
    Engine::Get().Service<CameraRenderHook>().render = std::move(renderer);
}

int CameraRenderCount() { return Engine::Get().Service<CameraRenderHook>().calls; }

}  // namespace rh
