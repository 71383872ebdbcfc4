#pragma once
// A perspective (or orthographic) view of the world. Camera space is the camera's own: x right,
// y up, z forward. Screen points are in pixels from the bottom-left of the screen, or of the
// target texture when the camera renders into one; z of a screen point is the distance along the
// camera's forward axis.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace rh {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;          // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;      // half the view height in world units
    float depth = 0.0f;                 // cameras draw in rising depth order
    int cullingMask = -1;               // bit per layer that this camera draws
    Color backgroundColor = Color::Hex(0x304050);
    bool clearColor = true;             // false: draws over what earlier cameras drew
    Rect rect{0, 0, 1, 1};              // viewport, as fractions of the screen
    Ref<RenderTexture> targetTexture;
    Vector2 viewportJitter;             // extra screen-space offset in pixels (screen shake)

    // The enabled camera tagged "MainCamera" (the first found), or null.
    static Camera* main();
    // Enabled cameras in drawing order.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rh
