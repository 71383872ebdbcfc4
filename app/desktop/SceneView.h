#pragma once
// Draws the running engine's scene into the window each frame: the cameras that render into
// textures, then the letterbox bars, the cameras that render to the screen (rising depth) and
// the interface on top. The screen's lists are all built, and their pictures made, before any
// of them is drawn. Also renders single cameras on demand (RenderCamera).
#include <SDL.h>

#include <vector>

#include "app/desktop/Painter.h"
#include "engine/render/DrawList.h"

namespace rh {
class Camera;
}

namespace rh::desktop {

class Window;

struct FrameStats {
    size_t worldDrawn = 0;
    size_t uiImages = 0;
    size_t uiTexts = 0;
    double buildMs = 0.0;    // turning the scene into draw lists
    double paintMs = 0.0;    // handing the lists to SDL
};

class SceneView {
public:
    SceneView(Window& window, Painter& painter);

    // Makes RenderCamera of the running engine draw through this view.
    void Attach();
    // The whole frame on the back buffer (not yet presented).
    void Render();
    // One camera into its target texture (or, without one, onto the screen) now.
    void RenderCameraNow(Camera& camera);

    const FrameStats& stats() const { return stats_; }

private:
    void DrawCamera(Camera& camera, bool toTexture);
    void ClearCamera(const Camera& camera, bool toTexture);
    Window& window_;
    Painter& painter_;
    DrawList list_;                    // on-demand cameras
    std::vector<DrawList> screen_;     // the screen's cameras in order, then the interface
    FrameStats stats_;
};

}  // namespace rh::desktop
