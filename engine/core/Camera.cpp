/*
 * Keeps a list of enabled cameras and converts points between world, viewport (0 to 1) and screen
 * pixels. World to screen goes through the view and projection matrices, then scales by the pixel
 * size and adds the viewport origin and jitter; the reverse path undoes those steps in the
 * opposite order. Each matrix is computed afresh on request, so a moved transform or changed field
 * takes effect at once.
 */
#include "engine/core/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace rh {
namespace {
// Enabled cameras of the running engine, kept as a service so tests start with none.
struct CameraList {
    std::vector<Camera*> cameras;
};
}  // namespace

void Camera::OnEnable() { Engine::Get().Service<CameraList>().cameras.push_back(this); }
void Camera::OnDisable() { std::erase(Engine::Get().Service<CameraList>().cameras, this); }

Camera* Camera::main() {
    for (Camera* c : Engine::Get().Service<CameraList>().cameras)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = Engine::Get().Service<CameraList>().cameras;
    // The stable sort leaves cameras of equal depth in the order they were enabled.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::pixelWidth() const {
    if (RenderTexture* t = targetTexture.get()) return t->width;
    // A target texture uses its full size and ignores rect. On screen, a width of 1920 and a rect
    // width of 0.5 give 960; the floor of one pixel keeps aspect() from dividing by zero.
    return std::max(1, static_cast<int>(static_cast<float>(Screen::width) * rect.width));
}
int Camera::pixelHeight() const {
    if (RenderTexture* t = targetTexture.get()) return t->height;
    return std::max(1, static_cast<int>(static_cast<float>(Screen::height) * rect.height));
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // With size 5 and an aspect of 2, the view spans -10 to 10 across and -5 to 5 up.
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unit scale is used instead of the transform's own, so scaling the object does not distort
    // the view.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector3 clip = projectionMatrix().MultiplyPoint(cam);
    // Clip coordinates run from -1 to 1, so 0 becomes 0.5, the middle of the view. z stays the
    // camera-space distance, which the inverse conversion needs.
    return {(clip.x + 1.0f) * 0.5f, (clip.y + 1.0f) * 0.5f, cam.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    float ox = targetTexture ? 0.0f : rect.x * static_cast<float>(Screen::width);
    float oy = targetTexture ? 0.0f : rect.y * static_cast<float>(Screen::height);
    return {ox + v.x * static_cast<float>(pixelWidth()) + viewportJitter.x,
            oy + v.y * static_cast<float>(pixelHeight()) + viewportJitter.y, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Unproject the point at distance z along the camera's forward axis.
    Matrix4x4 invProj = projectionMatrix().inverse();
    // These are the two ends, in camera space, of the line seen through this viewport point.
    Vector3 nearCam = invProj.MultiplyPoint({viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, -1.0f});
    Vector3 farCam = invProj.MultiplyPoint({viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, 1.0f});
    Vector3 dir = farCam - nearCam;
    // Finds where that line reaches the asked depth: from z 1 to z 11, a depth of 6 gives t = 0.5.
    // A line with no depth stays at its near end.
    float t = dir.z != 0.0f ? (viewport.z - nearCam.z) / dir.z : 0.0f;
    Vector3 cam = nearCam + dir * t;
    return transform()->position() + transform()->rotation() * cam;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float ox = targetTexture ? 0.0f : rect.x * static_cast<float>(Screen::width);
    float oy = targetTexture ? 0.0f : rect.y * static_cast<float>(Screen::height);
    // Removes jitter and viewport origin before dividing, exactly undoing WorldToScreenPoint.
    return ViewportToWorldPoint({(screen.x - viewportJitter.x - ox) / static_cast<float>(pixelWidth()),
                                 (screen.y - viewportJitter.y - oy) / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Two points one unit apart in depth give the direction, which serves both perspective and
    // orthographic views; the incoming z is ignored.
    Vector3 a = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 b = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    float ox = targetTexture ? 0.0f : rect.x * static_cast<float>(Screen::width);
    float oy = targetTexture ? 0.0f : rect.y * static_cast<float>(Screen::height);
    return ViewportPointToRay({(screen.x - viewportJitter.x - ox) / static_cast<float>(pixelWidth()),
                               (screen.y - viewportJitter.y - oy) / static_cast<float>(pixelHeight()), 0.0f});
}

}  // namespace rh
