#pragma once
// Drawing one camera on demand (a disabled camera that renders only when asked, such as the
// one that paints model portraits into render textures while the models sit on a layer of their
// own). Game code calls RenderCamera; the front end installs how it is done (the desktop draws
// the camera's view into its target texture at once; without a front end nothing is drawn).
#include <functional>

namespace rh {

class Camera;

// Renders `camera` into its target texture now, whether or not it is enabled.
void RenderCamera(Camera& camera);
// The running engine's way of rendering a camera (empty: RenderCamera does nothing).
void SetCameraRenderer(std::function<void(Camera&)> renderer);
// How many times RenderCamera was called in this engine (for tests of code that renders).
int CameraRenderCount();

}  // namespace rh
