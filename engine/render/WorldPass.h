#pragma once
// The world as one camera sees it, as a draw list. Every live Visual on a layer in the camera's
// culling mask is projected at its position and drawn at its projected size: flat shapes
// (discs, rings, shadows) first, as they lie on the ground, then everything else from far to
// near (sortingOrder breaks ties). Round shapes are pictures drawn once per size and reused
// (see RasterBucket); boxes and lines are plain geometry with soft edges.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"

namespace rh {

class Camera;
class PaletteSwap;

// One camera's projection, worked out once per pass. Target pixels have their origin at the
// top-left of the camera's target (the screen, or its render texture), y down.
struct WorldView {
    Matrix4x4 view;                 // world to camera space (x right, y up, z forward)
    bool orthographic = false;
    float focal = 1.0f;             // pixels per world unit at distance 1 (orthographic: per unit)
    float cx = 0.0f, cy = 0.0f;     // target pixel of the view's centre (screen shake included)
    Rect viewport;                  // the camera's part of the target, top-left origin
    float nearClip = 0.3f;
    Vector3 position, forward;
    PaletteSwap* palette = nullptr; // the colours drawn instead of the scene's (BuildWorldPass sets it)

    static WorldView Of(const Camera& camera);
    // False behind the near plane.
    bool Project(const Vector3& world, Vector2& pixel, float& depth) const;
    float PixelsPerUnit(float depth) const { return orthographic ? focal : focal / depth; }
};

struct WorldPassStats {
    size_t drawn = 0;               // visuals (and shadows) that reached the list
    size_t culled = 0;              // outside the view or behind the camera
};

// Appends what `camera` sees to `out`.
WorldPassStats BuildWorldPass(const Camera& camera, DrawList& out);

}  // namespace rh
