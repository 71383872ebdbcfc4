#pragma once
// How each kind of visual is drawn by the world pass: one function per VisualShape, one for a
// visual's ground shadow and one for a particle effect. Each appends the visual as `view` sees
// it to a draw list and answers false when none of it is in view. For the world pass's files
// only (WorldPass.cpp gathers, sorts and calls them).
//
// Pictures are drawn on whole pixels at the size they were made wherever the shape allows, so
// that a front end copies them plainly (no filtering; the fast path of a software renderer).
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"

namespace rh {

class ParticleSystem;
class Transform;
class Visual;

// One visual about to be drawn: what every shape reads of it, worked out once.
struct WorldSubject {
    const Visual& visual;
    Transform* transform;
    Vector3 centre;         // the shape's world position (offset applied)
    Vector3 scale;          // the object's lossy scale
    Quaternion rotation;    // the object's world rotation
    Color32 fill;           // its colour with the hit flash
    Color32 outline;        // the visual's, or its renderer's outline material's
    int rim;                // 1 for a thick outline (a warning), else 0
    SpriteRef sprite;       // Billboard: its recipe in the palette in use
};

using DrawShapeFn = bool (*)(const WorldView& view, const WorldSubject& s, DrawList& out);

bool DrawBall(const WorldView& view, const WorldSubject& s, DrawList& out);
bool DrawDisc(const WorldView& view, const WorldSubject& s, DrawList& out);
bool DrawRing(const WorldView& view, const WorldSubject& s, DrawList& out);
bool DrawBox(const WorldView& view, const WorldSubject& s, DrawList& out);
bool DrawCapsule(const WorldView& view, const WorldSubject& s, DrawList& out);
bool DrawBillboard(const WorldView& view, const WorldSubject& s, DrawList& out);
bool DrawLabel(const WorldView& view, const WorldSubject& s, DrawList& out);
bool DrawLine(const WorldView& view, const WorldSubject& s, DrawList& out);

// The soft dark disc on the ground under a visual that casts a shadow.
bool DrawShadow(const WorldView& view, const WorldSubject& s, DrawList& out);

// A particle effect's current burst.
bool DrawParticles(const WorldView& view, ParticleSystem& ps, DrawList& out);

}  // namespace rh
