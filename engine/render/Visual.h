#pragma once
// How a world object looks. Front ends draw every active Visual through each camera whose
// culling mask has the object's layer, at its projected position and size, sorted by depth.
// Shapes are flat and bold, drawn by code: no model or image files.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/ShapePicture.h"

namespace rh {

class Renderer;

enum class VisualShape : uint8_t {
    Ball,        // a shaded sphere of diameter size.x (bodies, heads, bullets, orbs)
    Disc,        // a flat ellipse on the ground plane, size.x by size.z (shadows, markers, rings of light)
    Ring,        // the outline of a Disc, `thickness` wide (the battlefield's edge, ranges)
    Box,         // a box of `size` (crates, the helicopter body, buildings)
    Capsule,     // an upright capsule: diameter size.x, height size.y (people, zombies)
    Billboard,   // `sprite` facing the camera, size.x by size.y world units (effects, icons)
    Label,       // `text` facing the camera, `fontSize` in world units of height
    Line,        // from the object's position to `lineEnd` (lightning links), `thickness` wide
};

class Visual : public Component {
public:
    VisualShape shape = VisualShape::Ball;
    Vector3 size{1, 1, 1};          // world units, scaled by the object's lossy scale
    Vector3 offset;                 // local offset of the shape from the object's origin
    Color color = Color::white();
    Color outline = Color::clear(); // drawn around the shape when its alpha is above 0
    float thickness = 0.1f;         // Ring and Line width, world units
    SpriteRef sprite;               // Billboard
    std::string text;               // Label
    float fontSize = 0.5f;          // Label
    Vector3 lineEnd;                // Line, world position
    bool castShadow = false;        // a soft dark disc on the ground under the shape
    int sortingOrder = 0;           // breaks depth ties; higher draws later
    float flash = 0.0f;             // 0..1: how far the colour is pushed to white (hit flashes)

    void OnEnable() override;
    void OnDisable() override;

    // The Renderer on this object, if any (its enabled flag hides the shape, its material may
    // give an outline). Looked up again only when the object's components change (a destroyed
    // component leaves at the end of the frame, before anything is drawn).
    Renderer* renderer() const;
    // What the world pass keeps between frames for a Box: its last picture.
    ShapeHold& shapeHold() const;

private:
    friend class VisualRegistry;
    int registryIndex_ = -1;
    mutable Renderer* renderer_ = nullptr;
    mutable uint32_t rendererVersion_ = 0;   // components version renderer_ was found at
    mutable bool rendererKnown_ = false;
    mutable std::unique_ptr<ShapeHold> shapeHold_;
};

// Every live Visual of the running engine, in no particular order (an engine service), so that
// front ends draw without walking the scene graph.
class VisualRegistry {
public:
    static VisualRegistry& Get();
    const std::vector<Visual*>& visuals() const { return visuals_; }

private:
    friend class Visual;
    void Add(Visual* v);
    void Remove(Visual* v);
    std::vector<Visual*> visuals_;
};

}  // namespace rh
