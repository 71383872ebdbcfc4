#pragma once
// The interface side of the headless harness: find widgets by path, press and drag them by
// feeding Input exactly as a finger would (so the event system decides what receives the press),
// and dump what a player would see. Nothing here calls a widget's callbacks directly.
//
// Frames: the helpers only feed events. Those taking a `step` callback call it where a player's
// finger would take time (after the press, after each move, after the release); without one, all
// events are fed at once and the caller steps the frame(s) afterwards.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace rh {

using StepFrame = std::function<void()>;

// "Canvas/panel/button": the first name is a root object of the active or persistent scene (or,
// failing that, the first object of that name at any depth), the rest a path of child names.
// Without includeInactive the object must be active in the hierarchy.
GameObject* FindWidget(std::string_view path, bool includeInactive = false);
// The object's path from its root, names joined with '/'.
std::string WidgetPath(const GameObject* go);
// Centre of the object's rectangle in screen pixels.
Vector2 WidgetScreenCenter(const GameObject* go);

struct WidgetPointer {
    bool ok = false;
    std::string error;             // why not, when !ok (not found, inactive, off screen)
    Vector2 point;                 // where the finger went down
    std::string hitPath;           // what the raycast hit there when the press was fed ("" none)
};

// Down and up at the widget's centre.
WidgetPointer PressWidget(std::string_view path, const StepFrame& step = {}, int pointerId = 0);
// Down at the centre, `steps` (>= 1) moves in a straight line to `toScreen`, up there.
WidgetPointer DragWidget(std::string_view path, Vector2 toScreen, int steps, const StepFrame& step = {},
                         int pointerId = 0);
// Down at the centre, left held (the fire joystick); ReleasePointer lifts it where it is.
WidgetPointer HoldWidget(std::string_view path, int pointerId = 0);
void MovePointer(Vector2 toScreen, int pointerId = 0);
void ReleasePointer(int pointerId = 0);
// Down and up at a screen point (pixels), whatever is there.
void PressScreen(Vector2 screen, const StepFrame& step = {}, int pointerId = 0);

// The interface as shown: {"screen": {width, height}, "canvases": [...], "objects": [...]} with,
// for every object under an active canvas in drawing order: "path", "active" (inactive objects
// are listed without their children), "rect" {x, y, w, h} in canvas units from the root canvas's
// bottom-left, and where they apply "interactable" (selectables, groups included; on a canvas
// group: whether what lies below it can be pressed), "text" (as shown, tags removed),
// "fontSize", "alpha" (graphics: the final alpha; a canvas group: the groups' alpha), "sprite", "fillAmount",
// "isOn", "value", "raycastTarget", "widgets" (the interface components on it).
nlohmann::json DumpUiTree();

}  // namespace rh
