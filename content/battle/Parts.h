#pragma once
// Pieces of the battle's figures, props and effects, shared by its templates: figures are flat
// shapes with the game's ink outline, one-shot effects return themselves to the pool, and a
// figure's pose follows its animator's state (the engine's animator carries no curves).
#include <string>

#include "content/style/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Visual.h"

namespace rh {
class AllEffect;
class GameObject;
class ParticleSystem;
}  // namespace rh

namespace rh::content {

// A shape on `go`: `size` in the object's units, drawn `offset` away from its origin.
Visual* Shape(GameObject* go, VisualShape shape, Vector3 size, Vector3 offset, Color color, Color outline = style::Palette::Ink);
// A child `name` of `parent` at local position `at`, drawn as that shape.
GameObject* Part(const std::string& name, Transform* parent, VisualShape shape, Vector3 size, Vector3 at, Color color,
                 Color outline = style::Palette::Ink);

// A one-shot burst on `go`: `count` particles of `size` flying out at `speed` (units per
// second) for `life` seconds, played when the object is shown.
ParticleSystem* Sparks(GameObject* go, Color color, int count, float size, float speed, float life);
// `root` returns itself to the pool under its own name `needTime` seconds after each show
// (`effect`, when given, is the burst it replays).
AllEffect* ReturnsItself(GameObject* root, ParticleSystem* effect, float needTime);

// Moves and turns `figure` (the part of a model that moves with the body) by the state of
// `anim`, after the animator has run for the frame.
class FigurePose : public Component {
public:
    Ref<Animator> anim;
    Ref<Transform> figure;

    void LateUpdate() override;

protected:
    struct Pose {
        Vector3 at;          // local position of the figure
        Quaternion turn;     // local rotation of the figure
    };
    // The pose at `t`, the clip position of state `s` (0..1); `wave` is sin(2 pi t). A subclass
    // may move other parts of the model here too.
    virtual Pose PoseAt(const AnimatorStateInfo& s, float t, float wave) = 0;
};

}  // namespace rh::content
